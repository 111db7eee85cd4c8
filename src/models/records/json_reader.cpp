// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "json_reader.h"

#include <cmath>
#include <limits>

// Turns loose JSON values into C++ values or a ParseException. The readers look up a key, settle
// the absent case where one is allowed, then test the type and call fail, which throws and does
// not return, so the code after a failed test can use the value directly. intOr and textOr build
// on the optional readers: the fallback replaces a missing or null value, while a wrong type still
// throws. The check methods apply such tests and drop the value.
std::optional<int> jsonWholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range test must come before the cast, because casting a double outside int's range is
    // undefined behaviour. Both int limits are exact as doubles, so 2147483647 passes and
    // 2147483648 does not.
    if (!std::isfinite(number) || std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

void JsonReader::fail(const char* key, const char* expected) const {
    // With the record name "Reminder" and the key "id" the message reads: Reminder: "id" must be
    // an integer.
    throw ParseException(QStringLiteral("%1: \"%2\" must be %3")
                             .arg(QLatin1String(m_recordName), QLatin1String(key), QLatin1String(expected)));
}

bool JsonReader::isAbsent(const char* key) const {
    return absent(value(key));
}

int JsonReader::requiredInt(const char* key) const {
    // An absent key reads as an undefined value, which is not a number, so it fails here just like
    // a wrong type.
    const std::optional<int> number = jsonWholeNumber(value(key));
    if (!number)
        fail(key, "an integer");
    return *number;
}

std::optional<int> JsonReader::optionalInt(const char* key) const {
    const QJsonValue v = value(key);
    if (absent(v))
        return std::nullopt;
    const std::optional<int> number = jsonWholeNumber(v);
    if (!number)
        fail(key, "an integer or null");
    return number;
}

int JsonReader::intOr(const char* key, int fallback) const {
    return optionalInt(key).value_or(fallback);
}

QString JsonReader::requiredText(const char* key) const {
    const QJsonValue v = value(key);
    if (!v.isString())
        fail(key, "a text");
    return v.toString();
}

std::optional<QString> JsonReader::optionalText(const char* key) const {
    const QJsonValue v = value(key);
    if (absent(v))
        return std::nullopt;
    if (!v.isString())
        fail(key, "a text or null");
    return v.toString();
}

QString JsonReader::textOr(const char* key, const QString& fallback) const {
    return optionalText(key).value_or(fallback);
}

std::optional<QString> JsonReader::nonEmptyText(const char* key) const {
    // A value that is not a text has already thrown here; only missing, null and "" end up as
    // none.
    std::optional<QString> text = optionalText(key);
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

bool JsonReader::boolOr(const char* key, bool fallback) const {
    const QJsonValue v = value(key);
    if (absent(v))
        return fallback;
    if (!v.isBool())
        fail(key, "true, false or null");
    return v.toBool();
}

namespace {

bool isWholeNumber(const QJsonValue& value) {
    const double number = value.toDouble();
    return value.isDouble() && std::isfinite(number) && std::trunc(number) == number;
}

} // namespace

void JsonReader::checkOptionalInt(const char* key) const {
    const QJsonValue v = value(key);
    if (!absent(v) && !isWholeNumber(v))
        fail(key, "an integer or null");
}

void JsonReader::checkRequiredInt(const char* key) const {
    if (!isWholeNumber(value(key)))
        fail(key, "an integer");
}

void JsonReader::checkOptionalBool(const char* key) const {
    (void)boolOr(key, false);
}

QStringList JsonReader::textList(const char* key) const {
    const QJsonValue v = value(key);
    if (absent(v))
        return {};
    if (!v.isArray())
        fail(key, "a list or null");
    QStringList texts;
    for (const QJsonValue& element : v.toArray()) {
        if (!element.isString())
            fail(key, "a list of texts");
        texts.append(element.toString());
    }
    return texts;
}

QList<QJsonObject> JsonReader::objectList(const char* key) const {
    const QJsonValue v = value(key);
    if (absent(v))
        return {};
    if (!v.isArray())
        fail(key, "a list or null");
    // The named copy gives the size to reserve and, being const, is walked without detaching.
    const QJsonArray array = v.toArray();
    QList<QJsonObject> objects;
    objects.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isObject())
            fail(key, "a list of objects");
        objects.append(element.toObject());
    }
    return objects;
}

// A null answer fails too, while an empty object passes.
QJsonObject requireObject(const QJsonValue& answer, const char* what) {
    if (!answer.isObject())
        throw ParseException(QStringLiteral("Expected %1 as a JSON object").arg(QLatin1String(what)));
    return answer.toObject();
}
