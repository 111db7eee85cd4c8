// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The ways into the task screens from anywhere in the QML tree: the editor, the detail sheet and the
// share screen. Each call is a request; the signed-in screen (TodoListScreen.qml) answers it by
// opening the sheet or pushing the page, so a caller needs no reference to the screen.
class TaskScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TaskScreens(QObject* parent = nullptr)
        : QObject(parent) {}

    // The editor for `todo`, or for a new task when `todo` is undefined or null.
    Q_INVOKABLE void showTodoEditor(const QVariant& todo = QVariant()) { emit todoEditorRequested(todo); }
    // The editor for a new task with its fields filled in from `draft` (see TodoEditorController).
    Q_INVOKABLE void showTodoDraft(const QVariantMap& draft) { emit todoDraftRequested(draft); }
    // The editor opened by showTodoDraft saved its task.
    Q_INVOKABLE void reportDraftSaved(const QVariantMap& draft) { emit todoDraftSaved(draft); }
    // The detail sheet of the compact layout.
    Q_INVOKABLE void showTaskDetail(const QVariant& todo) { emit taskDetailRequested(todo); }
    // The share screen of one task, named by its title as the caller knew it.
    Q_INVOKABLE void showShareScreen(const QString& title, int todoId) {
        emit shareScreenRequested(title, todoId);
    }

signals:
    void todoEditorRequested(const QVariant& todo);
    void todoDraftRequested(const QVariantMap& draft);
    void todoDraftSaved(const QVariantMap& draft);
    void taskDetailRequested(const QVariant& todo);
    void shareScreenRequested(const QString& title, int todoId);
};
