// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/desktop/settings_choices.h"

#include <QObject>

class SettingsService;

// The preferences the user chooses, observable by the screens. Each setter notifies before it
// writes, so the screen changes at once even when the store is slow or failing.
class SettingsProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(Choices::AppThemeChoice appTheme READ appTheme WRITE setAppTheme NOTIFY changed)
    Q_PROPERTY(Choices::AppThemeChoice widgetTheme READ widgetTheme WRITE setWidgetTheme NOTIFY changed)
    Q_PROPERTY(Choices::WidgetSort widgetSort READ widgetSort WRITE setWidgetSort NOTIFY changed)
    Q_PROPERTY(int widgetOpacity READ widgetOpacity NOTIFY changed)
    Q_PROPERTY(Choices::ViewChoice defaultView READ defaultView WRITE setDefaultView NOTIFY changed)
    Q_PROPERTY(ThemeMode themeMode READ themeMode NOTIFY changed)

public:
    enum class ThemeMode { System, Light, Dark };
    Q_ENUM(ThemeMode)

    explicit SettingsProvider(SettingsService* service, QObject* parent = nullptr);

    AppThemeChoice appTheme() const { return m_appTheme; }
    AppThemeChoice widgetTheme() const { return m_widgetTheme; }
    WidgetSort widgetSort() const { return m_widgetSort; }
    int widgetOpacity() const { return m_widgetOpacity; }
    ViewChoice defaultView() const { return m_defaultView; }
    // Light, dark, or whatever the desktop uses.
    ThemeMode themeMode() const;

    // Reads every choice from the store, then notifies once.
    void load();

    void setAppTheme(AppThemeChoice choice);
    void setWidgetTheme(AppThemeChoice choice);
    void setWidgetSort(WidgetSort sort);
    // While the opacity slider is dragged: shown at once, not written.
    Q_INVOKABLE void previewWidgetOpacity(int value);
    // When the slider is let go: written (clamped to 0..100) and the widget redrawn.
    Q_INVOKABLE void commitWidgetOpacity(int value);
    void setDefaultView(ViewChoice view);

signals:
    void changed();

private:
    // The home-screen widget redraws after a change of its own settings.
    void _refreshWidget();

    SettingsService* m_service;
    AppThemeChoice m_appTheme = AppThemeChoice::System;
    AppThemeChoice m_widgetTheme = AppThemeChoice::System;
    WidgetSort m_widgetSort = WidgetSort::Urgency;
    int m_widgetOpacity = 100;
    ViewChoice m_defaultView = ViewChoice::Auto;
};
