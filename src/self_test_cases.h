// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// One piece of the interface that --self-test builds: a QML file of the module, made with these
// initial properties and shown in a window at each layout's width (compact and wide). A popup
// (sheet, dialog, drawer, menu) is opened once it is made.
struct SelfTestCase {
    QString name;
    // Relative to the module, e.g. "screens/tasks/TodoListScreen.qml", or a full URL.
    QString file;
    QVariantMap properties = {};
};

// Every screen, sheet and dialog of the app. A new one gets its line here (see self_test_cases.cpp).
QList<SelfTestCase> selfTestCases();
