// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"
#include "providers/change_history.h"
#include "services/net/share_requests.h"

#include <QCoroTask>
#include <functional>

class ApiClient;

// The undo and redo of sharing changes. Like the task steps, each reads the sharing state first
// and throws ChangeConflict when it is no longer as the change left it. A share or link made
// again is a new one: a person let in again is invited anew, and a link switched on again has a
// new address. Issuing a new link address is left out on purpose: it exists to shut out the old
// one.
namespace share_steps {

using Reload = std::function<QCoro::Task<>()>;

// `name` is the shared group's name or task's title, as the steps' texts show it.
ChangeStep invited(Share share, ShareTarget target, QString name, ApiClient* api, Reload reload);
ChangeStep accessChanged(Share before, QString access, ShareTarget target, ApiClient* api, Reload reload);
ChangeStep revoked(Share share, ShareTarget target, QString name, ApiClient* api, Reload reload);
ChangeStep published(PublicLink link, ShareTarget target, QString name, ApiClient* api, Reload reload);
ChangeStep unpublished(PublicLink link, ShareTarget target, QString name, ApiClient* api, Reload reload);
ChangeStep completedShown(PublicLink link, bool show, ShareTarget target, ApiClient* api, Reload reload);

} // namespace share_steps
