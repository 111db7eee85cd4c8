// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/share.h"
#include "models/records/todo.h"
#include "services/sync/local_store.h"

#include <QList>
#include <QString>

// The records of the local copy as the screens list them.
namespace copy_reading {

// Every record of `kind` that can be read; one that cannot is left out and logged.
template <typename Record> QList<Record> records(const LocalStore& store, const QString& kind);
extern template QList<Todo> records<Todo>(const LocalStore&, const QString&);
extern template QList<Category> records<Category>(const LocalStore&, const QString&);
extern template QList<Invitation> records<Invitation>(const LocalStore&, const QString&);

// The copy's group records read as groups, each with its count of open tasks among `tasks` (the
// copy's, as the task store read them): changes made here and not yet sent count too, which the service's own
// count cannot know.
QList<Category> groupsCountingOpenTasks(const QList<QJsonObject>& groups, const QList<Todo>& tasks);

// What a record of the copy is called: a task's title, a group's name.
QString recordName(const QJsonObject& record);

// As the service lists tasks: open first, then by due day and time (those without last), higher
// priority first, then oldest first; what was made here after the service's, in the order made.
void sortInReadingOrder(QList<Todo>& todos);
// By name, whatever the case; the same names in the order made.
void sortGroups(QList<Category>& groups);

} // namespace copy_reading
