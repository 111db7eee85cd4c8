// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

// How the client reads the service's answers. Free functions so that every answer shape, including
// ones our own server never sends, can be checked without a network.
namespace api_decoding {

// The body as text, by the charset of its Content-Type: JSON without a charset is UTF-8, a charset
// we know (UTF-8, ISO-8859-1, US-ASCII) is used, anything else is read as ISO-8859-1.
// Throws ParseException on bytes that are malformed in that charset.
QString bodyText(const QByteArray& contentType, const QByteArray& body);

// Any JSON value, top-level scalars included. Empty text is "nothing" (an undefined QJsonValue).
// Throws ParseException on anything else that is not exactly one JSON value.
QJsonValue parseJson(const QString& text);

// The sentence shown to the user for a failed answer whose body was read as `bodyText` (valid JSON
// or empty): the object's "detail", else its first list's first element or first string in the
// order the body lists them, else a sentence built from the status.
QString errorMessage(int status, const QString& bodyText);

// The whole reading of an answer: the JSON value for 200..299, an ApiException with errorMessage()
// otherwise. The body is parsed before the status is looked at, so a body that is not JSON is a
// ParseException whatever the status.
QJsonValue decodeResponse(int status, const QByteArray& contentType, const QByteArray& body);

} // namespace api_decoding
