// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/api_client_decoding.h"

#include "models/records/parse_exception.h"
#include "services/net/api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <nlohmann/json.hpp>

namespace api_decoding {

namespace {

// Turns a raw HTTP answer into a JSON value or an exception with a sentence for the user.
// decodeResponse() drives the whole path: bodyText() picks a charset from the Content-Type and
// decodes the bytes, parseJson() reads the text, and for a status outside 200..299 errorMessage()
// parses the same text again to find a sentence. The functions keep no state between calls, so
// each answer is read on its own.
enum class Charset { Utf8, Latin1, Ascii };

struct ContentType {
    QByteArray mimeType;
    std::optional<QByteArray> charset;
};

// Splits at semicolons and compares names in lower case: `Application/JSON; Charset="UTF-8"` gives
// mimeType "application/json" and charset "utf-8". An empty header gives an empty mimeType and no
// charset. When charset appears twice, the last one counts.
ContentType parseContentType(const QByteArray& header) {
    const QList<QByteArray> parts = header.split(';');
    ContentType result{parts.value(0).trimmed().toLower(), std::nullopt};
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        result.charset = value.toLower();
    }
    return result;
}

// Expects a name already in lower case, as parseContentType() leaves it; the lists are compared
// byte for byte.
std::optional<Charset> knownCharset(const QByteArray& name) {
    static const QList<QByteArray> utf8 = {"utf-8", "utf8"};
    static const QList<QByteArray> latin1 = {"iso-8859-1", "iso_8859-1", "iso8859-1", "latin1", "l1"};
    static const QList<QByteArray> ascii = {"us-ascii", "ascii"};
    if (utf8.contains(name))
        return Charset::Utf8;
    if (latin1.contains(name))
        return Charset::Latin1;
    if (ascii.contains(name))
        return Charset::Ascii;
    return std::nullopt;
}

Charset charsetFor(const ContentType& type) {
    // Without a charset the type must be exactly "application/json" to be read as UTF-8.
    if (!type.charset)
        return type.mimeType == "application/json" ? Charset::Utf8 : Charset::Latin1;
    return knownCharset(*type.charset).value_or(Charset::Latin1);
}

QString sentenceFor(int status) {
    if (status == 401)
        return QStringLiteral("Your session expired. Please log in again.");
    return QStringLiteral("Something went wrong (HTTP %1).").arg(status);
}

// A string comes out without its quotes; any other value comes out as compact JSON, so 42 reads
// "42".
QString textOf(const nlohmann::ordered_json& value) {
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

} // namespace

QString bodyText(const QByteArray& contentType, const QByteArray& body) {
    switch (charsetFor(parseContentType(contentType))) {
    case Charset::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() converts lazily, when its result becomes a QString. The explicit type matters:
        // with `auto`, hasError() would be asked before any byte was decoded. Stateless makes a
        // sequence cut off at the end an error too.
        QString text = decoder.decode(body);
        if (decoder.hasError())
            throw ParseException(QStringLiteral("The answer is not valid UTF-8"));
        return text;
    }
    case Charset::Ascii:
        for (const char byte : body) {
            // Plain char may be signed: 0xE9 would then be negative and pass as ASCII without the
            // cast.
            if (static_cast<unsigned char>(byte) > 0x7F)
                throw ParseException(QStringLiteral("The answer is not valid US-ASCII"));
        }
        return QString::fromLatin1(body);
    case Charset::Latin1:
        return QString::fromLatin1(body);
    }
    return QString::fromLatin1(body);
}

QJsonValue parseJson(const QString& text) {
    if (text.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    // QJsonDocument only reads arrays and objects at the top level; wrapping the text in a list lets
    // it read a lone string or number too, and a list of exactly one element proves it was one value.
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray("[") + text.toUtf8() + QByteArray("]"), &error);
    // "1,2" becomes [1,2] and is refused for its two elements; a lone space becomes an empty list
    // and is refused as well.
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw ParseException(QStringLiteral("The answer is not JSON: ") +
                             (error.error != QJsonParseError::NoError ? error.errorString()
                                                                      : QStringLiteral("not one value")));
    return document.array().first();
}

QString errorMessage(int status, const QString& bodyText) {
    // QJsonObject sorts its keys; the sentence depends on the order in which the server wrote them.
    const auto body = nlohmann::ordered_json::parse(bodyText.toStdString(), nullptr, false);
    if (!body.is_object())
        return sentenceFor(status);
    const auto detail = body.find("detail");
    if (detail != body.end() && !detail->is_null())
        return textOf(*detail);
    // {"code":7,"email":["Taken."]} gives "Taken.": numbers, nulls, objects and empty lists are
    // passed over.
    for (const auto& member : body.items()) {
        const auto& value = member.value();
        if (value.is_array() && !value.empty())
            return textOf(value.front());
        if (value.is_string())
            return textOf(value);
    }
    return sentenceFor(status);
}

QJsonValue decodeResponse(int status, const QByteArray& contentType, const QByteArray& body) {
    // An empty body with status 204 returns Undefined; with status 500 it throws "Something went
    // wrong (HTTP 500).".
    const QString text = bodyText(contentType, body);
    const QJsonValue value = parseJson(text);
    if (status >= 200 && status <= 299)
        return value;
    throw ApiException(errorMessage(status, text));
}

} // namespace api_decoding
