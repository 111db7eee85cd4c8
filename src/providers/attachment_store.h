// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/attachment.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QString>

class ApiClient;
class TodoProvider;

// A task's files, which the service keeps: sending one, removing one, fetching one. Each asks the
// service directly and its failure reaches the caller; the round after a change brings the task
// with its files as they now are.
class AttachmentStore {
public:
    AttachmentStore(ApiClient* api, TodoProvider* tasks);

    // A task made here gets the file once a round has sent it (and so has the service's id).
    QCoro::Task<> attach(int todoId, QString filename, QByteArray bytes);
    QCoro::Task<> removeAttachment(int id);
    QCoro::Task<QByteArray> downloadAttachment(Attachment attachment);

private:
    ApiClient* m_api;
    QPointer<TodoProvider> m_tasks;
};
