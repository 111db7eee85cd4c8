// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/pending_reminder_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QJsonObject toJson(const NotificationRequest& request) {
    return QJsonObject{
        {QStringLiteral("id"), request.id},
        {QStringLiteral("at"), request.moment.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("title"), request.title},
        {QStringLiteral("body"), request.body},
        {QStringLiteral("silent"), request.silent},
        {QStringLiteral("task"), request.taskId},
        {QStringLiteral("account"), request.account},
    };
}

NotificationRequest fromJson(const QJsonObject& json) {
    NotificationRequest request;
    request.id = json.value(QStringLiteral("id")).toInt();
    request.moment = QDateTime::fromString(json.value(QStringLiteral("at")).toString(), Qt::ISODateWithMs);
    request.title = json.value(QStringLiteral("title")).toString();
    request.body = json.value(QStringLiteral("body")).toString();
    request.silent = json.value(QStringLiteral("silent")).toBool();
    request.taskId = json.value(QStringLiteral("task")).toInt();
    // Absent in files written before reminders came from several accounts.
    request.account = json.value(QStringLiteral("account")).toString();
    return request;
}

} // namespace

PendingReminderFile::PendingReminderFile(QString path)
    : m_path(std::move(path)) {}

QString PendingReminderFile::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/brenu/pending-reminders.json");
}

QList<NotificationRequest> PendingReminderFile::read() const {
    return readUnlocked();
}

QList<NotificationRequest> PendingReminderFile::readUnlocked() const {
    QFile file(m_path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw NotificationSchedulerException(
            QStringLiteral("cannot read %1: %2").arg(m_path, file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Throwing instead of returning an empty list stops update() from replacing contents it could
    // not read. An empty file counts as damaged too.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw NotificationSchedulerException(QStringLiteral("%1 is damaged").arg(m_path));
    QList<NotificationRequest> requests;
    for (const QJsonValue& value : document.array()) {
        NotificationRequest request = fromJson(value.toObject());
        // A hand-edited entry without a valid moment could never be delivered; drop it.
        if (request.moment.isValid())
            requests.append(request);
    }
    return requests;
}

void PendingReminderFile::writeUnlocked(const QList<NotificationRequest>& requests) const {
    QJsonArray array;
    for (const NotificationRequest& request : requests)
        array.append(toJson(request));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Contents go to a temporary file until commit(), so an earlier failure leaves the old list in
    // place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw NotificationSchedulerException(
            QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
    // Reminder titles are the user's tasks: readable by the user alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // commit() also reports a failed write, so this one check covers both.
    if (!file.commit())
        throw NotificationSchedulerException(
            QStringLiteral("cannot write %1: %2").arg(m_path, file.errorString()));
}

void PendingReminderFile::update(const std::function<void(QList<NotificationRequest>&)>& change) const {
    // Most updates find the file as they want it (every start hands over the list it stored last
    // time), and those need neither the lock, which costs a write to disk, nor a write. The file
    // is only ever replaced whole, so a read without the lock sees one complete version of it.
    {
        const QList<NotificationRequest> current = readUnlocked();
        QList<NotificationRequest> wanted = current;
        change(wanted);
        if (wanted == current)
            return;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // Both sides hold the lock only for one small read and write.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        throw NotificationSchedulerException(QStringLiteral("%1 is locked").arg(m_path));
    const QList<NotificationRequest> before = readUnlocked();
    QList<NotificationRequest> after = before;
    change(after);
    if (after != before)
        writeUnlocked(after);
}
