// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// What the app and the desktop widget program agree on: where the shared store lives, and how the
// app tells the widget to draw the feed again.
namespace WidgetChannel {

// The app group: the folder under the user's config folder that holds the shared store.
inline QString appGroupId() {
    return QStringLiteral("brenu");
}
// The widget's name in redraw requests.
inline QString widgetName() {
    return QStringLiteral("BrenuWidget");
}

// The redraw request on the session bus: a signal carrying the widget's name.
inline QString dbusPath() {
    return QStringLiteral("/app/brenu/Widget");
}
inline QString dbusInterface() {
    return QStringLiteral("app.brenu.Widget");
}
inline QString dbusRedrawSignal() {
    return QStringLiteral("Redraw");
}

// Without a session bus the app rewrites this file in the app group's folder instead, and the
// widget watches it.
inline QString redrawStampFileName() {
    return QStringLiteral("widget-redraw");
}

// The shared store and the stamp file of an app group.
QString sharedStorePath(const QString& groupId);
QString redrawStampPath(const QString& groupId);

} // namespace WidgetChannel
