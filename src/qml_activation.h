// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The desktop's requests to the running app, for the screens: a clicked reminder names its task.

#include "platform/app_activation.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

struct AppActivationForeign {
    Q_GADGET
    QML_FOREIGN(AppActivation)
    QML_NAMED_ELEMENT(AppActivation)
    QML_SINGLETON
public:
    static AppActivation* create(QQmlEngine*, QJSEngine*) {
        QJSEngine::setObjectOwnership(&AppActivation::instance(), QJSEngine::CppOwnership);
        return &AppActivation::instance();
    }
};
