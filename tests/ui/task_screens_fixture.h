// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "screens/editor/todo_editor_controller.h"
#include "screens/tasks/task_screens.h"
#include "tst_todo_list_fixture.h"
#include "widgets/attachments/attachment_list_controller.h"
#include "widgets/tasks/task_detail_controller.h"

#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

// Picks in the open date dialog with the keyboard: `days` steps right (left when negative), then
// Return.
inline void pickDateByKeys(const AppUnderTest& app, int days) {
    QTRY_VERIFY(app.find("dateGrid"));
    QTRY_VERIFY(app.find("dateGrid")->hasActiveFocus());
    for (int i = 0; i < std::abs(days); ++i)
        app.press(days > 0 ? Qt::Key_Right : Qt::Key_Left);
    app.press(Qt::Key_Return);
    QTRY_VERIFY(!app.find("dateGrid"));
}

// An account with the app started on it: the stored tokens sign it in without typing.
struct SignedInApp {
    SignedInApp(const TestServer& server, const QString& name, QSize size = QSize(1100, 720))
        : account(server, name)
        , app(server.apiUrl(), &account.storage, size)
        , service(&account.api) {}

    TodoListController* controller() const { return app.controller(); }

    // Reloads the store until it holds `count` tasks. A reload asked for during the first load is
    // dropped, so it is asked again whenever none runs.
    void reloadUntil(int count) {
        QTRY_VERIFY(controller());
        const auto reloaded = [&] {
            if (!controller()->refreshing())
                controller()->refresh();
            return controller()->visibleTodos()->rowCount() == count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(reloaded(), 20000);
    }

    // Makes a group on the service (into `made`, when given) and waits until the app's store holds
    // it, with no task in the list yet.
    void addGroup(const QString& name, Category* made = nullptr) {
        const Category group =
            resultOf(service.createCategory(name, QStringLiteral("#0ea5e9"), std::nullopt));
        if (made)
            *made = group;
        const auto holdsIt = [&] {
            const QList<Category> groups = app.root->groupStore()->categories();
            return std::any_of(groups.begin(), groups.end(),
                               [&](const Category& g) { return g.id() == group.id(); });
        };
        reloadUntil(0);
        QTRY_VERIFY(holdsIt());
    }

    // Gives the window the keyboard, as a user's click on it would.
    void activate() {
        app.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(app.window));
    }

    // Clicks the item once the window has laid out: rows of buttons place their children only then.
    void click(const QString& name) {
        QVERIFY(QQuickTest::qWaitForPolish(app.window));
        app.click(app.find(name));
    }

    TaskScreens* screens() const {
        const int type = qmlTypeId("Brenu", 1, 0, "TaskScreens");
        return app.engine->singletonInstance<TaskScreens*>(type);
    }

    // The sheet named `name` once it has finished opening (its opening slides it into place, and a
    // click during the slide lands elsewhere); null while none is open.
    QObject* openSheet(const QString& name) const {
        const auto sheets = app.window->findChildren<QObject*>(name);
        for (QObject* sheet : sheets) {
            if (sheet->property("opened").toBool())
                return sheet;
        }
        return nullptr;
    }

    // The controller of the editor sheet that is open now, if one is.
    TodoEditorController* editor() const {
        QObject* sheet = openSheet(QStringLiteral("todoEditorSheet"));
        return sheet ? sheet->findChild<TodoEditorController*>() : nullptr;
    }

    // The attachment list inside the item named `holder`.
    AttachmentListController* files(const QString& holder) const {
        QQuickItem* item = app.find(holder);
        return item ? item->findChild<AttachmentListController*>() : nullptr;
    }

    SignedInClient account;
    AppUnderTest app;
    TodoService service;
};
