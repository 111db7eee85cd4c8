// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/in_memory_secure_storage.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/share_service.h"
#include "services/net/todo_service.h"
#include "tst_todo_service_fixture.h"

#include "session_entries.h"
#include "wait_for.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Access tokens that live one second against a server that rotates refresh tokens: every renewal
// spends the refresh token it sends, so two renewals racing with the same token would end with the
// second refused and the user signed out.
namespace {

int renewals(const QList<QString>& paths) {
    return int(std::count_if(paths.begin(), paths.end(),
                             [](const QString& path) { return path.endsWith("/auth/token/refresh/"); }));
}

// Every path the client put on the wire, renewals included.
class Wire {
public:
    explicit Wire(ApiClient& api) {
        auto* network = api.findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, network,
                         [this](QNetworkReply* reply) { paths.append(reply->request().url().path()); });
    }
    QList<QString> paths;
};

// True once the service refuses `access`: asked through a client that holds no refresh token, so
// the question itself renews nothing.
bool hasExpired(const TestServer& server, const QString& access) {
    InMemorySecureStorage accessOnly;
    test::plantSession(accessOnly, QUrl(server.apiUrl()), 1, access, std::nullopt);
    ApiClient probe(QUrl(server.apiUrl()), &accessOnly);
    test::waitFor(probe.loadTokens());
    try {
        test::waitFor(probe.get(QStringLiteral("/auth/me/")));
        return false;
    } catch (const ApiException&) {
        return true;
    }
}

} // namespace

class TestTokenRenewal : public QObject {
    Q_OBJECT

private slots:
    void concurrentRequestsShareOneRenewalAcrossExpiries();
    void aRefreshTokenSpentByAnotherProcessIsNeverSent();
    void refusalOfTheCurrentRefreshTokenSignsOutOnce();
    void twoProcessesRenewingAtOnceSpendOneRefreshToken();
};

void TestTokenRenewal::concurrentRequestsShareOneRenewalAcrossExpiries() {
    TestServer server({"--access-ttl", "1"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    SignedInClient client(server, QStringLiteral("ada"));
    TodoService service(&client.api);
    NewTodo draft;
    draft.title = QStringLiteral("Water the plants");
    resultOf(service.createTodo(draft));
    Wire wire(client.api);

    for (int expiry = 1; expiry <= 3; ++expiry) {
        const QString oldAccess = *client.api.access();
        const QString oldRefresh = *client.api.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(hasExpired(server, oldAccess), 10000);
        wire.paths.clear();

        // Tasks, groups, invitations and events asked for at once: four requests that all meet
        // the expired token.
        const QDateTime today = QDateTime(QDate::currentDate(), QTime(0, 0));
        QCoro::Task<QList<Todo>> todos = service.fetchTodos();
        QCoro::Task<QList<Category>> groups = service.fetchCategories();
        QCoro::Task<QList<Invitation>> invitations = ShareService(&client.api).fetchInvitations();
        QCoro::Task<QList<CalendarEvent>> events = service.fetchEvents(today, today.addDays(7));
        QCOMPARE(resultOf(std::move(todos)).size(), 1);
        QVERIFY(resultOf(std::move(groups)).isEmpty());
        QVERIFY(resultOf(std::move(invitations)).isEmpty());
        QVERIFY(resultOf(std::move(events)).isEmpty());

        QCOMPARE(renewals(wire.paths), 1);
        QVERIFY(client.api.access() && client.api.refresh());
        QVERIFY(*client.api.access() != oldAccess);
        QVERIFY(*client.api.refresh() != oldRefresh);
        const test::SessionEntries kept =
            test::sessionEntries(client.api.apiUrl(), *client.api.sessionAccount());
        QCOMPARE(client.storage.value(kept.access), client.api.access());
        QCOMPARE(client.storage.value(kept.refresh), client.api.refresh());
        // Each of the four was repeated once with the new token, and only once.
        QCOMPARE(wire.paths.size(), 1 + 2 * 4);
    }
}

void TestTokenRenewal::aRefreshTokenSpentByAnotherProcessIsNeverSent() {
    // The app and the background agent share the keychain. The agent renews first and so spends the
    // refresh token the app still holds. The service treats a spent token coming back as stolen and
    // ends the whole sign-in, so the app must take the successor from the keychain, under the shared
    // renewal lock, without sending the spent one.
    TestServer server({"--access-ttl", "1"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QTemporaryDir runtime;
    const QString lock = runtime.filePath(QStringLiteral("renewal.lock"));
    SignedInClient app(server, QStringLiteral("bea"));
    ApiClient agent(QUrl(server.apiUrl()), &app.storage);
    test::waitFor(agent.loadTokens());
    app.api.setRenewalLockPath(lock);
    agent.setRenewalLockPath(lock);
    const QString appRefresh = *app.api.refresh();

    QTRY_VERIFY_WITH_TIMEOUT(hasExpired(server, *app.api.access()), 10000);
    test::waitFor(agent.get(QStringLiteral("/auth/me/")));
    QVERIFY(*agent.refresh() != appRefresh);
    QCOMPARE(app.api.refresh(), std::optional<QString>(appRefresh));

    Wire wire(app.api);
    QSignalSpy refused(&app.api, &ApiClient::sessionRefused);
    const QJsonValue me = test::waitFor(app.api.get(QStringLiteral("/auth/me/")));
    QCOMPARE(me[QLatin1String("username")].toString(), QStringLiteral("bea"));
    QCOMPARE(renewals(wire.paths), 0);
    QCOMPARE(refused.size(), 0);
    QCOMPARE(app.api.refresh(), agent.refresh());
    // The agent's session is whole too.
    QCOMPARE(test::waitFor(agent.get(QStringLiteral("/auth/me/")))[QLatin1String("username")].toString(),
             QStringLiteral("bea"));
}

void TestTokenRenewal::refusalOfTheCurrentRefreshTokenSignsOutOnce() {
    // A refresh token the service no longer knows: every request waiting on the one renewal fails
    // with the session sentence, the tokens are cleared once, and nothing renews again.
    TestServer server({"--access-ttl", "1"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    SignedInClient client(server, QStringLiteral("cal"));
    test::waitFor(client.api.saveTokens(*client.api.access(), QStringLiteral("revoked")));
    QTRY_VERIFY_WITH_TIMEOUT(hasExpired(server, *client.api.access()), 10000);
    Wire wire(client.api);
    QSignalSpy finished(&client.api, &ApiClient::renewalFinished);

    std::vector<QCoro::Task<QJsonValue>> requests;
    for (const char* path : {"/todos/", "/categories/", "/invitations/"})
        requests.push_back(client.api.get(QString::fromLatin1(path)));
    for (auto& request : requests) {
        QVERIFY_THROWS_EXCEPTION(ApiException, test::waitFor(std::move(request)));
    }
    QCOMPARE(renewals(wire.paths), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(!client.api.access() && !client.api.refresh());
    QVERIFY(!test::holdsAnyToken(client.storage));
    QCOMPARE(wire.paths.size(), 4);
}

void TestTokenRenewal::twoProcessesRenewingAtOnceSpendOneRefreshToken() {
    // The app and the agent find their access token expired at the same moment. Each takes the
    // shared renewal lock first: the one that waits finds the successor in the keychain and uses
    // it, instead of presenting the token the other has just spent.
    TestServer server({"--access-ttl", "1"});
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    QTemporaryDir runtime;
    const QString lock = runtime.filePath(QStringLiteral("renewal.lock"));
    SignedInClient app(server, QStringLiteral("dee"));
    ApiClient agent(QUrl(server.apiUrl()), &app.storage);
    test::waitFor(agent.loadTokens());
    app.api.setRenewalLockPath(lock);
    agent.setRenewalLockPath(lock);
    QSignalSpy appRefused(&app.api, &ApiClient::sessionRefused);
    QSignalSpy agentRefused(&agent, &ApiClient::sessionRefused);
    Wire appWire(app.api);
    Wire agentWire(agent);

    QTRY_VERIFY_WITH_TIMEOUT(hasExpired(server, *app.api.access()), 10000);
    const QString path = QStringLiteral("/auth/me/");
    QCoro::Task<QJsonValue> fromTheApp = app.api.get(path);
    QCoro::Task<QJsonValue> fromTheAgent = agent.get(path);
    QCOMPARE(test::waitFor(std::move(fromTheApp))[QLatin1String("username")].toString(),
             QStringLiteral("dee"));
    QCOMPARE(test::waitFor(std::move(fromTheAgent))[QLatin1String("username")].toString(),
             QStringLiteral("dee"));

    QCOMPARE(renewals(appWire.paths) + renewals(agentWire.paths), 1);
    QCOMPARE(appRefused.size() + agentRefused.size(), 0);
    QCOMPARE(app.api.refresh(), agent.refresh());
    QCOMPARE(app.storage.value(test::sessionEntries(app.api.apiUrl(), *app.api.sessionAccount()).refresh),
             agent.refresh());
}

QTEST_GUILESS_MAIN(TestTokenRenewal)
#include "tst_token_renewal.moc"
