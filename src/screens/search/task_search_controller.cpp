// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_search_controller.h"

#include "brenu_app.h"
#include "providers/todo_provider.h"

namespace {

// Runs the query against an index of the tasks and publishes the hits as maps, with a count from
// which summary words its line. search is the one place that refills the index and sets results
// and count, so these stay in step. A new query calls it at once, a store change only while active
// with words typed, and opening only when the index is stale.
constexpr int shownResults = 100;

} // namespace

TaskSearchController::TaskSearchController(QObject* parent)
    : TaskSearchController(BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr, parent) {}

TaskSearchController::TaskSearchController(TodoProvider* store, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    // The index is rebuilt at the next search after the store changed, not at every poll.
    if (m_store) {
        connect(m_store, &TodoProvider::changed, this, [this] {
            // Set even when no search follows, so that the next query or opening knows to refill
            // the index.
            m_indexStale = true;
            if (m_active && !m_query.trimmed().isEmpty())
                search();
        });
    }
}

void TaskSearchController::setActive(bool active) {
    if (active == m_active)
        return;
    // The flag starts out true, so the first opening runs a search even with no query.
    m_active = active;
    // What changed while closed shows when it opens again.
    if (m_active && m_indexStale)
        search();
    else
        emit changed();
}

void TaskSearchController::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    search();
}

void TaskSearchController::search() {
    // Without a store the flag stays set and the index is searched as it stands.
    if (m_indexStale && m_store) {
        m_index.rebuild(m_store->allTodos());
        m_indexStale = false;
    }
    const QList<TaskSearchIndex::Hit> hits = m_index.search(m_query, shownResults);
    QVariantList results;
    for (const TaskSearchIndex::Hit& hit : hits) {
        results.append(
            QVariantMap{{QStringLiteral("id"), hit.todoId},
                        {QStringLiteral("title"), markedRanges(hit.title, hit.titleRanges)},
                        {QStringLiteral("snippet"),
                         hit.notes.isEmpty() ? QString() : markedSnippet(hit.notes, hit.noteRanges)},
                        {QStringLiteral("name"), hit.title},
                        {QStringLiteral("completed"), hit.completed}});
    }
    m_results = results;
    m_found = int(hits.size());
    emit changed();
}

QString TaskSearchController::summary() const {
    if (m_query.trimmed().isEmpty())
        return {};
    if (m_found == 0)
        return QStringLiteral("No task has these words.");
    // A full list may have been cut off, so exactly 100 hits read "The first 100 tasks", while 99
    // read "99 tasks".
    if (m_found >= shownResults)
        return QStringLiteral("The first %1 tasks").arg(shownResults);
    return m_found == 1 ? QStringLiteral("1 task") : QStringLiteral("%1 tasks").arg(m_found);
}
