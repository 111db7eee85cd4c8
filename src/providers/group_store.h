// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "providers/copy_store.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantList>
#include <optional>

class SettingsService;
class TodoProvider;

// The account's groups as the local copy has them, sorted by name, and the changes of them; and
// which groups the user folded in the list, kept in the app's settings. A change shows at once,
// becomes a step of the task store's history and reaches the service through the outbox.
class GroupStore : public CopyStore {
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categoryList NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList collapsedGroups READ collapsedGroupList NOTIFY foldedChanged)

public:
    // Steps go to `tasks`'s history, and wait for its rounds.
    GroupStore(TodoProvider* tasks, SettingsService* settings, QObject* parent = nullptr);

    QList<Category> categories() const { return m_groups; }
    std::optional<Category> knownCategory(int id) const;
    QSet<int> collapsedGroups() const { return m_collapsed; }
    Q_INVOKABLE bool isCollapsed(int groupId) const { return m_collapsed.contains(groupId); }
    Q_INVOKABLE void loadCollapsedGroups();
    Q_INVOKABLE void toggleGroupExpanded(int groupId);

    // Throw only without a copy to change, or for a name that is empty.
    QCoro::Task<> addCategory(QString name, QString color, std::optional<int> parent);
    // Renames, recolours and moves an own group at once; `parent` none puts it at the top level.
    QCoro::Task<> editCategory(int id, QString name, QString color, std::optional<int> parent);
    // The group goes to the trash with its sub-groups and their tasks.
    QCoro::Task<> deleteCategory(int id);
    // Waits for the round that does it; the service's refusal reaches the caller.
    QCoro::Task<> restoreCategory(int id);

signals:
    void groupsChanged();
    void foldedChanged();

protected:
    void showCopy() override;

private:
    // The groups of the records last read, counting the task store's open tasks.
    void count();
    QVariantList categoryList() const;
    QVariantList collapsedGroupList() const;

    QPointer<TodoProvider> m_tasks;
    SettingsService* m_settings;
    // The copy's group records as last read: the task store changes more often than they do.
    QList<QJsonObject> m_records;
    QList<Category> m_groups;
    QSet<int> m_collapsed;
};
