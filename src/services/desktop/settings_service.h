// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/desktop/settings_choices.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

class KeyValueStore;

// The typed door to the device's preferences in the store shared with the home-screen widget.
// One key per setting with a fixed default; nothing is cached, so every read sees what the widget
// or another part of the app wrote last. Nothing here throws: an unreadable value reads as its
// default and an unwritable one is logged.
class SettingsService {
public:
    explicit SettingsService(KeyValueStore* store);

    // The app's one instance, on the shared INI store.
    static SettingsService& instance();

    AppThemeChoice appTheme();
    AppThemeChoice widgetTheme();
    WidgetSort widgetSort();
    int widgetOpacity();
    ViewChoice defaultView();
    bool nowNotice();
    QSet<int> collapsedGroups();

    void setAppTheme(AppThemeChoice choice);
    void setWidgetTheme(AppThemeChoice choice);
    void setWidgetSort(WidgetSort sort);
    // Clamped to 0..100 per cent.
    void setWidgetOpacity(int value);
    void setDefaultView(ViewChoice view);
    void setCollapsedGroups(const QSet<int>& ids);

private:
    std::optional<QString> readText(const QString& key);
    std::optional<int> readInt(const QString& key);
    std::optional<bool> readBool(const QString& key);
    std::optional<QVariant> _read(const QString& key);
    void _write(const QString& key, const QVariant& value);

    KeyValueStore* m_store;
};
