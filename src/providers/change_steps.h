#pragma once

#include "models/category.h"
#include "models/todo.h"
#include "providers/change_history.h"

#include <QCoroTask>
#include <QJsonObject>
#include <functional>
#include <optional>

class ApiClient;

// The undo and redo of each change the task store makes. Every step first reads the record from
// the service and goes on only when it is still as the change left it (throwing ChangeConflict
// otherwise), sends the opposite change, and then reloads the store through `reload`.
namespace change_steps {

using Reload = std::function<QCoro::Task<>()>;

// 'Pay rent', cut short when long: how a step names its record.
QString quoted(const QString& name);

// Any change of a task's fields, the tick included: `before` and `after` as the service had it.
ChangeStep taskChanged(QString text, Todo before, Todo after, ApiClient* api, Reload reload);
ChangeStep taskCreated(Todo created, ApiClient* api, Reload reload);
ChangeStep taskDeleted(Todo deleted, ApiClient* api, Reload reload);
ChangeStep taskRestored(Todo restored, ApiClient* api, Reload reload);

// A record made on this device, over the local copy: it has only a temporary id until the outbox
// has sent it. `sent` gives the record as the service then has it (its id, and the id of a group
// made here that it belongs to), and none before: a step taken before that fails as a step without
// network does, and is kept to be tried again.
using SentRecord = std::function<std::optional<QJsonObject>()>;
ChangeStep taskCreatedHere(const QString& title, SentRecord sent, ApiClient* api, Reload reload);
ChangeStep groupCreatedHere(const QString& name, SentRecord sent, ApiClient* api, Reload reload);

ChangeStep groupCreated(Category created, ApiClient* api, Reload reload);
ChangeStep groupChanged(QString text, Category before, Category after, ApiClient* api, Reload reload);
ChangeStep groupDeleted(Category deleted, ApiClient* api, Reload reload);
ChangeStep groupRestored(Category restored, ApiClient* api, Reload reload);

// Equal in everything a user can change; what the service works out (access, counts) is left out.
bool sameTaskContent(const Todo& a, const Todo& b);
bool sameGroupContent(const Category& a, const Category& b);

} // namespace change_steps
