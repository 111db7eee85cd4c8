// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/app_password_service.h"

#include "models/records/json_reader.h"
#include "services/net/api_client.h"

#include <QJsonDocument>
#include <QJsonObject>

// Lists, creates and revokes app passwords by awaiting one ApiClient request per call and turning
// the JSON answer into records. Failures of the request or of the reading pass through to the
// caller.
QCoro::Task<QList<AppPassword>> AppPasswordService::fetchAppPasswords() {
    const QJsonValue answer = co_await m_api->get(QStringLiteral("/app-passwords/"));
    co_return recordsFromJsonArray<AppPassword>(answer, "app password");
}

QCoro::Task<AppPasswordService::Made> AppPasswordService::createAppPassword(QString name) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("name"), name}}).toJson(QJsonDocument::Compact);
    const QJsonValue answer = co_await m_api->post(QStringLiteral("/app-passwords/"), body);
    const QJsonObject object = requireObject(answer, "the new app password");
    // The record and its secret are read from the same object; the secret goes back beside the
    // record and is not kept here.
    Made made{AppPassword::fromJson(object), JsonReader(object, "app password").requiredText("password")};
    co_return made;
}

QCoro::Task<> AppPasswordService::revokeAppPassword(int id) {
    co_await m_api->del(QStringLiteral("/app-passwords/%1/").arg(id));
}
