// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/in_memory_key_value_store.h"
#include "providers/todo_provider.h"
#include "services/desktop/settings_service.h"
#include "services/net/api_client.h"
#include "services/net/api_exception.h"
#include "services/net/share_service.h"
#include "services/net/todo_service.h"
#include "services/sync/local_store.h"
#include "services/sync/sync_engine.h"
#include "tst_todo_service_fixture.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// Polls that cost nothing when nothing changed: the client remembers the last tagged answer per
// address, asks with If-None-Match, and a 304 is the same answer again. A stale answer must never
// hide a change.
namespace {

// One finished request as the tests judge it. A non-empty ifNoneMatch means the client asked
// conditionally, and status tells a full answer (200) from "not modified" (304), a difference that
// the values returned by ApiClient do not show.
struct Exchange {
    QString path;
    QByteArray ifNoneMatch;
    int status;
};

// Records what really crossed the network behind ApiClient's results. Requests that finished
// before it was built are missing from the list, so the tests create it after their setup and can
// then count on fixed positions. The connection keeps the address of this object, so it has to
// stay in place while requests run.
class Wire {
public:
    explicit Wire(ApiClient& api) {
        // Finds the manager through the QObject tree, so it must already exist as a descendant of
        // the ApiClient when a Wire is built.
        auto* network = api.findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, network, [this](QNetworkReply* reply) {
            // rawHeader gives an empty array for a header that was not set, which is how an
            // unconditional request is recognised. The status is 0 when no HTTP answer arrived.
            exchanges.append({reply->request().url().path(), reply->request().rawHeader("If-None-Match"),
                              reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()});
        });
    }
    QList<Exchange> exchanges;
};

NewTodo task(const QString& title) {
    NewTodo todo;
    todo.title = title;
    return todo;
}

// Every row signal of a model.
struct ModelSignals {
    // The spies count from this point on, so build it after the first load if the initial filling
    // of the model should not count.
    explicit ModelSignals(QAbstractItemModel* model)
        : reset(model, &QAbstractItemModel::modelReset)
        , inserted(model, &QAbstractItemModel::rowsInserted)
        , removed(model, &QAbstractItemModel::rowsRemoved)
        , moved(model, &QAbstractItemModel::rowsMoved)
        , changed(model, &QAbstractItemModel::dataChanged) {}
    // Counts signals, not rows: three rows inserted in one step add 1. Zero means that none of the
    // five kinds was emitted.
    qsizetype count() const {
        return reset.size() + inserted.size() + removed.size() + moved.size() + changed.size();
    }
    QSignalSpy reset, inserted, removed, moved, changed;
};

} // namespace

// The tests share one server but sign in under different names, so the exact counts they expect,
// such as two tasks for ann and one category for ben, do not depend on what another test stored.
class TestConditionalRequests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aSecondGetIsAnsweredNotModifiedWithTheSameValue();
    void freshTellsANewAnswerFromTheOneHeld();
    void aPollThatChangesNothingMovesNoRow();
    void aLocalChangeTheServiceRefusedIsReadAgain();
    void anotherAccountNeverSeesTheRememberedAnswers();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestConditionalRequests::initTestCase() {
    m_server = std::make_unique<TestServer>();
    // A failure here keeps QtTest from running the test functions, which would all dereference a
    // server that is not there.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestConditionalRequests::aSecondGetIsAnsweredNotModifiedWithTheSameValue() {
    SignedInClient client(*m_server, QStringLiteral("ann"));
    resultOf(TodoService(&client.api).createTodo(task(QStringLiteral("Milk"))));
    // Built after "Milk" is created, so exchanges[0] is the first GET and not the request that
    // created the task.
    Wire wire(client.api);

    const QJsonValue first = resultOf(client.api.get(QStringLiteral("/todos/")));
    const QJsonValue second = resultOf(client.api.get(QStringLiteral("/todos/")));
    // A 304 carries no body, so this equality can hold only if the client hands out the value it
    // remembered from the first answer.
    QCOMPARE(second, first);
    QCOMPARE(wire.exchanges.size(), 2);
    QVERIFY(wire.exchanges[0].ifNoneMatch.isEmpty());
    QCOMPARE(wire.exchanges[0].status, 200);
    QVERIFY(!wire.exchanges[1].ifNoneMatch.isEmpty());
    QCOMPARE(wire.exchanges[1].status, 304);

    // A change brings a full answer with the change in it.
    resultOf(TodoService(&client.api).createTodo(task(QStringLiteral("Bread"))));
    const QJsonValue third = resultOf(client.api.get(QStringLiteral("/todos/")));
    QCOMPARE(third.toArray().size(), 2);
    // The request that created "Bread" is recorded as well, so the GET is found with last() and
    // not at index 2.
    QCOMPARE(wire.exchanges.last().status, 200);
}

void TestConditionalRequests::freshTellsANewAnswerFromTheOneHeld() {
    SignedInClient client(*m_server, QStringLiteral("ben"));
    const QString path = QStringLiteral("/categories/");
    // An empty tag says that the caller holds nothing yet. The result pairs an optional value with
    // the tag to pass next time.
    const ApiClient::Fresh first = resultOf(client.api.getFresh(path, QByteArray()));
    QVERIFY(first.value && first.value->isArray());
    QVERIFY(!first.tag.isEmpty());

    const ApiClient::Fresh same = resultOf(client.api.getFresh(path, first.tag));
    // The tag passed in is the current one, so value stays unset and the caller keeps what it has.
    QVERIFY2(!same.value, "an unchanged answer is not read again");
    QCOMPARE(same.tag, first.tag);

    // A caller that holds nothing yet gets the remembered answer in full, even on a 304.
    const ApiClient::Fresh forNewcomer = resultOf(client.api.getFresh(path, QByteArray()));
    QVERIFY(forNewcomer.value);
    QCOMPARE(*forNewcomer.value, *first.value);

    resultOf(TodoService(&client.api)
                 .createCategory(QStringLiteral("Home"), QStringLiteral("#10b981"), std::nullopt));
    // The tag passed is still the first one. The answer is judged against what this caller holds,
    // so the new category must come back as a value with a different tag.
    const ApiClient::Fresh changed = resultOf(client.api.getFresh(path, first.tag));
    QVERIFY(changed.value);
    QCOMPARE(changed.value->toArray().size(), 1);
    QVERIFY(changed.tag != first.tag);
}

void TestConditionalRequests::aPollThatChangesNothingMovesNoRow() {
    SignedInClient client(*m_server, QStringLiteral("cat"));
    for (const char* title : {"One", "Two", "Three"})
        resultOf(TodoService(&client.api).createTodo(task(QString::fromLatin1(title))));
    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    LocalStore copy(QString::fromLatin1(LocalStore::inMemory));
    SyncEngine engine(&client.api, &copy);
    TodoProvider store;
    // The store uses the engine, which uses the copy and the client. They are declared in that
    // order so that they are destroyed in reverse and no pointer outlives its target.
    store.attachSync(&engine);
    // Checks the model's consistency on every signal it emits and reports a violation as a failure
    // of this test.
    QAbstractItemModelTester tester(store.visibleTodosModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    resultOf(store.load());
    QCOMPARE(store.todos().size(), 3);
    const QList<Todo> before = store.todos();

    // A poll is one question to the change feed, and an answer with nothing in it moves nothing.
    Wire wire(client.api);
    ModelSignals rows(store.visibleTodosModel());
    resultOf(store.load());
    resultOf(store.load());
    QCOMPARE(rows.count(), 0);
    QCOMPARE(store.todos(), before);
    QCOMPARE(store.error(), QString());
    // Two loads, two requests: a poll that also fetched the task list would push this above 2.
    QCOMPARE(wire.exchanges.size(), 2);
    for (const Exchange& exchange : std::as_const(wire.exchanges)) {
        QCOMPARE(exchange.path, QStringLiteral("/api/changes/"));
        QCOMPARE(exchange.status, 200);
    }

    // The service changes: the next poll shows it.
    resultOf(TodoService(&client.api).createTodo(task(QStringLiteral("Four"))));
    resultOf(store.load());
    QCOMPARE(store.todos().size(), 4);
    // The one new task must arrive as one insertion. Only insertions are pinned here, not the
    // total of all row signals.
    QCOMPARE(rows.inserted.size(), 1);
}

void TestConditionalRequests::aLocalChangeTheServiceRefusedIsReadAgain() {
    // A task shared with the user to view only: the store takes the row away at once, the service
    // refuses and the row comes back, with the service's reason, and the next poll keeps it.
    SignedInClient owner(*m_server, QStringLiteral("dan"));
    SignedInClient viewer(*m_server, QStringLiteral("eva"));
    const Todo shared = resultOf(TodoService(&owner.api).createTodo(task(QStringLiteral("Shared"))));
    const Share share = resultOf(ShareService(&owner.api)
                                     .invite(QStringLiteral("eva@example.com"), QStringLiteral("read"),
                                             ShareTarget::task(shared.id())));
    resultOf(ShareService(&viewer.api).acceptInvitation(share.id()));

    InMemoryKeyValueStore preferences;
    SettingsService settings(&preferences);
    LocalStore copy(QString::fromLatin1(LocalStore::inMemory));
    SyncEngine engine(&viewer.api, &copy);
    TodoProvider store;
    store.attachSync(&engine);
    resultOf(store.load());
    QCOMPARE(store.todos().size(), 1);
    // Has to listen before the deletion, or a refusal could be missed.
    QSignalSpy refused(&store, &TodoProvider::changeRefused);
    resultOf(store.deleteTodo(shared.id()));
    QCOMPARE(store.todos().size(), 0);
    // The deletion itself succeeded locally. The refusal surfaces with this load: afterwards the
    // signal has fired once and the row is back.
    resultOf(store.load());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().first().toString(),
             QStringLiteral("'\u2068Shared\u2069' was not deleted: You can only view this task."));
    QCOMPARE(store.todos().size(), 1);

    resultOf(store.load());
    QCOMPARE(store.todos().size(), 1);
    QCOMPARE(store.visibleTodosModel()->rowCount(), 1);
}

void TestConditionalRequests::anotherAccountNeverSeesTheRememberedAnswers() {
    SignedInClient client(*m_server, QStringLiteral("fay"));
    resultOf(TodoService(&client.api).createTodo(task(QStringLiteral("Private"))));
    QCOMPARE(resultOf(client.api.get(QStringLiteral("/todos/"))).toArray().size(), 1);

    // Signed out, then in as someone else on the same client.
    resultOf(client.api.clearTokens());
    SignedInClient other(*m_server, QStringLiteral("gil"));
    // Moves gil's tokens into the client fay used. It has to be the same ApiClient object, since a
    // new one would have nothing remembered to leak.
    resultOf(client.api.saveTokens(*other.api.access(), other.api.refresh()));
    Wire wire(client.api);
    QCOMPARE(resultOf(client.api.get(QStringLiteral("/todos/"))).toArray().size(), 0);
    QCOMPARE(wire.exchanges.size(), 1);
    // The empty list alone would not show that fay's tag was kept back. This checks that it was
    // not sent with gil's request.
    QVERIFY(wire.exchanges[0].ifNoneMatch.isEmpty());
}

QTEST_GUILESS_MAIN(TestConditionalRequests)
#include "tst_conditional_requests.moc"
