#pragma once

#include "../client/tst_todo_service_fixture.h"
#include "brenu_app.h"
#include "platform/in_memory_key_value_store.h"
#include "platform/in_memory_secure_storage.h"
#include "providers/todo_list_model.h"
#include "services/api_client.h"
#include "services/api_exception.h"
#include "services/settings_service.h"
#include "services/share_service.h"
#include "services/todo_service.h"
#include "test_server.h"
#include "screens/todo_list_screen.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// The real app started on an account whose tokens are already in the keychain, so it opens on
// the task list. Preferences can be handed over from an earlier start, as the settings file would.
class ListApp {
public:
    ListApp(const QString& apiUrl, InMemorySecureStorage* keychain, QSize size = QSize(1100, 720),
            const QHash<QString, QVariant>& savedPreferences = {})
        : settings(&preferences)
        , api(QUrl(apiUrl), keychain) {
        for (auto it = savedPreferences.begin(); it != savedPreferences.end(); ++it)
            preferences.setValue(it.key(), it.value());
        auto* network = api.findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, network,
                         [this](QNetworkReply* reply) { sentPaths.append(reply->request().url().path()); });
        root = std::make_unique<BrenuApp>(&api, &settings);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brenu/Main.qml")));
        if (!engine->rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        if (window)
            window->resize(size);
    }

    ~ListApp() {
        engine.reset();
        root.reset();
    }

    // The visible item with this objectName, or null. The search follows the visual tree, because
    // list delegates and popups are not QObject children of the items they are shown in.
    QQuickItem* find(const QString& objectName) const {
        return window ? findIn(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                                   : window->contentItem(),
                               objectName)
                      : nullptr;
    }

    TodoListController* controller() const {
        QQuickItem* screen = find(QStringLiteral("todoListScreen"));
        return screen ? screen->findChild<TodoListController*>(QStringLiteral("todoListController"))
                      : nullptr;
    }

    static QQuickItem* findIn(QQuickItem* item, const QString& objectName) {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == objectName)
            return item;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* found = findIn(child, objectName))
                return found;
        }
        return nullptr;
    }

    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, button, Qt::NoModifier, centre.toPoint());
    }

    void type(QQuickItem* field, const QString& text) const {
        field->forceActiveFocus();
        for (const QChar character : text)
            QTest::keyClick(window, character.toLatin1());
    }

    void press(Qt::Key key) const { QTest::keyClick(window, key); }

    int sent(const QString& pathSuffix) const {
        return int(std::count_if(sentPaths.begin(), sentPaths.end(),
                                 [&](const QString& path) { return path.endsWith(pathSuffix); }));
    }

    InMemoryKeyValueStore preferences;
    SettingsService settings;
    ApiClient api;
    std::unique_ptr<BrenuApp> root;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QStringList sentPaths;
};

inline QString textOf(QQuickItem* item) {
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

inline QQuickItem* childNamed(QQuickItem* parent, const QString& name) {
    return parent ? parent->findChild<QQuickItem*>(name) : nullptr;
}

inline QString tileName(int todoId) {
    return QStringLiteral("todoTile_%1").arg(todoId);
}

inline NewTodo newTask(const QString& title, std::optional<QDate> due = std::nullopt,
                       std::optional<int> group = std::nullopt) {
    NewTodo todo;
    todo.title = title;
    todo.dueDate = due;
    todo.categoryId = group;
    return todo;
}

// The service's current version of one task; a default task when it is gone.
inline Todo serverCopy(TodoService& service, int id) {
    for (const Todo& todo : resultOf(service.fetchTodos())) {
        if (todo.id() == id)
            return todo;
    }
    return Todo();
}

// Shares a group or task from `owner` with `addressee`, and accepts it on the addressee's side.
inline void shareAccepted(ApiClient& owner, ApiClient& addressee, const QString& email, const QString& access,
                          ShareTarget target) {
    const Share share = resultOf(ShareService(&owner).invite(email, access, target));
    resultOf(ShareService(&addressee).acceptInvitation(share.id()));
}
