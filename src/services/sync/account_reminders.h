// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"
#include "services/desktop/notification_service.h"
#include "services/sync/local_accounts.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The reminders of every account signed in on this computer, not only the one shown: each
// account's are scheduled under its own key, and name it when there is more than one.
namespace account_reminders {

// Whose reminders these are, for NotificationService::sync(); `shown` for the account the app
// shows (the one that has the now notice).
ReminderOwner ownerOf(const local_accounts::SignedInAccount& account, bool shown);

// The account's tasks as its copy on this computer holds them; empty without a copy.
QList<Todo> tasksInCopy(const local_accounts::SignedInAccount& account);
// Whether that copy holds changes the service has not had yet (then it is truer than the
// service's list: a task ticked on the train must not remind).
bool copyHasWaitingChanges(const local_accounts::SignedInAccount& account);

// Schedules the reminders of every signed-in account other than `shown` from their copies, and
// gives the widget their pages beside the shown account's.
QCoro::Task<> followOthers(local_accounts::SignedInAccount shown);

} // namespace account_reminders
