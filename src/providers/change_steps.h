// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/todo.h"
#include "providers/change_history.h"

#include <QCoroTask>
#include <QJsonObject>
#include <functional>

class SyncEngine;

// The undo and redo of each change the task store makes. They work on the local copy as every
// change does: a step first lets a round bring what the service has, goes on only when the record
// is still as the change left it (throwing ChangeConflict otherwise), queues the opposite change
// in the outbox and lets a round take it out. Without network the step is made here and waits
// for the service like any other change.
namespace change_steps {

// A round, after which the store shows the copy.
using Settle = std::function<QCoro::Task<>()>;

// 'Pay rent', cut short when long: how a step names its record.
QString quoted(const QString& name);

// A record of the copy as a step knows it: its kind and its fields, as the copy held them after
// the change. The id may be a temporary one; the step follows it to the service's.
struct StepRecord {
    QString kind; // "todo" or "category"
    QJsonObject fields;
};

// Any change of a record's fields, the tick included: `before` and `after` as the copy had it.
ChangeStep recordChanged(QString text, StepRecord before, StepRecord after, SyncEngine* engine,
                         Settle settle);
// A record made here, by its temporary id: undone, it goes to the service's trash (made and
// deleted there, when the undo came before the round that sends it), and redo takes it back.
ChangeStep recordCreated(QString text, StepRecord created, SyncEngine* engine, Settle settle);
ChangeStep recordDeleted(QString text, StepRecord deleted, SyncEngine* engine, Settle settle);
ChangeStep recordRestored(QString text, StepRecord restored, SyncEngine* engine, Settle settle);

// Equal in everything a user can change; what the service works out (access, counts) is left out.
bool sameTaskContent(const Todo& a, const Todo& b);
bool sameGroupContent(const Category& a, const Category& b);

} // namespace change_steps
