#pragma once

#include "brenu_app.h"
#include "platform/in_memory_key_value_store.h"
#include "platform/in_memory_secure_storage.h"
#include "services/api_client.h"
#include "services/settings_service.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

// One start of the real app against a test server: real stores, real QML, offscreen. The keychain
// is passed in so that two starts in a row can share it, as two runs of the app share the keychain.
class AppUnderTest {
public:
    AppUnderTest(const QString& apiUrl, InMemorySecureStorage* keychain)
        : settings(&preferences)
        , api(QUrl(apiUrl), keychain) {
        auto* network = api.findChild<QNetworkAccessManager*>();
        QObject::connect(network, &QNetworkAccessManager::finished, network,
                         [this](QNetworkReply* reply) { sentPaths.append(reply->request().url().path()); });
        root = std::make_unique<BrenuApp>(&api, &settings);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Brenu/Main.qml")));
        if (!engine->rootObjects().isEmpty())
            window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
    }

    ~AppUnderTest() {
        engine.reset();
        root.reset();
    }

    // The visible item with this objectName, or null. Walks the visual tree, which also holds items
    // made by loaders and stacks, and the overlay where menus and dialogs open.
    QQuickItem* find(const char* objectName) const {
        if (!window)
            return nullptr;
        QList<QQuickItem*> pending{window->contentItem()};
        if (QQuickItem* overlay = window->property("overlay").value<QQuickItem*>())
            pending.append(overlay);
        while (!pending.isEmpty()) {
            QQuickItem* item = pending.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->objectName() == QLatin1String(objectName))
                return item;
            pending.append(item->childItems());
        }
        return nullptr;
    }

    void click(QQuickItem* item) const {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    // Clicks into a text field and types, as a user would.
    void type(QQuickItem* field, const QString& text) const {
        field->forceActiveFocus();
        // Qt 6.4 has keyClicks only for widgets; a window takes one key at a time.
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
