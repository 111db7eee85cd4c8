// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/text/task_search.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class TodoProvider;

// Search (Ctrl+F): every task the account can see, done ones included, found by the words of its
// title and notes while the user types.
class TaskSearchController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // One map per task: id, title and snippet (StyledText, matched words in bold), name (plain),
    // completed.
    Q_PROPERTY(QVariantList results READ results NOTIFY changed)
    // "3 tasks", "No task has these words.", or empty before anything is typed.
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    // Set while search shows: a closed search keeps its words but does not follow the store's polls.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)

public:
    explicit TaskSearchController(QObject* parent = nullptr);
    // For tests: a store other than the app's.
    TaskSearchController(TodoProvider* store, QObject* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList results() const { return m_results; }
    QString summary() const;
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void changed();

private:
    void search();

    QPointer<TodoProvider> m_store;
    TaskSearchIndex m_index;
    bool m_indexStale = true;
    QString m_query;
    QVariantList m_results;
    int m_found = 0;
    bool m_active = false;
};
