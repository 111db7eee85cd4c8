// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The choices a user makes in the settings. Each value has the `key` text that is stored and the
// `label` text that is shown; a stored text that matches no key reads as the first value.
namespace Choices {
Q_NAMESPACE

enum class AppThemeChoice { System, Light, Dark };
Q_ENUM_NS(AppThemeChoice)

// Order of the tasks in the home-screen widget.
enum class WidgetSort { Urgency, Deadline, None };
Q_ENUM_NS(WidgetSort)

// The view the task list opens with.
enum class ViewChoice { Auto, List, Week, Day };
Q_ENUM_NS(ViewChoice)

QString key(AppThemeChoice choice);
QString key(WidgetSort sort);
QString key(ViewChoice view);

QString label(AppThemeChoice choice);
QString label(WidgetSort sort);
QString label(ViewChoice view);

QString description(ViewChoice view);

// Every value, in the order the settings screen lists them.
template <typename Choice> QList<Choice> values();
template <> QList<AppThemeChoice> values<AppThemeChoice>();
template <> QList<WidgetSort> values<WidgetSort>();
template <> QList<ViewChoice> values<ViewChoice>();

// The first value whose key equals `text` exactly, else the first value.
template <typename Choice> Choice fromKey(const QString& text) {
    const QList<Choice> all = values<Choice>();
    for (const Choice value : all) {
        if (key(value) == text)
            return value;
    }
    return all.first();
}

} // namespace Choices

using Choices::AppThemeChoice;
using Choices::ViewChoice;
using Choices::WidgetSort;
