// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"
#include "services/net/share_requests.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

class ApiClient;
class TodoProvider;
struct ChangeStep;

// The sharing of a group or task: what the service says of it, and its changes, each of which
// becomes a step of the task store's history. Sharing lives on the service alone (a share only
// means something there), so these ask it directly and their failures reach the caller.
class ShareStore {
public:
    ShareStore(ApiClient* api, TodoProvider* tasks);

    QCoro::Task<SharingInfo> fetch(ShareTarget target);
    // `name` is the group's name or the task's title, as the steps of the history name it.
    QCoro::Task<> invite(ShareTarget target, QString name, QString email, QString access);
    QCoro::Task<> setAccess(ShareTarget target, Share before, QString access);
    QCoro::Task<> revoke(ShareTarget target, QString name, Share share);
    QCoro::Task<> publish(ShareTarget target, QString name);
    QCoro::Task<> unpublish(ShareTarget target, QString name, PublicLink link);
    // Not a step: a new address exists to shut out the old one.
    QCoro::Task<> rotate(int linkId);
    QCoro::Task<> setShowCompleted(ShareTarget target, PublicLink link, bool show);

private:
    void record(ChangeStep step);

    ApiClient* m_api;
    QPointer<TodoProvider> m_tasks;
};
