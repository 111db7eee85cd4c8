// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config.h"
#include "models/records/parse_exception.h"
#include "services/net/api_client_decoding.h"
#include "services/net/api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// Answer shapes, charsets and error sentences, including shapes our own server never sends.
class TestApiClientDecoding : public QObject {
    Q_OBJECT

private slots:
    void decodesAnswers_data();
    void decodesAnswers();
    void acceptsOnlySafeBaseAddresses_data();
    void acceptsOnlySafeBaseAddresses();
};

namespace {

enum class Outcome { Value, Nothing, ApiError, ParseFailure };

QString compact(const QJsonValue& value) {
    // Wrapping in a list lets scalars print too.
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

void TestApiClientDecoding::decodesAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Outcome>("outcome");
    // For Value: the value as a one-element JSON list; for ApiError: the sentence.
    QTest::addColumn<QString>("expected");

    const QByteArray json = "application/json";
    const QString expired = QStringLiteral("Your session expired. Please log in again.");

    QTest::newRow("204 empty body is nothing")
        << 204 << QByteArray() << QByteArray() << Outcome::Nothing << "";
    QTest::newRow("object") << 200 << json << QByteArray(R"({"id":1})") << Outcome::Value << R"([{"id":1}])";
    QTest::newRow("top-level string")
        << 200 << json << QByteArray(R"("ok")") << Outcome::Value << R"(["ok"])";
    QTest::newRow("json without charset is utf-8") << 200 << json << QByteArray("\"caf\xc3\xa9\"")
                                                   << Outcome::Value << QStringLiteral("[\"caf\u00e9\"]");
    QTest::newRow("named latin-1 charset")
        << 200 << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("\"caf\xe9\"")
        << Outcome::Value << QStringLiteral("[\"caf\u00e9\"]");
    QTest::newRow("quoted utf-8 charset")
        << 200 << QByteArray("application/json; charset=\"utf-8\"") << QByteArray("\"caf\xc3\xa9\"")
        << Outcome::Value << QStringLiteral("[\"caf\u00e9\"]");
    QTest::newRow("unknown charset reads as latin-1")
        << 200 << QByteArray("application/json; charset=koi8-r") << QByteArray("\"\xe9\"") << Outcome::Value
        << QStringLiteral("[\"\u00e9\"]");
    QTest::newRow("other type without charset reads as latin-1")
        << 200 << QByteArray("text/plain") << QByteArray("\"\xc3\xa9\"") << Outcome::Value
        << QStringLiteral("[\"\u00c3\u00a9\"]");
    QTest::newRow("malformed utf-8") << 200 << json << QByteArray("\"\xff\"") << Outcome::ParseFailure << "";
    QTest::newRow("non-ascii byte in us-ascii") << 200 << QByteArray("application/json; charset=us-ascii")
                                                << QByteArray("\"\xe9\"") << Outcome::ParseFailure << "";
    QTest::newRow("html success is a parse failure")
        << 200 << QByteArray("text/html") << QByteArray("<html></html>") << Outcome::ParseFailure << "";
    QTest::newRow("html error is a parse failure, not an api error")
        << 500 << QByteArray("text/html") << QByteArray("<h1>Bad gateway</h1>") << Outcome::ParseFailure
        << "";
    QTest::newRow("two values are not one answer")
        << 200 << json << QByteArray("1,2") << Outcome::ParseFailure << "";
    QTest::newRow("white space only is not empty")
        << 200 << json << QByteArray("  ") << Outcome::ParseFailure << "";

    QTest::newRow("detail string") << 400 << json << QByteArray(R"({"detail":"Not allowed."})")
                                   << Outcome::ApiError << "Not allowed.";
    QTest::newRow("detail number in text form")
        << 400 << json << QByteArray(R"({"detail":42})") << Outcome::ApiError << "42";
    QTest::newRow("first field list in body order, not key order")
        << 400 << json << QByteArray(R"({"title":["Give the task a title."],"email":["Taken."]})")
        << Outcome::ApiError << "Give the task a title.";
    QTest::newRow("null detail falls through to the fields")
        << 400 << json << QByteArray(R"({"detail":null,"username":["That username is taken."]})")
        << Outcome::ApiError << "That username is taken.";
    QTest::newRow("empty list and numbers are passed over")
        << 400 << json << QByteArray(R"({"a":[],"b":7,"c":"Plain sentence.","d":["Later."]})")
        << Outcome::ApiError << "Plain sentence.";
    QTest::newRow("first element of a non-string list")
        << 400 << json << QByteArray(R"({"ids":[3,4]})") << Outcome::ApiError << "3";
    QTest::newRow("null detail alone on 401")
        << 401 << json << QByteArray(R"({"detail":null})") << Outcome::ApiError << expired;
    QTest::newRow("empty object on 403")
        << 403 << json << QByteArray("{}") << Outcome::ApiError << "Something went wrong (HTTP 403).";
    QTest::newRow("json list on 500") << 500 << json << QByteArray(R"(["broken"])") << Outcome::ApiError
                                      << "Something went wrong (HTTP 500).";
    QTest::newRow("empty body on 500")
        << 500 << QByteArray() << QByteArray() << Outcome::ApiError << "Something went wrong (HTTP 500).";
    QTest::newRow("empty body on 401") << 401 << QByteArray() << QByteArray() << Outcome::ApiError << expired;
    QTest::newRow("redirect status is a failure")
        << 302 << json << QByteArray() << Outcome::ApiError << "Something went wrong (HTTP 302).";
}

void TestApiClientDecoding::decodesAnswers() {
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(Outcome, outcome);
    QFETCH(QString, expected);

    try {
        const QJsonValue value = api_decoding::decodeResponse(status, contentType, body);
        if (outcome == Outcome::Nothing) {
            QVERIFY(value.isUndefined());
        } else {
            QCOMPARE(outcome, Outcome::Value);
            QCOMPARE(compact(value), expected);
        }
    } catch (const ApiException& error) {
        QCOMPARE(outcome, Outcome::ApiError);
        QCOMPARE(error.message(), expected);
    } catch (const ParseException&) {
        QCOMPARE(outcome, Outcome::ParseFailure);
    }
}

void TestApiClientDecoding::acceptsOnlySafeBaseAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https anywhere") << "https://api.brenu.app" << true;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8765/api" << true;
    QTest::newRow("http to localhost") << "http://localhost:8765" << true;
    QTest::newRow("http to ::1") << "http://[::1]:8765" << true;
    QTest::newRow("http elsewhere") << "http://api.brenu.app" << false;
    QTest::newRow("http to a LAN address") << "http://192.168.1.20:8765" << false;
    QTest::newRow("http to a name that starts like localhost") << "http://localhost.example.com" << false;
    QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("credentials in the address") << "https://me:secret@api.brenu.app" << false;
}

void TestApiClientDecoding::acceptsOnlySafeBaseAddresses() {
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    QCOMPARE(AppConfig::isAcceptableApiBase(QUrl(address)), accepted);
}

QTEST_GUILESS_MAIN(TestApiClientDecoding)
#include "tst_api_client_decoding.moc"
