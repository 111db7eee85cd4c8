// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "build_config.h"
#include "platform/ini_key_value_store.h"
#include "platform/widget_channel.h"
#include "widget_feed.h"
#include "window_placement.h"

#include <QCommandLineParser>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStandardPaths>

// Connects the shared settings file to a QML window: a store opened on the file feeds a
// WidgetFeed, which the window receives as its initial property "feed". The feed starts following
// redraw requests before the window loads, and then the event loop runs. The order of the locals
// matters, since they are destroyed in reverse: the engine goes before the feed its QML uses, and
// the feed before the store it points to.
extern void qml_register_types_BrenuWidget();

// brenu-widget: the desktop widget, a window of its own that shows the feed the app writes into
// the shared settings file and redraws when the app asks.
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brenu-widget"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("brenu widget"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brenu-widget"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRENU_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Your open brenu tasks in a small window on the desktop, in pages by group."));
    parser.addHelpOption();
    parser.addVersionOption();
    // Ends the program itself for --help, --version or an unknown option, so the name and version
    // must be set before this.
    parser.process(app);
    qml_register_types_BrenuWidget();
    QFontDatabase::addApplicationFont(QStringLiteral(":/widget-fonts/MaterialIcons-Regular.ttf"));

    const QString group = WidgetChannel::appGroupId();
    IniKeyValueStore store(WidgetChannel::sharedStorePath(group));
    WidgetFeed feed(&store);
    feed.followRedrawRequests(WidgetChannel::redrawStampPath(group));

    QQmlApplicationEngine engine;
    // Must come before load(), which creates the root object with these properties.
    engine.setInitialProperties({{QStringLiteral("feed"), QVariant::fromValue(&feed)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/BrenuWidget/WidgetWindow.qml")));
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    // There is no root object when the QML fails to load, and the cast gives null when the root is
    // not a window.
    if (!window)
        return 1;

    WindowPlacement placement(window,
                              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                  QLatin1Char('/') + group + QStringLiteral("/widget-window.ini"));
    placement.restore();
    return app.exec();
}
