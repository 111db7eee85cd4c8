// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/desktop/settings_choices.h"

namespace Choices {

// Turns the settings enums into the texts that are stored and shown, and lists their values in
// order. Choices::fromKey walks the list from values() and compares each key() with the stored
// text, so a changed key text makes choices saved earlier read as the first value, while labels
// play no part in that lookup. The switches have no default case, which lets the compiler warn
// about an enumerator left out; a value outside the enum gives an empty string. A new enumerator
// needs a key and a place in values(), or it cannot be read back.
QString key(AppThemeChoice choice) {
    switch (choice) {
    case AppThemeChoice::System:
        return QStringLiteral("system");
    case AppThemeChoice::Light:
        return QStringLiteral("light");
    case AppThemeChoice::Dark:
        return QStringLiteral("dark");
    }
    return {};
}

QString key(WidgetSort sort) {
    switch (sort) {
    case WidgetSort::Urgency:
        return QStringLiteral("urgency");
    case WidgetSort::Deadline:
        return QStringLiteral("deadline");
    case WidgetSort::None:
        return QStringLiteral("none");
    }
    return {};
}

QString key(ViewChoice view) {
    switch (view) {
    case ViewChoice::Auto:
        return QStringLiteral("auto");
    case ViewChoice::List:
        return QStringLiteral("list");
    case ViewChoice::Week:
        return QStringLiteral("week");
    case ViewChoice::Day:
        return QStringLiteral("day");
    }
    return {};
}

QString label(AppThemeChoice choice) {
    switch (choice) {
    case AppThemeChoice::System:
        return QStringLiteral("Follow system");
    case AppThemeChoice::Light:
        return QStringLiteral("Light");
    case AppThemeChoice::Dark:
        return QStringLiteral("Dark");
    }
    return {};
}

QString label(WidgetSort sort) {
    switch (sort) {
    case WidgetSort::Urgency:
        return QStringLiteral("Urgency");
    case WidgetSort::Deadline:
        return QStringLiteral("Deadline");
    case WidgetSort::None:
        return QStringLiteral("As listed");
    }
    return {};
}

QString label(ViewChoice view) {
    switch (view) {
    case ViewChoice::Auto:
        return QStringLiteral("Automatic");
    case ViewChoice::List:
        return QStringLiteral("List");
    case ViewChoice::Week:
        return QStringLiteral("Week");
    case ViewChoice::Day:
        return QStringLiteral("Day");
    }
    return {};
}

QString description(ViewChoice view) {
    switch (view) {
    case ViewChoice::Auto:
        return QStringLiteral(
            "The day when today is heavy, the week when the week is full, otherwise a list");
    case ViewChoice::List:
        return QStringLiteral("Always the plain list");
    case ViewChoice::Week:
        return QStringLiteral("Always the week, deadlines laid out by day");
    case ViewChoice::Day:
        return QStringLiteral("Always today on its own");
    }
    return {};
}

// System has to stay first, because fromKey falls back to the first entry: an empty text, or one
// such as "sepia", equals none of the three keys and reads as System.
template <> QList<AppThemeChoice> values<AppThemeChoice>() {
    return {AppThemeChoice::System, AppThemeChoice::Light, AppThemeChoice::Dark};
}

// Urgency leads, so it is the sort used until a valid one has been stored.
template <> QList<WidgetSort> values<WidgetSort>() {
    return {WidgetSort::Urgency, WidgetSort::Deadline, WidgetSort::None};
}

// With Auto in front, a missing or unknown default view reads as Auto.
template <> QList<ViewChoice> values<ViewChoice>() {
    return {ViewChoice::Auto, ViewChoice::List, ViewChoice::Week, ViewChoice::Day};
}

} // namespace Choices
