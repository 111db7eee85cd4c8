// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// A JSON object whose members keep the order in which they were added. The service reads bodies
// by key, but every request goes out in one fixed, documented key order so that the same change
// always produces the same bytes; QJsonObject sorts its keys and cannot promise that.
class JsonBody {
public:
    JsonBody& add(const QString& key, const QJsonValue& value);
    // Appends every member of `other` after the members already here.
    JsonBody& append(const JsonBody& other);

    bool isEmpty() const { return m_members.isEmpty(); }
    QList<QPair<QString, QJsonValue>> members() const { return m_members; }

    // Compact JSON text, e.g. {"title":"Milk","category":null}.
    QByteArray toJson() const;
    // The members as an object, which sorts them: for the outbox, which keeps fields, not bytes.
    QJsonObject toObject() const;

private:
    QList<QPair<QString, QJsonValue>> m_members;
};
