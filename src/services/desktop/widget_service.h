// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"
#include "services/desktop/settings_choices.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

class SettingsService;
class WidgetBridge;

// Writes the feed of the desktop widget into the store it shares with the app, in pages of open
// tasks (all of them, then one page per group), and asks the widget to draw it again. The one
// instance of the process is reached through instance(); tests make their own on a test bridge.
class WidgetService {
public:
    // Both must outlive the service.
    WidgetService(WidgetBridge* bridge, SettingsService* settings);

    // On the desktop bridge and the app's settings.
    static WidgetService& instance();

    // Rewrites every key of the feed from `tasks` and asks the widget to redraw. Never fails: a
    // failure is logged, the keys written so far stay and no redraw is asked for.
    QCoro::Task<> update(QList<Todo> tasks);
    // The feed again from the last tasks given to update, after one of the widget's settings changed.
    QCoro::Task<> refresh();

    // With several accounts signed in, the pages name theirs: the tasks given to update() are the
    // shown account's (`key`, named `label`, empty with one account); the other accounts' open
    // tasks follow its "All" page, one page each, named by their label. A tick on a page names
    // its account. Used by the next update().
    struct AccountTasks {
        QString key;
        QString label;
        QList<Todo> tasks;
    };
    void setAccounts(QString shownKey, QString shownLabel, QList<AccountTasks> others);

    // The most pages and tasks per page the widget has room for.
    static constexpr int pageSlots = 8;
    static constexpr int itemSlots = 4;

    // A page of the widget: a name and up to four tasks.
    struct _Page {
        QString name;
        QList<Todo> tasks;
        QString account;
    };

    // Stable: tasks that compare equal keep the order they came in.
    static void _sort(QList<Todo>& list, WidgetSort sort);
    // "All", then one page per group in order of first appearance, then "Ungrouped" while room is left.
    static QList<_Page> _pages(const QList<Todo>& open);
    // Due day (and time) in words, or the group of an undated task, or "No due date".
    static QString _subtitle(const Todo& task, QDate today = QDate::currentDate());
    // Whether the widget marks the task as late: due on a day gone by.
    static bool _isOverdue(const Todo& task, QDate today = QDate::currentDate());

private:
    void _write(const QString& key, const QVariant& value);
    void _push();

    WidgetBridge* m_bridge;
    SettingsService* m_settings;
    // The tasks given to the last update, for refresh.
    QList<Todo> _last;
    QString m_shownKey;
    QString m_shownLabel;
    QList<AccountTasks> m_others;
};
