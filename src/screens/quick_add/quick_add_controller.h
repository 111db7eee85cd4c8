// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/text/quick_add_parser.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>

class GroupStore;
class TodoProvider;

// The one-line field above the task list: reads what is typed as the user types, shows it as chips,
// and makes the task on Enter. A chip given back puts its words into the title for as long as the
// same words stand for the same field.
class QuickAddController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // One map per chip: kind, label, words, start, length, in the order of the line.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit QuickAddController(QObject* parent = nullptr);
    // For tests: a store other than the app's.
    QuickAddController(TodoProvider* store, GroupStore* groups, QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QString title() const { return m_draft.title; }
    QVariantList chips() const { return m_chips; }
    bool saving() const { return m_saving; }
    QString error() const { return m_error; }
    const QuickAddDraft& draft() const { return m_draft; }

    // For tests: the moment relative words are read from, and the order of numeric dates.
    void setClock(std::function<QDateTime()> now, QLocale locale);

    // Makes the task; the field empties once the service has it, and keeps the line on failure.
    Q_INVOKABLE void submit();
    // Puts the chip's words back into the title.
    Q_INVOKABLE void releaseChip(int index);
    // Backspace with the caret at the start of a chip's words gives that chip back instead of
    // deleting; false when no chip starts there.
    Q_INVOKABLE bool releaseChipAt(int position);
    // What the full editor opens with: title, priority, categoryId, dueDate ("yyyy-MM-dd"), dueTime
    // ("HH:mm"), estimate, and the line it came from.
    Q_INVOKABLE QVariantMap editorDraft() const;
    // Empties the field once the editor saved the task this line began.
    Q_INVOKABLE void finishDraft(const QVariantMap& draft);
    Q_INVOKABLE void clearError();

signals:
    void changed();
    void chipsChanged();
    void created(const QString& title);

private:
    void create();
    void reparse();
    void clear();

    QPointer<TodoProvider> m_store;
    QPointer<GroupStore> m_groups;
    std::function<QDateTime()> m_now;
    QLocale m_locale;
    QString m_text;
    QList<QuickAddRelease> m_released;
    QuickAddDraft m_draft;
    QVariantList m_chips;
    bool m_saving = false;
    QString m_error;
};
