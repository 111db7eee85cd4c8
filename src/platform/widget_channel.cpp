// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/widget_channel.h"

#include <QStandardPaths>

namespace {

// The generic config folder carries no application name, so two programs passing the same id meet
// in one folder: "brenu" gives brenu/shared.ini and brenu/widget-redraw below it. Nothing here
// creates that folder.
QString groupFolder(const QString& groupId) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           groupId;
}

} // namespace

namespace WidgetChannel {

QString sharedStorePath(const QString& groupId) {
    return groupFolder(groupId) + QStringLiteral("/shared.ini");
}

QString redrawStampPath(const QString& groupId) {
    return groupFolder(groupId) + QLatin1Char('/') + redrawStampFileName();
}

} // namespace WidgetChannel
