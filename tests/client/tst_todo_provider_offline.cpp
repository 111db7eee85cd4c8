// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task store over a local copy: a start shows the stored list before any answer, changes show
// at once and wait while there is no server, and reach it once it is back; reminders follow the
// local copy; refusals and conflicts reach the rows.
#include "platform/in_memory_key_value_store.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "services/desktop/settings_service.h"
#include "services/net/auth_service.h"
#include "services/sync/sync_engine.h"
#include "tst_store_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString password = QStringLiteral("correct horse battery 7");

// The app of one device: its session, local store, sync engine and task store.
struct App {
    // Signs in, or (an app started again) goes on with the session of `signedIn`.
    App(const QString& apiUrl, const QString& storePath, const ApiClient* signedIn = nullptr)
        : api(QUrl(apiUrl), &tokens)
        , settings(&keyValues)
        , groups(&tasks, &settings) {
        if (signedIn)
            resultOf(api.saveTokens(*signedIn->access(), signedIn->refresh()));
        else
            resultOf(AuthService(&api).login(QStringLiteral("alice@example.com"), password));
        tasks.setHandOver([this](const QList<Todo>& todos) { handedOver = titles(todos); });
        store = std::make_unique<LocalStore>(storePath);
        engine = std::make_unique<SyncEngine>(&api, store.get());
        tasks.attachSync(engine.get());
        groups.attachSync(engine.get());
    }

    void load() { resultOf(tasks.load()); }
    QStringList shown() const { return titles(tasks.todos()); }
    int idOf(const QString& title) const {
        for (const Todo& todo : tasks.allTodos()) {
            if (todo.title() == title)
                return todo.id();
        }
        return 0;
    }
    Todo task(const QString& title) const { return *findTodo(tasks.allTodos(), idOf(title)); }

    InMemorySecureStorage tokens;
    ApiClient api;
    InMemoryKeyValueStore keyValues;
    SettingsService settings;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<SyncEngine> engine;
    TodoProvider tasks;
    GroupStore groups;
    QStringList handedOver;
};

// Alice's account with "Buy milk" and the group "Home" with its sub-group "Garden" and a task in
// each; her laptop has synced once.
struct Account {
    TestServer server;
    QTemporaryDir folder;
    // Where the server is found, also while it is down.
    QString apiUrl = server.apiUrl();
    SignedInClient owner{server, QStringLiteral("alice")};
    TodoService service{&owner.api};
    int home = 0;
    int garden = 0;

    Account() {
        home =
            resultOf(service.createCategory(QStringLiteral("Home"), QStringLiteral("#10b981"), std::nullopt))
                .id();
        garden =
            resultOf(service.createCategory(QStringLiteral("Garden"), QStringLiteral("#f59e0b"), home)).id();
        add(QStringLiteral("Buy milk"), std::nullopt);
        add(QStringLiteral("Fix the door"), home);
        add(QStringLiteral("Mow the lawn"), garden);
    }
    void add(const QString& title, std::optional<int> group) {
        NewTodo todo;
        todo.title = title;
        todo.categoryId = group;
        resultOf(service.createTodo(todo));
    }
    std::unique_ptr<App> app(const QString& name = QStringLiteral("laptop"),
                             const ApiClient* signedIn = nullptr) {
        return std::make_unique<App>(apiUrl, folder.filePath(name + QStringLiteral(".sqlite3")), signedIn);
    }
    QStringList serverTitles() {
        QStringList found;
        for (const Todo& todo : resultOf(service.fetchTodos()))
            found.append(todo.title());
        found.sort();
        return found;
    }
};

} // namespace

class TodoProviderOfflineTest : public QObject {
    Q_OBJECT

private slots:
    // The app opens on the train: the stored tasks are there before any answer; a new task, a
    // tick and a delete show at once and wait; back online, they reach the server.
    void workOfflineThenCatchUp() {
        Account account;
        auto first = account.app();
        first->load();
        QCOMPARE(first->shown().size(), 3);
        const quint16 port = account.server.port();
        account.server.kill();

        auto app = account.app(QStringLiteral("laptop"), &first->api);
        first.reset();
        QCOMPARE(app->shown().size(), 3); // before any load: straight from the store
        app->load();
        QVERIFY(app->tasks.offline());
        QCOMPARE(app->shown().size(), 3);

        NewTodo pack;
        pack.title = QStringLiteral("Pack the bag");
        pack.categoryId = account.home;
        resultOf(app->tasks.addTodo(pack));
        QVERIFY(app->shown().contains(QStringLiteral("Pack the bag")));
        QCOMPARE(app->task(QStringLiteral("Pack the bag")).categoryName(),
                 std::optional<QString>(QStringLiteral("Home")));
        resultOf(app->tasks.toggle(app->task(QStringLiteral("Buy milk"))));
        QVERIFY(app->task(QStringLiteral("Buy milk")).completed());
        resultOf(app->tasks.deleteTodo(app->idOf(QStringLiteral("Fix the door"))));
        QVERIFY(!app->shown().contains(QStringLiteral("Fix the door")));
        QCOMPARE(app->tasks.waitingChanges(), 3);
        // Reminders and the widget follow the local copy.
        QVERIFY(app->handedOver.contains(QStringLiteral("Pack the bag")));
        QVERIFY(!app->handedOver.contains(QStringLiteral("Fix the door")));

        QVERIFY(account.server.startOnPort(port));
        app->load();
        QVERIFY(!app->tasks.offline());
        QCOMPARE(app->tasks.waitingChanges(), 0);
        QCOMPARE(account.serverTitles(), (QStringList{"Buy milk", "Mow the lawn", "Pack the bag"}));
        QVERIFY(app->task(QStringLiteral("Pack the bag")).id() > 0);
        QVERIFY(app->tasks.lastLoaded().isValid());
    }

    // A group's list holds its tasks and its sub-groups', in the service's order: open ones
    // first, then by due day; tasks made here after the service's.
    void groupListsAndOrder() {
        Account account;
        auto app = account.app();
        app->load();
        resultOf(app->tasks.setCategoryFilter(account.home));
        QCOMPARE(app->shown(), (QStringList{"Fix the door", "Mow the lawn"}));
        resultOf(app->tasks.setCategoryFilter(account.garden));
        QCOMPARE(app->shown(), QStringList{"Mow the lawn"});
        resultOf(app->tasks.setCategoryFilter(std::nullopt));

        TodoChanges due;
        due.dueDate = QDate(2026, 12, 20);
        resultOf(app->tasks.editTodo(app->idOf(QStringLiteral("Mow the lawn")), due));
        resultOf(app->tasks.toggle(app->task(QStringLiteral("Fix the door"))));
        NewTodo later;
        later.title = QStringLiteral("Call the plumber");
        resultOf(app->tasks.addTodo(later));
        QCOMPARE(app->shown(), (QStringList{"Mow the lawn", "Buy milk", "Call the plumber", "Fix the door"}));
        app->load();
        QCOMPARE(app->shown(), (QStringList{"Mow the lawn", "Buy milk", "Call the plumber", "Fix the door"}));
    }

    // A group deleted without network takes its sub-group and every task in either off the list
    // at once, as the service will; back online, the service has them in its trash.
    // A group counts its open tasks as the copy has them: what was added, ticked or moved here
    // counts at once, offline too, and the server agrees once it has the changes.
    void groupsCountTheirOpenTasksAsShown() {
        Account account;
        auto app = account.app();
        app->load();
        const auto openIn = [&](int group) { return app->groups.knownCategory(group)->todoCount(); };
        QCOMPARE(openIn(account.home), 1);
        QCOMPARE(openIn(account.garden), 1);

        const quint16 port = account.server.port();
        account.server.kill();
        NewTodo paint;
        paint.title = QStringLiteral("Paint the fence");
        paint.categoryId = account.garden;
        resultOf(app->tasks.addTodo(paint));
        QCOMPARE(openIn(account.garden), 2);
        resultOf(app->tasks.toggle(app->task(QStringLiteral("Fix the door"))));
        QCOMPARE(openIn(account.home), 0);
        TodoChanges move;
        move.categoryId = account.home;
        resultOf(app->tasks.editTodo(app->idOf(QStringLiteral("Mow the lawn")), move));
        QCOMPARE(openIn(account.home), 1);
        QCOMPARE(openIn(account.garden), 1);

        QVERIFY(account.server.startOnPort(port));
        app->load();
        QCOMPARE(app->tasks.waitingChanges(), 0);
        for (const Category& group : resultOf(account.service.fetchCategories()))
            QCOMPARE(openIn(group.id()), group.todoCount());
    }

    void deletedGroupTakesItsTasksAlong() {
        Account account;
        auto app = account.app();
        app->load();
        const quint16 port = account.server.port();
        account.server.kill();
        resultOf(app->groups.deleteCategory(account.home));
        QCOMPARE(app->shown(), QStringList{"Buy milk"});
        QVERIFY(app->groups.categories().isEmpty());
        QVERIFY(!app->handedOver.contains(QStringLiteral("Mow the lawn")));

        QVERIFY(account.server.startOnPort(port));
        app->load();
        QCOMPARE(app->tasks.waitingChanges(), 0);
        QCOMPARE(account.serverTitles(), QStringList{"Buy milk"});
        QCOMPARE(app->shown(), QStringList{"Buy milk"});
    }

    // A change the service refuses is marked on its row; Discard puts the task back as the
    // service has it.
    void refusalReachesTheRow() {
        Account account;
        auto app = account.app();
        app->load();
        const int milk = app->idOf(QStringLiteral("Buy milk"));
        TodoChanges bad;
        bad.priority = 9;
        resultOf(app->tasks.editTodo(milk, bad));
        app->load();
        QVERIFY(app->tasks.unsavedError(milk).startsWith(QStringLiteral("Couldn't save")));
        app->tasks.discardUnsaved(milk);
        QVERIFY(app->tasks.unsavedError(milk).isEmpty());
        QCOMPARE(app->task(QStringLiteral("Buy milk")).priority(), 2);
        QCOMPARE(app->tasks.waitingChanges(), 0);
    }

    // The same title changed on two devices: the later keeps the other's, is told, and can have
    // its own back.
    void conflictCanBeUndone() {
        Account account;
        auto laptop = account.app();
        auto phone = account.app(QStringLiteral("phone"));
        laptop->load();
        phone->load();
        const int milk = laptop->idOf(QStringLiteral("Buy milk"));
        TodoChanges oat;
        oat.title = QStringLiteral("Buy oat milk");
        resultOf(laptop->tasks.editTodo(milk, oat));
        laptop->load();
        TodoChanges soy;
        soy.title = QStringLiteral("Buy soy milk");
        resultOf(phone->tasks.editTodo(milk, soy));
        phone->load();
        QCOMPARE(phone->task(QStringLiteral("Buy oat milk")).id(), milk);
        QCOMPARE(phone->tasks.conflicts().size(), 1);
        phone->tasks.keepMine(QStringLiteral("todo"), milk);
        phone->load();
        QVERIFY(phone->tasks.conflicts().isEmpty());
        QCOMPARE(account.serverTitles(), (QStringList{"Buy soy milk", "Fix the door", "Mow the lawn"}));
    }

    // A task and a group made over the copy are taken back and made again like any change, and
    // so are those made offline, before the server has them.
    void whatWasMadeHereCanBeUndone() {
        Account account;
        auto app = account.app();
        app->load();
        ChangeHistory& history = *app->tasks.history();
        QSignalSpy reported(&history, &ChangeHistory::reported);
        NewTodo stamps;
        stamps.title = QStringLiteral("Buy stamps");
        resultOf(app->tasks.addTodo(stamps));
        app->load();
        QCOMPARE(history.undoText(), QStringLiteral("Undo: Add 'Buy stamps'"));
        QVERIFY(resultOf(history.undoNow()));
        QVERIFY(!account.serverTitles().contains(QStringLiteral("Buy stamps")));
        QVERIFY(!app->shown().contains(QStringLiteral("Buy stamps")));
        QVERIFY(resultOf(history.redoNow()));
        QVERIFY(account.serverTitles().contains(QStringLiteral("Buy stamps")));
        QVERIFY(app->shown().contains(QStringLiteral("Buy stamps")));

        // On the train: a group, and a task in it. Taking them back needs no server either: the
        // undo waits in the outbox like the change it takes back.
        const quint16 port = account.server.port();
        account.server.kill();
        resultOf(app->groups.addCategory(QStringLiteral("Shed"), QStringLiteral("#f59e0b"), std::nullopt));
        const int shed = app->groups.categories().last().id();
        QVERIFY(shed < 0);
        NewTodo oil;
        oil.title = QStringLiteral("Oil the hinges");
        oil.categoryId = shed;
        resultOf(app->tasks.addTodo(oil));
        QCOMPARE(history.undoText(), QStringLiteral("Undo: Add 'Oil the hinges'"));
        QVERIFY(resultOf(history.undoNow()));
        QVERIFY(!app->shown().contains(QStringLiteral("Oil the hinges")));
        QCOMPARE(history.undoText(), QStringLiteral("Undo: Add group 'Shed'"));
        QVERIFY(resultOf(history.undoNow()));
        QCOMPARE(app->groups.categories().size(), 2);
        QVERIFY(app->tasks.waitingChanges() > 0);

        QVERIFY(account.server.startOnPort(port));
        app->load();
        QCOMPARE(app->tasks.waitingChanges(), 0);
        QCOMPARE(account.serverTitles(),
                 (QStringList{"Buy milk", "Buy stamps", "Fix the door", "Mow the lawn"}));
        QVERIFY(!app->shown().contains(QStringLiteral("Oil the hinges")));
        const QList<Category> groups = resultOf(account.service.fetchCategories());
        QVERIFY(std::none_of(groups.cbegin(), groups.cend(),
                             [](const Category& group) { return group.name() == QStringLiteral("Shed"); }));
        QCOMPARE(app->groups.categories().size(), 2);

        // Made again, the group first: the task goes back into it.
        QVERIFY(resultOf(history.redoNow()));
        QVERIFY(resultOf(history.redoNow()));
        QVERIFY(account.serverTitles().contains(QStringLiteral("Oil the hinges")));
        QCOMPARE(app->task(QStringLiteral("Oil the hinges")).category(),
                 app->groups.categories().last().id());
        QCOMPARE(app->groups.categories().last().name(), QStringLiteral("Shed"));
    }
};

QTEST_GUILESS_MAIN(TodoProviderOfflineTest)
#include "tst_todo_provider_offline.moc"
