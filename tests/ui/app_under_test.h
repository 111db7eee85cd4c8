// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "brenu_app.h"
#include "platform/in_memory_key_value_store.h"
#include "platform/in_memory_secure_storage.h"
#include "providers/todo_provider.h"
#include "screens/tasks/todo_list_controller.h"
#include "services/desktop/settings_service.h"
#include "services/net/api_client.h"
#include "services/sync/sync_engine.h"

#include <QAccessible>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

// One start of the real app against a test server: real stores, real QML, offscreen. The keychain
// is passed in so that two starts in a row can share it, as two runs of the app share the keychain;
// preferences can be handed over from an earlier start, as the settings file would be.
class AppUnderTest {
public:
    // `deadlineMs`: how long a request may go unanswered (the app's own 15 s when 0).
    AppUnderTest(const QString& apiUrl, SecureStorage* keychain, QSize size = QSize(1100, 720),
                 const QHash<QString, QVariant>& savedPreferences = {}, int deadlineMs = 0)
        : settings(&preferences)
        , api(QUrl(apiUrl), keychain) {
        if (deadlineMs > 0)
            api.setDeadline(deadlineMs);
        for (auto it = savedPreferences.begin(); it != savedPreferences.end(); ++it)
            preferences.setValue(it.key(), it.value());
        auto* network = api.findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, network,
                         [this](QNetworkReply* reply) { sentPaths.append(reply->request().url().path()); });
        // As the app does: the keychain answers while the modules load.
        api.beginLoadingTokens();
        root = std::make_unique<BrenuApp>(&api, &settings);
        engine = std::make_unique<QQmlApplicationEngine>();
        const std::unique_ptr<QQmlComponent> loading = beginLoadingWindow(engine.get());
        root->start();
        engine->load(mainWindowUrl());
        if (!engine->rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        if (window)
            window->resize(size);
    }

    ~AppUnderTest() {
        engine.reset();
        root.reset();
    }

    // The visible item with this objectName, or null. The search follows the visual tree from the
    // window's root, which holds the content and the overlay where menus, sheets and dialogs open;
    // list delegates and popups are not QObject children of the items they are shown in.
    QQuickItem* find(const QString& objectName) const {
        return findWhere([&](QQuickItem* item) { return item->objectName() == objectName; });
    }

    static QQuickItem* findIn(QQuickItem* item, const QString& objectName) {
        return findIn(item, [&](QQuickItem* candidate) { return candidate->objectName() == objectName; });
    }

    // The visible item a screen reader announces as `name`, or null: how a check finds a control
    // the way assistive technology does.
    QQuickItem* findByAccessibleName(const QString& name) const {
        return findWhere([&](QQuickItem* item) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
            return face && face->text(QAccessible::Name) == name;
        });
    }

    // Presses `item` the way a screen reader does: through its accessibility Press action, which is
    // what the desktop's accessibility bus calls. False when the item offers no Press action.
    static bool pressByScreenReader(QQuickItem* item) {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        return true;
    }

    // The first visible item, in the visual tree from the window's root, that `matches`.
    QQuickItem* findWhere(const std::function<bool(QQuickItem*)>& matches) const {
        if (!window)
            return nullptr;
        QQuickItem* top =
            window->contentItem()->parentItem() ? window->contentItem()->parentItem() : window->contentItem();
        return findIn(top, matches);
    }

    static QQuickItem* findIn(QQuickItem* item, const std::function<bool(QQuickItem*)>& matches) {
        if (!item->isVisible())
            return nullptr;
        if (matches(item))
            return item;
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children) {
            if (QQuickItem* found = findIn(child, matches))
                return found;
        }
        return nullptr;
    }

    // A popup (drawer, menu, dialog) by objectName, open or not. Popups are objects, not items.
    QObject* popup(const QString& objectName) const {
        return window ? window->findChild<QObject*>(objectName) : nullptr;
    }

    TodoListController* controller() const {
        QQuickItem* screen = find(QStringLiteral("todoListScreen"));
        return screen ? screen->findChild<TodoListController*>(QStringLiteral("todoListController"))
                      : nullptr;
    }

    // A click in the middle of the item; an item that is not on screen fails the test, not the run.
    void click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) const {
        QVERIFY2(item, "clicked an item that is not on screen");
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, button, Qt::NoModifier, centre.toPoint());
    }

    // Gives the field the keyboard and types, as a user would.
    void type(QQuickItem* field, const QString& text) const {
        QVERIFY2(field, "typed into a field that is not on screen");
        field->forceActiveFocus();
        // Qt 6.4 has keyClicks only for widgets; a window takes one key at a time.
        for (const QChar character : text)
            QTest::keyClick(window, character.toLatin1());
    }

    // Types into whatever has the keyboard, one key at a time, as a user does.
    void typeKeys(const QString& text) const {
        for (const QChar character : text)
            QTest::keyClick(window, character.toLatin1());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(window, key, modifiers);
    }

    // With BRENU_SCREENSHOTS set to a folder, saves what the window shows there as NAME.png, to be
    // looked at by eye; does nothing otherwise.
    void screenshot(const QString& name) const {
        const QString folder = qEnvironmentVariable("BRENU_SCREENSHOTS");
        if (folder.isEmpty() || !window)
            return;
        QTest::qWait(400); // let a theme switch and the last toast settle
        window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    int sent(const QString& pathSuffix) const {
        return int(std::count_if(sentPaths.begin(), sentPaths.end(),
                                 [&](const QString& path) { return path.endsWith(pathSuffix); }));
    }

    // Changes show before the server has them: waits until every change made here was taken.
    void waitUntilSent() const {
        QTRY_COMPARE_WITH_TIMEOUT(root->todoProvider()->waitingChanges(), 0, 10000);
        QTRY_VERIFY(!root->syncEngine() || !root->syncEngine()->syncing());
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
