// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config.h"
#include "platform/in_memory_secure_storage.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/auth_service.h"
#include "services/net/session_keys.h"
#include "session_entries.h"
#include "test_server.h"

#include "wait_for.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <memory>

namespace {

// Checks how ApiClient stores, renews, sends and drops its session tokens, and which failure each
// kind of trouble gives. Most tests start a server, sign a fresh account in with in-memory
// storage, and then attach a wire log, so that the registration is not counted among the requests.
// Failed calls are turned into their sentence, which lets a test compare the words and the traffic
// side by side. Servers started with an access lifetime of 0 hand out tokens that are already
// expired, which forces the renewal path.
const QString expiredSentence = QStringLiteral("Your session expired. Please log in again.");

// What the client actually put on the wire, seen at its own network layer.
struct SentRequest {
    // Filled for custom verbs only; the built-in operations such as GET and POST leave it empty.
    QByteArray method;
    QString path;
    // Records that the header was there, not which token it held.
    bool hadToken;
};

// Collects each request when its reply finishes, so the list is in order of completion. The
// connection keeps a pointer to this object, so a log has to stay in place and alive as long as
// requests can still finish.
class WireLog {
public:
    explicit WireLog(ApiClient& api) {
        // Relies on the network manager being a QObject child of the client. If it were not,
        // nothing would be connected and the log would stay empty.
        auto* network = api.findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, network, [this](QNetworkReply* reply) {
            const QNetworkRequest request = reply->request();
            requests.append({reply->operation() == QNetworkAccessManager::CustomOperation
                                 ? request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray()
                                 : QByteArray(),
                             request.url().path(), request.hasRawHeader("Authorization")});
        });
    }

    int count(const QString& pathSuffix) const {
        return int(std::count_if(requests.begin(), requests.end(),
                                 [&](const SentRequest& r) { return r.path.endsWith(pathSuffix); }));
    }

    QList<SentRequest> requests;
};

// Anything that fails with an ApiException gives its sentence; anything else fails the test.
template <typename T> QString apiFailure(QCoro::Task<T> task) {
    try {
        test::waitFor(std::move(task));
    } catch (const ApiException& error) {
        return error.message();
    }
    // Stands for success; the task's result is dropped. The angle brackets keep it apart from a
    // real sentence, and tests compare against this exact text.
    return QStringLiteral("<no failure>");
}

// The one name fills both the address and the username. It is inserted without JSON escaping, so
// it must be plain letters, and it should be new to the server it is sent to.
QByteArray registration(const QString& name) {
    return QStringLiteral(
               R"({"email":"%1@example.com","username":"%1","name":"","password":"correct horse"})")
        .arg(name)
        .toUtf8();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Every test builds its own storage and any servers it needs, so none depends on what
// another left behind.
class TestApiClient : public QObject {
    Q_OBJECT

private slots:
    void renewsAnExpiredTokenOnceAndRepeats();
    void neverRenewsTheRepeatedRequest();
    void doesNotRenewWithoutRefreshTokenOrWithAuthOff();
    void failedRenewalClearsStoredTokens();
    void renewalWithoutNewRefreshKeepsTheOldOne();
    void emptyAnswerIsNothing();
    void uploadsAndDownloadsFiles();
    void uploadRenewsOnce();
    void sendsTheTokenOnlyToTheServiceOrigin();
    void downloadFailuresHaveOneSentence();
    void unreachableServerIsATransportFailure();
    void refusesPlainHttpToOtherMachines();
    void keepsEachServersAndAccountsSessionApart();
    void movesTheSingleEntriesOfAnEarlierVersion_data();
    void movesTheSingleEntriesOfAnEarlierVersion();

private:
    // A client signed in as a fresh account on `server`, with its tokens in `storage`.
    std::unique_ptr<ApiClient> signedIn(const TestServer& server, InMemorySecureStorage& storage,
                                        const QString& name) {
        // The client works on the storage through a pointer. Callers therefore declare the storage
        // before the client, so that it is destroyed after it.
        auto api = std::make_unique<ApiClient>(QUrl(server.apiUrl()), &storage);
        // The last argument turns auth off, as there is no token to send yet.
        const QJsonValue answer =
            test::waitFor(api->post(QStringLiteral("/auth/register/"), registration(name), false));
        // The user's id goes along because the stored entries are named by server and account.
        test::waitFor(api->startSession(answer[QLatin1String("access")].toString(),
                                        answer[QLatin1String("refresh")].toString(),
                                        answer[QLatin1String("user")][QLatin1String("id")].toInteger()));
        return api;
    }
};

void TestApiClient::renewsAnExpiredTokenOnceAndRepeats() {
    // The refresh token lives for 600 seconds while access tokens expire at once, so renewal
    // itself can succeed.
    TestServer server({"--access-ttl", "0", "--refresh-ttl", "600"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("ada"));
    // Copied before the call, since the renewal replaces both values in the client.
    const QString oldAccess = *api->access();
    const QString oldRefresh = *api->refresh();
    WireLog wire(*api);

    // Every access token is born expired, so the answer can only come from the renewed token...
    // which is itself expired: the repeat fails, showing that the renewal did happen exactly once.
    QCOMPARE(apiFailure(api->get(QStringLiteral("/auth/me/"))), expiredSentence);
    QCOMPARE(wire.count(QStringLiteral("/auth/token/refresh/")), 1);
    // The first try and its repeat, with the single renewal between them.
    QCOMPARE(wire.count(QStringLiteral("/auth/me/")), 2);

    // The renewal's tokens replaced the old ones, in memory and in the keychain.
    QVERIFY(api->access() && *api->access() != oldAccess);
    QVERIFY(api->refresh() && *api->refresh() != oldRefresh);
    const test::SessionEntries kept = test::sessionEntries(api->apiUrl(), *api->sessionAccount());
    QCOMPARE(storage.value(kept.access), api->access());
    QCOMPARE(storage.value(kept.refresh), api->refresh());
}

void TestApiClient::neverRenewsTheRepeatedRequest() {
    // Same server setup, checked from the request side: one call makes at most one renewal even when
    // the repeat meets a 401 again, and a second call makes its own single renewal.
    TestServer server({"--access-ttl", "0"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("bob"));
    WireLog wire(*api);

    // A request with a body takes the same path as the plain GET that follows.
    QCOMPARE(apiFailure(api->patch(QStringLiteral("/auth/me/"), R"({"name":"Bob"})")), expiredSentence);
    QCOMPARE(apiFailure(api->get(QStringLiteral("/auth/me/"))), expiredSentence);
    QCOMPARE(wire.count(QStringLiteral("/auth/token/refresh/")), 2);
    // Each of the two calls makes three requests: the first try, the renewal and the repeat.
    QCOMPARE(wire.requests.size(), 6);
}

void TestApiClient::doesNotRenewWithoutRefreshTokenOrWithAuthOff() {
    TestServer server({"--access-ttl", "0"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("cyd"));
    WireLog wire(*api);

    // auth off: a wrong password gives the server's own sentence, and no renewal although a refresh
    // token is held.
    const QString wrongPassword = apiFailure(api->post(
        QStringLiteral("/auth/token/"), QByteArray(R"({"email":"cyd","password":"wrong password"})"), false));
    // Three outcomes are ruled out: a failure without words, the sentence for an expired session,
    // and a login that went through.
    QVERIFY(!wrongPassword.isEmpty() && wrongPassword != expiredSentence && wrongPassword != "<no failure>");
    QCOMPARE(wire.count(QStringLiteral("/auth/token/refresh/")), 0);

    // No refresh token held: the 401 is final.
    InMemorySecureStorage accessOnly;
    // A separate storage holds only the access token, so the second client cannot find the refresh
    // token that the first one keeps.
    test::plantSession(accessOnly, QUrl(server.apiUrl()), 1, *api->access(), std::nullopt);
    ApiClient second(QUrl(server.apiUrl()), &accessOnly);
    test::waitFor(second.loadTokens());
    WireLog secondWire(second);
    QCOMPARE(apiFailure(second.get(QStringLiteral("/auth/me/"))), expiredSentence);
    QCOMPARE(secondWire.count(QStringLiteral("/auth/token/refresh/")), 0);
    // Having nothing to renew with is not a failed renewal: the stored access token is left where
    // it is.
    QVERIFY(test::holdsAnyToken(accessOnly));
}

void TestApiClient::failedRenewalClearsStoredTokens() {
    TestServer server({"--access-ttl", "0"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("dee"));
    // Only the refresh token is swapped for one the server does not know. The expired access token
    // stays, so the next call has to try the renewal and is refused.
    test::waitFor(api->saveTokens(*api->access(), QStringLiteral("not-a-refresh-token")));

    QCOMPARE(apiFailure(api->get(QStringLiteral("/auth/me/"))), expiredSentence);
    // The refusal ends the session in memory as well as in storage; otherwise the next start would
    // load the dead tokens again.
    QVERIFY(!api->access());
    QVERIFY(!api->refresh());
    QVERIFY(!test::holdsAnyToken(storage));

    // Later requests go out without a token and keep failing with a sentence, never a crash.
    WireLog wire(*api);
    const QString later = apiFailure(api->get(QStringLiteral("/auth/me/")));
    QVERIFY2(!later.isEmpty() && later != QStringLiteral("<no failure>"), qPrintable(later));
    // With no refresh token left there is neither a renewal nor a repeat, so the call makes one
    // request.
    QCOMPARE(wire.requests.size(), 1);
    QVERIFY(!wire.requests.first().hadToken);
}

void TestApiClient::renewalWithoutNewRefreshKeepsTheOldOne() {
    InMemorySecureStorage storage;
    // Nothing in this test sends a request. The address only has to be accepted by the constructor
    // and to name the stored entries.
    ApiClient api(QUrl(QStringLiteral("http://127.0.0.1:1/api")), &storage);
    test::waitFor(api.startSession(QStringLiteral("a1"), QStringLiteral("r1"), 7));
    // A missing refresh token means "keep the one you have", not "clear it": a2 replaces a1 while
    // r1 stays, in memory and in storage.
    test::waitFor(api.saveTokens(QStringLiteral("a2"), std::nullopt));
    QCOMPARE(api.access(), std::optional<QString>(QStringLiteral("a2")));
    QCOMPARE(api.refresh(), std::optional<QString>(QStringLiteral("r1")));
    const test::SessionEntries kept = test::sessionEntries(api.apiUrl(), 7);
    QCOMPARE(storage.value(kept.access), std::optional<QString>(QStringLiteral("a2")));
    QCOMPARE(storage.value(kept.refresh), std::optional<QString>(QStringLiteral("r1")));
}

void TestApiClient::emptyAnswerIsNothing() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("eve"));
    const QJsonValue todo =
        test::waitFor(api->post(QStringLiteral("/todos/"), QByteArray(R"({"title":"Milk"})")));
    const int id = todo[QLatin1String("id")].toInt();
    QVERIFY(id > 0);
    const QJsonValue deleted = test::waitFor(api->del(QStringLiteral("/todos/%1/").arg(id)));
    // An answer without a body comes back as undefined, which QJsonValue keeps apart from a JSON
    // null.
    QVERIFY(deleted.isUndefined());
    QCOMPARE(apiFailure(api->get(QStringLiteral("/todos/%1/").arg(id))).isEmpty(), false);
}

void TestApiClient::uploadsAndDownloadsFiles() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("fay"));
    const int id = test::waitFor(api->post(QStringLiteral("/todos/"),
                                           QByteArray(R"({"title":"Scan"})")))[QLatin1String("id")]
                       .toInt();
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // text at once. The 20 bytes also include quotes and a byte that is not valid UTF-8, so any
    // treatment as text would show in the comparison.
    const QByteArray bytes("\x00\x01 binary \"quoted\" \xff", 20);
    // The quotes in the file name must not break the headers of the upload.
    const QJsonValue attachment = test::waitFor(api->upload(QStringLiteral("/todos/%1/attachments/").arg(id),
                                                            bytes, QStringLiteral("scan \"1\".bin")));
    QVERIFY2(attachment.isObject(), "the upload answers the new attachment");
    const QUrl url(attachment[QLatin1String("url")].toString());
    // The address is passed to fetchBytes() unchanged, so it has to be absolute.
    QVERIFY2(url.isValid() && !url.isRelative(), qPrintable(url.toString()));
    QCOMPARE(test::waitFor(api->fetchBytes(url)), bytes);
}

void TestApiClient::uploadRenewsOnce() {
    TestServer server({"--access-ttl", "0"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("ida"));
    WireLog wire(*api);
    // No task was created here. The expired token is what the call fails on, before and after the
    // renewal, so the id does not matter.
    QCOMPARE(apiFailure(api->upload(QStringLiteral("/todos/1/attachments/"), "x", QStringLiteral("a.txt"))),
             expiredSentence);
    QCOMPARE(wire.count(QStringLiteral("/auth/token/refresh/")), 1);
    // The upload is sent twice, so its body must still be available for the repeat.
    QCOMPARE(wire.count(QStringLiteral("/attachments/")), 2);
}

void TestApiClient::sendsTheTokenOnlyToTheServiceOrigin() {
    TestServer service;
    // A second server running at the same time has a different address, while the path asked for
    // below is the same on both.
    TestServer elsewhere;
    QVERIFY2(service.isRunning() && elsewhere.isRunning(), qPrintable(service.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(service, storage, QStringLiteral("gus"));
    WireLog wire(*api);

    const QByteArray me =
        test::waitFor(api->fetchBytes(QUrl(service.apiUrl() + QStringLiteral("/auth/me/"))));
    // The answer names the signed-in account, which shows that the token was sent and accepted.
    QVERIFY(me.contains("gus@example.com"));
    QCOMPARE(apiFailure(api->fetchBytes(QUrl(elsewhere.apiUrl() + QStringLiteral("/auth/me/")))),
             QStringLiteral("Could not fetch that file."));

    // One request for each fetch: the refusal from the other server must not set off a renewal at
    // the service.
    QCOMPARE(wire.requests.size(), 2);
    QVERIFY(wire.requests[0].hadToken);
    QVERIFY2(!wire.requests[1].hadToken, "another origin must never see the token");
}

void TestApiClient::downloadFailuresHaveOneSentence() {
    TestServer server({"--access-ttl", "0"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    auto api = signedIn(server, storage, QStringLiteral("hal"));
    const QUrl missing(server.apiUrl() + QStringLiteral("/attachments/999/download/"));

    // Renewal succeeds, the repeat still meets a 401 (born-expired tokens): one renewal, one sentence.
    WireLog wire(*api);
    // File downloads report their own sentence even when the cause is an expired session, unlike
    // the JSON calls.
    QCOMPARE(apiFailure(api->fetchBytes(missing)), QStringLiteral("Could not fetch that file."));
    QCOMPARE(wire.count(QStringLiteral("/auth/token/refresh/")), 1);

    // A failed renewal gives the same sentence and leaves no tokens.
    test::waitFor(api->saveTokens(*api->access(), QStringLiteral("stale")));
    QCOMPARE(apiFailure(api->fetchBytes(missing)), QStringLiteral("Could not fetch that file."));
    QVERIFY(!test::holdsAnyToken(storage));
}

void TestApiClient::unreachableServerIsATransportFailure() {
    quint16 closedPort = 0;
    {
        TestServer server;
        // The port is noted while the server holds it. The server is gone at the end of the block,
        // so nothing should be listening there when the client connects.
        closedPort = server.port();
    }
    InMemorySecureStorage storage;
    ApiClient api(QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(closedPort)), &storage);
    // No answer arrives at all, so the failure is told by its exception type and not by a sentence
    // from the server.
    QVERIFY_THROWS_EXCEPTION(TransportException, test::waitFor(api.get(QStringLiteral("/auth/me/"))));
}

void TestApiClient::refusesPlainHttpToOtherMachines() {
    InMemorySecureStorage storage;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             ApiClient(QUrl(QStringLiteral("http://api.brenu.app/api")), &storage));
    // The same host over https is accepted, so it is the scheme that decides.
    ApiClient https(QUrl(QStringLiteral("https://api.brenu.app/api")), &storage);
    QCOMPARE(https.apiUrl().host(), QStringLiteral("api.brenu.app"));
}

// Two servers, two accounts on the first: each session under its own names. A client pointed at
// another server never carries the first one's token there.
void TestApiClient::keepsEachServersAndAccountsSessionApart() {
    TestServer first;
    TestServer second;
    QVERIFY2(first.isRunning() && second.isRunning(), qPrintable(first.errorString() + second.errorString()));
    InMemorySecureStorage storage;
    // The order of these two sign-ins matters: both share one storage, and the later one becomes
    // the account that the first server resumes.
    auto ada = signedIn(first, storage, QStringLiteral("ada"));
    auto bea = signedIn(first, storage, QStringLiteral("bea"));
    const qint64 adaId = *ada->sessionAccount();
    const qint64 beaId = *bea->sessionAccount();
    QVERIFY(adaId != beaId);

    // The first server's start resumes the account signed in last there; the other stays kept.
    ApiClient api(QUrl(first.apiUrl()), &storage);
    test::waitFor(api.loadTokens());
    QCOMPARE(api.sessionAccount(), beaId);
    QCOMPARE(test::waitFor(api.get(QStringLiteral("/auth/me/")))[QLatin1String("username")].toString(),
             QStringLiteral("bea"));
    // Naming an account selects it over the one signed in last. The tokens are read by the
    // loadTokens() call that follows, so each switch here is paired with one.
    QVERIFY(api.setService(QUrl(first.apiUrl()), adaId));
    test::waitFor(api.loadTokens());
    QCOMPARE(test::waitFor(api.get(QStringLiteral("/auth/me/")))[QLatin1String("username")].toString(),
             QStringLiteral("ada"));

    // The second server has no session here: nothing of the first goes along.
    QVERIFY(api.setService(QUrl(second.apiUrl())));
    test::waitFor(api.loadTokens());
    QVERIFY(!api.access() && !api.refresh());
    // Attached only now, so the requests made to the first server are not counted.
    WireLog wire(api);
    QVERIFY(apiFailure(api.get(QStringLiteral("/auth/me/"))) != QStringLiteral("<no failure>"));
    // No token and nothing to renew with, so the request is not repeated.
    QCOMPARE(wire.requests.size(), 1);
    QVERIFY(!wire.requests.first().hadToken);

    // Signed in there as well, and out of the first server's ada: bea's and the second's stay.
    auto cai = signedIn(second, storage, QStringLiteral("cai"));
    QVERIFY(api.setService(QUrl(first.apiUrl()), adaId));
    test::waitFor(api.loadTokens());
    // Clears the session of the selected account only, which is ada's on the first server.
    test::waitFor(api.clearTokens());
    // A new client has nothing in memory, so what it finds can only come from the storage.
    ApiClient later(QUrl(first.apiUrl()), &storage);
    test::waitFor(later.loadTokens());
    // Signing ada out did not change which account the first server resumes.
    QCOMPARE(later.sessionAccount(), beaId);
    QVERIFY(later.access());
    QVERIFY(later.setService(QUrl(second.apiUrl())));
    test::waitFor(later.loadTokens());
    // No account is named for the second server, so the one signed in there, cai's, is picked up.
    QCOMPARE(later.access(), cai->access());
    QVERIFY(!storage.contains(session_keys::access(QUrl(first.apiUrl()), adaId)));
}

void TestApiClient::movesTheSingleEntriesOfAnEarlierVersion_data() {
    QTest::addColumn<QString>("apiUrl");
    QTest::addColumn<bool>("withAccount");
    QTest::addColumn<bool>("taken");
    // The single entries name neither a server nor an account. They are taken over only for the
    // build's default server, so the rows differ in the address and in whether the account is
    // stored.
    const QString buildsServer = AppConfig::defaultApiUrl();
    QTest::newRow("the build's server, with the account") << buildsServer << true << true;
    QTest::newRow("the build's server, account not yet known") << buildsServer << false << true;
    // Nothing is sent in this test, so no server has to run at this address.
    QTest::newRow("another server") << QStringLiteral("http://127.0.0.1:9/api") << true << false;
}

void TestApiClient::movesTheSingleEntriesOfAnEarlierVersion() {
    QFETCH(QString, apiUrl);
    QFETCH(bool, withAccount);
    QFETCH(bool, taken);
    InMemorySecureStorage storage;
    storage.setValue(session_keys::legacyAccess, QStringLiteral("old-access"));
    storage.setValue(session_keys::legacyRefresh, QStringLiteral("old-refresh"));
    if (withAccount)
        storage.setValue(session_keys::legacyAccount, QStringLiteral("7"));
    const QUrl service(apiUrl);
    ApiClient api(service, &storage);
    test::waitFor(api.loadTokens());

    if (!taken) {
        QVERIFY(!api.access());
        // The entries are left untouched, so a client for the build's server can still take them
        // over later.
        QCOMPARE(storage.value(session_keys::legacyRefresh), QStringLiteral("old-refresh"));
        return;
    }
    QCOMPARE(api.access(), QStringLiteral("old-access"));
    QCOMPARE(api.refresh(), QStringLiteral("old-refresh"));
    // Without the account the entries stay until the service names it.
    if (!withAccount) {
        // The tokens can be used at once, but the new names contain the account, so the move has
        // to wait until it is known.
        QCOMPARE(api.sessionAccount(), std::nullopt);
        QVERIFY(storage.contains(session_keys::legacyAccess));
        // Saving the account completes the move, and from here both kinds of row must end in the
        // same state.
        test::waitFor(api.saveSessionAccount(7));
    }
    QCOMPARE(api.sessionAccount(), 7);
    QCOMPARE(storage.value(session_keys::access(service, 7)), QStringLiteral("old-access"));
    QCOMPARE(storage.value(session_keys::refresh(service, 7)), QStringLiteral("old-refresh"));
    // The account is stored as text under a name of the server alone, which is how a start without
    // a given account finds its session.
    QCOMPARE(storage.value(session_keys::currentAccount(service)), QStringLiteral("7"));
    // The single entries must be gone after the move, or the same tokens would be kept under two
    // names.
    for (const QString& key :
         {session_keys::legacyAccess, session_keys::legacyRefresh, session_keys::legacyAccount})
        QVERIFY2(!storage.contains(key), qPrintable(key));
}

// Runs on a core application without a GUI, which still provides the event loop that the network
// calls need.
QTEST_GUILESS_MAIN(TestApiClient)
#include "tst_api_client.moc"
