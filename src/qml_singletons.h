// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The stores and the theme as QML singletons. Each create() hands the engine the instance owned by
// the current BrenuApp, so QML reads the same objects as C++ and never owns them.

#include "brenu_app.h"
#include "providers/account_switcher.h"
#include "providers/auth_provider.h"
#include "providers/command_list.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "theme.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

// The engine takes ownership of what a singleton's create() returns unless the object is
// explicitly marked as C++ owned. Without the mark, tearing down the engine would delete an object
// that the application still holds.
template <typename T> T* exposedToQml(T* instance) {
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

struct AuthProviderForeign {
    Q_GADGET
    QML_FOREIGN(AuthProvider)
    QML_NAMED_ELEMENT(AuthProvider)
    QML_SINGLETON
public:
    static AuthProvider* create(QQmlEngine*, QJSEngine*) {
        return exposedToQml(BrenuApp::current()->authProvider());
    }
};

struct AccountSwitcherForeign {
    Q_GADGET
    QML_FOREIGN(AccountSwitcher)
    QML_NAMED_ELEMENT(AccountSwitcher)
    QML_SINGLETON

public:
    static AccountSwitcher* create(QQmlEngine*, QJSEngine*) {
        return exposedToQml(BrenuApp::current()->accountSwitcher());
    }
};

struct SettingsProviderForeign {
    Q_GADGET
    QML_FOREIGN(SettingsProvider)
    QML_NAMED_ELEMENT(SettingsProvider)
    QML_SINGLETON
public:
    static SettingsProvider* create(QQmlEngine*, QJSEngine*) {
        return exposedToQml(BrenuApp::current()->settingsProvider());
    }
};

struct TodoProviderForeign {
    Q_GADGET
    QML_FOREIGN(TodoProvider)
    QML_NAMED_ELEMENT(TodoProvider)
    QML_SINGLETON
public:
    static TodoProvider* create(QQmlEngine*, QJSEngine*) {
        return exposedToQml(BrenuApp::current()->todoProvider());
    }
};

struct CommandListForeign {
    Q_GADGET
    QML_FOREIGN(CommandList)
    QML_NAMED_ELEMENT(CommandList)
    QML_SINGLETON
public:
    static CommandList* create(QQmlEngine*, QJSEngine*) {
        return exposedToQml(BrenuApp::current()->commandList());
    }
};

struct ThemeForeign {
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
public:
    static Theme* create(QQmlEngine*, QJSEngine*) { return exposedToQml(BrenuApp::current()->theme()); }
};
