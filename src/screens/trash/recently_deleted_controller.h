// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// trash/: "Recently deleted", where deleted tasks and groups wait 30 days to be taken back.

#pragma once

#include "models/records/deleted_item.h"
#include "providers/keyed_list_model.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class GroupStore;
class TrashStore;
class TodoProvider;

// What the "Recently deleted" sheet shows and does: the trash as the service has it, restoring one
// or all of it through the task store (so that each restore can be undone), and emptying it for
// good. One change runs at a time; after each the trash is fetched again.
class RecentlyDeletedController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // One map per deleted thing, the newest first: id, isGroup, name, detail, when, color.
    Q_PROPERTY(KeyedListModel* items READ items CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // Why the trash could not be fetched; empty when it was.
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    explicit RecentlyDeletedController(QObject* parent = nullptr);
    // For tests: the client and the store that restores.
    RecentlyDeletedController(TrashStore* trash, TodoProvider* store, GroupStore* groups,
                              QObject* parent = nullptr);

    // One row per thing in the trash, following every change.
    KeyedListModel* items() const { return m_rows; }
    QList<DeletedItem> deletedItems() const { return m_items; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void restore(int index);
    Q_INVOKABLE void restoreAll();
    // Removes everything in the trash for good; the sheet asks first.
    Q_INVOKABLE void emptyTrash();

    // The same, for callers that wait.
    QCoro::Task<> loadNow();
    QCoro::Task<> restoreNow(QList<DeletedItem> items);
    QCoro::Task<> emptyNow();

signals:
    void changed();
    // What became of a restore or of emptying the trash.
    void toastRequested(const QString& message);

private:
    QVariantList itemRows() const;
    TrashStore* m_trash = nullptr;
    QPointer<TodoProvider> m_store;
    QPointer<GroupStore> m_groups;
    QList<DeletedItem> m_items;
    KeyedListModel* m_rows;
    bool m_loading = false;
    bool m_busy = false;
    QString m_error;
};

// "Deleted 5 minutes ago", "Deleted yesterday at 3:04 PM", "Deleted Dec 2": when a thing went, as
// seen at `now`.
QString deletedWhen(const QDateTime& deletedAt, const QDateTime& now);
