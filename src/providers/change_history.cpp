// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/change_history.h"

#include <array>

#include "services/net/failure_sentence.h"

#include <QPointer>

namespace {

// Keeps the user's changes in one list divided by m_done: steps before it are in effect, steps
// from it on were undone. record() cuts off the undone part and appends, while undoNow() and
// redoNow() go through run(), which performs one step and then moves the position. When a step
// fails, this function picks the sentence to show and clears `keepStep` for a ChangeConflict,
// which makes run() drop the step. clear() raises m_generation so that a step still running cannot
// touch the emptied list.
QString undoFailureSentence(const std::exception_ptr& failure, bool& keepStep) {
    keepStep = true;
    try {
        // Rethrown to sort it by type. ChangeConflict is itself a std::exception, so its handler
        // has to come first.
        std::rethrow_exception(failure);
    } catch (const ChangeConflict& conflict) {
        keepStep = false;
        return conflict.sentence();
    } catch (const std::exception& error) {
        return failureSentence(error, u"Undoing a change", QStringLiteral("That could not be undone."));
    } catch (...) {
    }
    return QStringLiteral("That could not be undone.");
}

} // namespace

ChangeHistory::ChangeHistory(QObject* parent)
    : QObject(parent) {}

QString ChangeHistory::undoText() const {
    // With three steps and m_done at 2, undo names index 1 and redo names index 2.
    return m_done > 0 ? QStringLiteral("Undo: %1").arg(m_steps.at(m_done - 1).text) : QString();
}

QString ChangeHistory::redoText() const {
    return m_done < m_steps.size() ? QStringLiteral("Redo: %1").arg(m_steps.at(m_done).text) : QString();
}

QString ChangeHistory::doneSentence(const QString& step) {
    // A step is named as a command ("Tick 'Pay rent'", for "Undo: Tick 'Pay rent'"); once made, the
    // note says what happened.
    static const std::array<std::pair<QLatin1String, QLatin1String>, 14> verbs{{
        {QLatin1String("Add"), QLatin1String("Added")},
        {QLatin1String("Edit"), QLatin1String("Edited")},
        {QLatin1String("Delete"), QLatin1String("Deleted")},
        {QLatin1String("Tick"), QLatin1String("Ticked")},
        {QLatin1String("Untick"), QLatin1String("Unticked")},
        {QLatin1String("Move"), QLatin1String("Moved")},
        {QLatin1String("Resize"), QLatin1String("Resized")},
        {QLatin1String("Restore"), QLatin1String("Restored")},
        {QLatin1String("Rename"), QLatin1String("Renamed")},
        {QLatin1String("Change"), QLatin1String("Changed")},
        {QLatin1String("Publish"), QLatin1String("Published")},
        {QLatin1String("Share"), QLatin1String("Shared")},
        {QLatin1String("Stop"), QLatin1String("Stopped")},
        {QLatin1String("Switch"), QLatin1String("Switched")},
    }};
    const qsizetype space = step.indexOf(QLatin1Char(' '));
    const QStringView first = QStringView(step).left(space < 0 ? step.size() : space);
    for (const auto& [command, done] : verbs) {
        // Whole words are compared, so "Untick" is not taken for "Tick". For "Tick 'Pay rent'" the
        // first four characters are replaced and the rest, space included, is kept.
        if (first == command)
            return done + step.mid(first.size());
    }
    return step;
}

void ChangeHistory::record(ChangeStep step) {
    // With five steps and m_done at 3, the two undone ones go and the new step lands at index 3.
    m_steps.resize(m_done);
    // Read before the step is moved into the list.
    const QString text = doneSentence(step.text);
    m_steps.append(std::move(step));
    // One removal is enough, as one step is added at a time.
    if (m_steps.size() > kKept)
        m_steps.removeFirst();
    m_done = m_steps.size();
    emit changed();
    emit recorded(text);
}

void ChangeHistory::clear() {
    ++m_generation;
    m_steps.clear();
    m_done = 0;
    // Lets the next session undo at once, even while an old step is still running.
    m_busy = false;
    emit changed();
}

QCoro::Task<bool> ChangeHistory::undoNow() {
    co_return co_await run(true);
}

QCoro::Task<bool> ChangeHistory::redoNow() {
    co_return co_await run(false);
}

QCoro::Task<bool> ChangeHistory::run(bool undoing) {
    if (undoing ? !canUndo() : !canRedo())
        co_return false;
    QPointer<ChangeHistory> self(this);
    const int generation = m_generation;
    // With m_done at 2, undo runs index 1 and leaves m_done at 1; redo runs index 2 and leaves it
    // at 3.
    const qsizetype at = undoing ? m_done - 1 : m_done;
    // Copied: the list may change while the step runs.
    const ChangeStep step = m_steps.at(at);
    m_busy = true;
    emit changed();

    std::exception_ptr failure;
    try {
        // Named first: GCC 12 loses a task that is a temporary of the awaited expression.
        QCoro::Task<> work = undoing ? step.undo() : step.redo();
        co_await std::move(work);
    } catch (...) {
        failure = std::current_exception();
    }
    // After clear() the index belongs to a list that is gone, so neither busy nor the position is
    // touched.
    if (!self || generation != m_generation)
        co_return false;
    m_busy = false;
    if (!failure) {
        m_done = undoing ? at : at + 1;
        emit changed();
        emit reported(QStringLiteral("%1: %2").arg(
            undoing ? QStringLiteral("Undone") : QStringLiteral("Redone"), step.text));
        co_return true;
    }
    bool keepStep = true;
    const QString sentence = undoFailureSentence(failure, keepStep);
    if (!keepStep) {
        // Its record has moved on: neither this step nor those recorded after it still apply.
        m_steps.remove(at, m_steps.size() - at);
        // An undo that conflicts at index 1 of four leaves one step, and m_done drops from 2 to 1.
        // For a redo the position was at the removed step already and stays.
        m_done = std::min(m_done, m_steps.size());
    }
    emit changed();
    emit reported(sentence);
    co_return false;
}
