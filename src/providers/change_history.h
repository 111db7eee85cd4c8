// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>

// Thrown by a step that finds its record changed elsewhere since the change: nothing is
// overwritten, and `sentence` tells the user so.
class ChangeConflict : public std::runtime_error {
public:
    explicit ChangeConflict(const QString& sentence)
        : std::runtime_error(sentence.toStdString())
        , m_sentence(sentence) {}
    QString sentence() const { return m_sentence; }

private:
    QString m_sentence;
};

// One change the user made: its short text ("Tick 'Pay rent'") and how to take it back and make it
// again. Both make their change (in the local copy, or at the service for what only it keeps)
// and throw when it cannot be made.
struct ChangeStep {
    QString text;
    std::function<QCoro::Task<>()> undo;
    std::function<QCoro::Task<>()> redo;
};

// The changes of this session, newest last, with a position that undo moves back and redo forward.
// One undo or redo runs at a time. A step that finds its record changed elsewhere is dropped; one
// that fails for another reason (no connection) stays, to be tried again.
class ChangeHistory : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)
    // "Undo: Tick 'Pay rent'"; empty when there is nothing to undo.
    Q_PROPERTY(QString undoText READ undoText NOTIFY changed)
    Q_PROPERTY(QString redoText READ redoText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    // A step's command ("Tick 'Pay rent'") as what it did ("Ticked 'Pay rent'").
    static QString doneSentence(const QString& step);
    // The oldest steps are forgotten beyond this many.
    static constexpr int kKept = 100;

    explicit ChangeHistory(QObject* parent = nullptr);

    bool canUndo() const { return !m_busy && m_done > 0; }
    bool canRedo() const { return !m_busy && m_done < m_steps.size(); }
    QString undoText() const;
    QString redoText() const;
    bool busy() const { return m_busy; }

    // A change that has just been made; whatever was undone before it can no longer be redone.
    void record(ChangeStep step);
    // Forgets every step, at sign-out: the next account can undo nothing of this one.
    void clear();

    Q_INVOKABLE void undo() { undoNow(); }
    Q_INVOKABLE void redo() { redoNow(); }
    // The same, for callers that wait: true when the change was taken back (or made again).
    QCoro::Task<bool> undoNow();
    QCoro::Task<bool> redoNow();

signals:
    void changed();
    // A step was recorded: the toast offers to undo it.
    // `text` says what the change did: "Ticked 'Pay rent'".
    void recorded(const QString& text);
    // An undo or redo ended: what became of it, for a toast.
    void reported(const QString& sentence);

private:
    QCoro::Task<bool> run(bool undoing);

    QList<ChangeStep> m_steps;
    // How many of m_steps are in effect; those after it were undone.
    qsizetype m_done = 0;
    bool m_busy = false;
    // Bumped by clear(): a step still running for an earlier session leaves the history alone.
    int m_generation = 0;
};
