// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/parse_exception.h"
#include "models/records/user.h"
#include "platform/in_memory_secure_storage.h"
#include "providers/auth_provider.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/auth_service.h"
#include "services/net/json_body.h"
#include "services/sync/local_accounts.h"
#include "session_entries.h"
#include "test_server.h"

#include "wait_for.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using AuthStatus = AuthProvider::AuthStatus;

namespace {

// Records the path of every request the client sends.
void recordPaths(ApiClient& api, QList<QString>* paths) {
    // The client owns its network manager as a child object, so it can be found here without an
    // accessor for tests.
    auto* network = api.findChild<QNetworkAccessManager*>();
    // The signal fires when a reply finishes, failed ones included, so paths are listed in order
    // of completion. The list is written through a bare pointer and must exist while requests are
    // under way.
    QObject::connect(network, &QNetworkAccessManager::finished, network,
                     [paths](QNetworkReply* reply) { paths->append(reply->request().url().path()); });
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one that has a partner ending in _data
// once per row of it. Tests build their own storage, client and provider, so no sign-in carries
// over from one to the next.
class TestAuth : public QObject {
    Q_OBJECT

private slots:
    void readsUsers_data();
    void readsUsers();
    void refusesBadUsers_data();
    void refusesBadUsers();

    void bootstrapWithoutTokensAsksNobody();
    void bootstrapWithGoodTokensSignsIn();
    void bootstrapRenewsAnExpiredAccessToken();
    void bootstrapWithUnreachableServerStaysSignedIn();
    void bootstrapWithARefusedSessionSignsOut();
    void bootstrapSignsInAtOnceOnlyWithAWholeKeptProfile_data();
    void bootstrapSignsInAtOnceOnlyWithAWholeKeptProfile();

    void registerLoginAndLogout();
    void failedLoginKeepsStatusAndPassesTheSentenceOn();
    void updateProfileSendsOnlyGivenFields();
};

// The wire counts week days from 0 and the client from 1, so 0 has to read as 1 and 6 as 7.
void TestAuth::readsUsers_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("weekStartsOn");
    QTest::addColumn<bool>("showWeekend");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("initials");

    // Initials are the first two characters of the display name in upper case, not the first
    // letter of each word: "ann lee" gives "AN", not "AL".
    QTest::newRow("monday from 0, name wins")
        << QByteArray(
               R"({"id":1,"email":"a@b.c","username":"ann","name":"ann lee","week_starts_on":0,"show_weekend":true})")
        << 1 << true << "ann lee"
        << "AN";
    // An empty name counts as no name, so the user name is shown. The missing show_weekend reads
    // as false.
    QTest::newRow("sunday from 6, user name when no name")
        << QByteArray(R"({"id":1,"email":"a@b.c","username":"jo","name":"","week_starts_on":6})") << 7
        << false << "jo"
        << "JO";
    // A JSON null is treated like a missing key. With neither name nor user name left, the display
    // name falls back to the email, and its first two characters give "A@".
    QTest::newRow("nulls and missing keys take defaults")
        << QByteArray(
               R"({"id":1,"email":"a@b.c","username":null,"name":null,"week_starts_on":null,"show_weekend":null})")
        << 1 << false << "a@b.c"
        << "A@";
    QTest::newRow("one letter gives one initial") << QByteArray(R"({"id":1,"name":"x"})") << 1 << false << "x"
                                                  << "X";
    QTest::newRow("initials skip surrounding spaces")
        << QByteArray(R"({"id":1,"name":"  bo"})") << 1 << false << "  bo"
        << "BO";
    // Only the initials are trimmed. The display name keeps its three spaces, so a name of white
    // space is not taken for an empty one.
    QTest::newRow("white space only gives no initials")
        << QByteArray(R"({"id":1,"name":"   "})") << 1 << false << "   "
        << "";
}

void TestAuth::readsUsers() {
    QFETCH(QByteArray, json);
    const User user = User::fromJson(QJsonDocument::fromJson(json).object());
    QTEST(user.weekStartsOn(), "weekStartsOn");
    QTEST(user.showWeekend(), "showWeekend");
    QTEST(user.displayName(), "displayName");
    QTEST(user.initials(), "initials");
}

// Rows must be well-formed JSON. Malformed text would turn into an empty object, which is refused
// for its missing id, and the row would pass without testing the field it is named after.
void TestAuth::refusesBadUsers_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no id") << QByteArray(R"({"email":"a@b.c"})");
    QTest::newRow("id as text") << QByteArray(R"({"id":"1"})");
    QTest::newRow("email as number") << QByteArray(R"({"id":1,"email":5})");
    // A value of the wrong type is refused rather than converted, while null in the same field is
    // accepted and takes the default.
    QTest::newRow("week start as text") << QByteArray(R"({"id":1,"week_starts_on":"0"})");
    QTest::newRow("weekend as number") << QByteArray(R"({"id":1,"show_weekend":1})");
}

void TestAuth::refusesBadUsers() {
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(ParseException, User::fromJson(QJsonDocument::fromJson(json).object()));
}

void TestAuth::bootstrapWithoutTokensAsksNobody() {
    TestServer server;
    InMemorySecureStorage storage;
    test::plantSession(storage, QUrl(server.apiUrl()), 1, QStringLiteral("only-half-a-session"),
                       std::nullopt);
    ApiClient api(QUrl(server.apiUrl()), &storage);
    QList<QString> paths;
    recordPaths(api, &paths);
    AuthProvider auth(&api);
    QCOMPARE(auth.status(), AuthStatus::Unknown);
    QSignalSpy changed(&auth, &AuthProvider::changed);

    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    QCOMPARE(changed.count(), 1);
    QVERIFY(paths.isEmpty());
}

void TestAuth::bootstrapWithGoodTokensSignsIn() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    {
        // The first client lives only in this block; the storage is what it hands on. The
        // temporary AuthService lasts until the end of the full expression, which covers the time
        // waitFor needs to finish its coroutine.
        ApiClient first(QUrl(server.apiUrl()), &storage);
        test::waitFor(
            AuthService(&first).registerAccount(QStringLiteral("kim@example.com"), QStringLiteral("Kim"),
                                                QStringLiteral("long enough"), QStringLiteral("kim")));
    }
    // A new client on the same keychain: the next start of the app.
    ApiClient api(QUrl(server.apiUrl()), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    QVERIFY(auth.user());
    QCOMPARE(auth.user()->email(), QStringLiteral("kim@example.com"));
    QCOMPARE(auth.user()->displayName(), QStringLiteral("Kim"));
}

void TestAuth::bootstrapRenewsAnExpiredAccessToken() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    {
        ApiClient first(QUrl(server.apiUrl()), &storage);
        test::waitFor(AuthService(&first).registerAccount(QStringLiteral("lulu@example.com"), QString(),
                                                          QStringLiteral("long enough"),
                                                          QStringLiteral("lulu")));
    }
    // The server no longer knows this access token, exactly as after its expiry.
    const test::SessionEntries kept = test::resumedEntries(storage, QUrl(server.apiUrl()));
    QVERIFY(storage.contains(kept.access));
    storage.setValue(kept.access, QStringLiteral("expired-access-token"));

    ApiClient api(QUrl(server.apiUrl()), &storage);
    QList<QString> paths;
    recordPaths(api, &paths);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    QCOMPARE(auth.user()->displayName(), QStringLiteral("lulu"));
    QCOMPARE(paths, QList<QString>({"/api/auth/me/", "/api/auth/token/refresh/", "/api/auth/me/"}));
    QVERIFY(storage.value(kept.access) != QStringLiteral("expired-access-token"));
}

void TestAuth::bootstrapWithUnreachableServerStaysSignedIn() {
    InMemorySecureStorage storage;
    QString apiUrl;
    {
        TestServer server;
        apiUrl = server.apiUrl();
        ApiClient first(QUrl(apiUrl), &storage);
        test::waitFor(AuthService(&first).registerAccount(QStringLiteral("mo@example.com"), QString(),
                                                          QStringLiteral("long enough"), QString()));
    }
    QVERIFY(test::holdsAnyToken(storage));

    // Being offline is not a refused session: the user stays signed in, without account details
    // until the service can be asked, and the tokens stay for when it can.
    ApiClient api(QUrl(apiUrl), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    QVERIFY(!auth.user());
    const test::SessionEntries kept = test::resumedEntries(storage, QUrl(apiUrl));
    QVERIFY(storage.contains(kept.access));
    QVERIFY(storage.contains(kept.refresh));
}

// What this device kept of the account that last signed in to a service, before a start.
enum class Kept { Profile, Nothing, Garbage, OtherAccountsProfile, ProfileWithoutMark };
// A type used as a test data column has to be declared to the meta-type system, ahead of its first
// use in addColumn or QFETCH.
Q_DECLARE_METATYPE(Kept)

// The account the keychain's session was saved for, as the keychain holds it (empty: not held).
void TestAuth::bootstrapSignsInAtOnceOnlyWithAWholeKeptProfile_data() {
    QTest::addColumn<Kept>("kept");
    QTest::addColumn<QString>("sessionAccount");
    QTest::addColumn<bool>("signedInAtOnce");
    QTest::newRow("the profile") << Kept::Profile << "7" << true;
    QTest::newRow("nothing") << Kept::Nothing << "7" << false;
    QTest::newRow("an unreadable profile") << Kept::Garbage << "7" << false;
    QTest::newRow("another account's profile") << Kept::OtherAccountsProfile << "7" << false;
    QTest::newRow("a profile without the mark") << Kept::ProfileWithoutMark << "7" << false;
    QTest::newRow("a session of another account") << Kept::Profile << "8" << false;
}

void TestAuth::bootstrapSignsInAtOnceOnlyWithAWholeKeptProfile() {
    QFETCH(Kept, kept);
    QFETCH(QString, sessionAccount);
    QFETCH(bool, signedInAtOnce);
    // Nothing listens there: the service's answer never comes to change what the start decided.
    const QUrl service(QStringLiteral("http://127.0.0.1:9/api"));
    QDir(local_accounts::serviceFolder(service)).removeRecursively();
    const User ann = User::fromJson({{QStringLiteral("id"), 7},
                                     {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                     {QStringLiteral("name"), QStringLiteral("Ann")}});
    switch (kept) {
    case Kept::Profile:
        local_accounts::rememberSignedIn(service, ann.id());
        local_accounts::rememberProfile(service, ann);
        break;
    case Kept::Nothing:
        break;
    case Kept::Garbage: {
        local_accounts::rememberSignedIn(service, ann.id());
        local_accounts::rememberProfile(service, ann);
        QFile profile(local_accounts::profilePath(service, ann.id()));
        QVERIFY(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        profile.write("{\"id\": \"seven\"");
        break;
    }
    case Kept::OtherAccountsProfile:
        local_accounts::rememberProfile(service, ann);
        local_accounts::rememberSignedIn(service, 8);
        QDir().mkpath(local_accounts::accountFolder(service, 8));
        QVERIFY(QFile::copy(local_accounts::profilePath(service, ann.id()),
                            local_accounts::profilePath(service, 8)));
        break;
    case Kept::ProfileWithoutMark:
        local_accounts::rememberProfile(service, ann);
        break;
    }

    InMemorySecureStorage storage;
    test::plantSession(storage, service, sessionAccount.toLongLong(), QStringLiteral("access"),
                       QStringLiteral("refresh"));
    ApiClient api(service, &storage);
    AuthProvider auth(&api);
    QCoro::Task<> started = auth.bootstrap();
    QCOMPARE(auth.status() == AuthStatus::Authenticated, signedInAtOnce);
    if (signedInAtOnce)
        QCOMPARE(auth.user(), ann);
    test::waitFor(std::move(started));
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
}

void TestAuth::bootstrapWithARefusedSessionSignsOut() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    test::plantSession(storage, QUrl(server.apiUrl()), 1, QStringLiteral("expired-access-token"),
                       QStringLiteral("revoked-refresh-token"));
    ApiClient api(QUrl(server.apiUrl()), &storage);
    AuthProvider auth(&api);
    QSignalSpy changes(&auth, &AuthProvider::changed);
    test::waitFor(auth.bootstrap());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    QCOMPARE(changes.size(), 1);
    QVERIFY(!test::holdsAnyToken(storage));
}

void TestAuth::registerLoginAndLogout() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    ApiClient api(QUrl(server.apiUrl()), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());

    QList<bool> busyStates;
    connect(&auth, &AuthProvider::changed, this, [&] { busyStates.append(auth.busy()); });
    test::waitFor(auth.registerAccount(QStringLiteral("ned@example.com"), QStringLiteral("ned"),
                                       QStringLiteral("Ned Stark"), QStringLiteral("        ")));
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    QCOMPARE(auth.user()->displayName(), QStringLiteral("Ned Stark"));
    QCOMPARE(busyStates, QList<bool>({true, false}));

    const std::optional<QString> refreshBeforeLogout = api.refresh();
    test::waitFor(auth.logout());
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    QVERIFY(!auth.user());
    QVERIFY(!test::holdsAnyToken(storage));
    // The server has ended the session too: a copy of the refresh token is worth nothing.
    QVERIFY(refreshBeforeLogout);
    const std::optional<QByteArray> spent =
        JsonBody().add(QStringLiteral("refresh"), *refreshBeforeLogout).toJson();
    QVERIFY_THROWS_EXCEPTION(ApiException,
                             test::waitFor(api.post(QStringLiteral("/auth/token/refresh/"), spent, false)));

    // The password of eight spaces went through unchanged; signing in by user name works.
    test::waitFor(auth.login(QStringLiteral("ned"), QStringLiteral("        ")));
    QCOMPARE(auth.status(), AuthStatus::Authenticated);
    QVERIFY(api.refresh() != refreshBeforeLogout);
}

void TestAuth::failedLoginKeepsStatusAndPassesTheSentenceOn() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    ApiClient api(QUrl(server.apiUrl()), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.bootstrap());

    QString sentence;
    try {
        test::waitFor(auth.login(QStringLiteral("nobody@example.com"), QStringLiteral("whatever1")));
    } catch (const ApiException& error) {
        sentence = error.message();
    }
    QVERIFY2(!sentence.isEmpty(), "a wrong password is an ApiException with the server's sentence");
    QVERIFY(sentence != QStringLiteral("Your session expired. Please log in again."));
    QCOMPARE(auth.status(), AuthStatus::Unauthenticated);
    QVERIFY(!auth.busy());
    QVERIFY(!test::holdsAnyToken(storage));
}

void TestAuth::updateProfileSendsOnlyGivenFields() {
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    InMemorySecureStorage storage;
    ApiClient api(QUrl(server.apiUrl()), &storage);
    AuthProvider auth(&api);
    test::waitFor(auth.registerAccount(QStringLiteral("oz@example.com"), QStringLiteral("ozzy"),
                                       QStringLiteral("Oz"), QStringLiteral("long enough")));

    // Only "show_weekend" goes out: name and user name must survive untouched.
    ProfileChanges weekendOnly;
    weekendOnly.showWeekend = true;
    test::waitFor(auth.updateProfile(weekendOnly));
    QCOMPARE(auth.user()->showWeekend(), true);
    QCOMPARE(auth.user()->name(), QStringLiteral("Oz"));
    QCOMPARE(auth.user()->username(), QStringLiteral("ozzy"));

    // Sunday is 7 here and 6 on the wire; the answer comes back as 7.
    ProfileChanges sunday;
    sunday.weekStartsOn = 7;
    test::waitFor(auth.updateProfile(sunday));
    QCOMPARE(auth.user()->weekStartsOn(), 7);
    // Asks the service again instead of reading the provider's user, so it proves the week start
    // was stored and converted back, 6 to 7.
    QCOMPARE(test::waitFor(AuthService(&api).me()).weekStartsOn(), 7);
}

// Runs the tests with a core application and no GUI, which is enough for the event loop that
// networking needs. The moc output is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_GUILESS_MAIN(TestAuth)
#include "tst_auth.moc"
