// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Typed reads of one record's JSON object. Every reader treats an absent key like null, and throws
// ParseException when the key holds a value of another JSON type, so that one bad field fails the
// whole record (and with it the answer that carries it) instead of showing half-read data.
class JsonReader {
public:
    JsonReader(const QJsonObject& object, const char* recordName)
        : m_object(object)
        , m_recordName(recordName) {}

    bool isAbsent(const char* key) const;

    int requiredInt(const char* key) const;
    std::optional<int> optionalInt(const char* key) const;
    int intOr(const char* key, int fallback) const;

    QString requiredText(const char* key) const;
    std::optional<QString> optionalText(const char* key) const;
    QString textOr(const char* key, const QString& fallback) const;
    // Text or none, where an empty string also counts as none.
    std::optional<QString> nonEmptyText(const char* key) const;

    bool boolOr(const char* key, bool fallback) const;

    // Array of objects, or empty when the key is absent; an element that is not an object fails.
    QList<QJsonObject> objectList(const char* key) const;
    // Array of texts, or empty when the key is absent; an element that is not a text fails.
    QStringList textList(const char* key) const;

    // Keys that are type-tested and then dropped.
    // Any whole number passes, also one beyond int (a byte count of a large file).
    void checkOptionalInt(const char* key) const;
    void checkRequiredInt(const char* key) const;
    void checkOptionalText(const char* key) const { (void)optionalText(key); }
    void checkOptionalBool(const char* key) const;

    [[noreturn]] void fail(const char* key, const char* expected) const;

private:
    // A key is found by walking the object's keys: each reader looks its key up once.
    QJsonValue value(const char* key) const { return m_object.value(QLatin1String(key)); }
    static bool absent(const QJsonValue& v) { return v.isNull() || v.isUndefined(); }

    const QJsonObject& m_object;
    const char* m_recordName;
};

// A whole answer that must be an object; ParseException naming `what` otherwise.
QJsonObject requireObject(const QJsonValue& answer, const char* what);

// JSON numbers are doubles; a record id or count is only accepted when it is a whole number that
// fits an int, so 1.5 or 1e30 fail rather than being silently truncated.
std::optional<int> jsonWholeNumber(const QJsonValue& value);

// Reads an answer that must be a JSON array of objects, each turned into a record by T::fromJson.
template <typename T> QList<T> recordsFromJsonArray(const QJsonValue& answer, const char* what) {
    if (!answer.isArray())
        throw ParseException(QStringLiteral("Expected a list of %1").arg(QLatin1String(what)));
    const QJsonArray array = answer.toArray();
    QList<T> records;
    records.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            throw ParseException(
                QStringLiteral("Expected every %1 to be an object").arg(QLatin1String(what)));
        records.append(T::fromJson(element.toObject()));
    }
    return records;
}
