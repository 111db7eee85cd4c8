// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/json_body.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Qt writes JSON only for whole documents; a one-element array gives the value's exact text
// (escaping, numbers, null) between the brackets.
QByteArray jsonText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

} // namespace

JsonBody& JsonBody::add(const QString& key, const QJsonValue& value) {
    m_members.append({key, value});
    return *this;
}

JsonBody& JsonBody::append(const JsonBody& other) {
    m_members.append(other.m_members);
    return *this;
}

QByteArray JsonBody::toJson() const {
    QByteArray text = "{";
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            text += ',';
        text += jsonText(m_members[i].first);
        text += ':';
        text += jsonText(m_members[i].second);
    }
    text += '}';
    return text;
}

QJsonObject JsonBody::toObject() const {
    QJsonObject object;
    for (const auto& [key, value] : m_members)
        object.insert(key, value);
    return object;
}
