// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/settings_provider.h"

#include "services/desktop/settings_service.h"
#include "services/desktop/widget_service.h"

// Holds the user's choices in memory for the screens and passes changes on to the settings
// service. The fields start with defaults until load() replaces them. Each setter updates its
// field, notifies, then writes; those of the widget also ask for a redraw at the end.
SettingsProvider::SettingsProvider(SettingsService* service, QObject* parent)
    : QObject(parent)
    , m_service(service) {}

SettingsProvider::ThemeMode SettingsProvider::themeMode() const {
    switch (m_appTheme) {
    case AppThemeChoice::Light:
        return ThemeMode::Light;
    case AppThemeChoice::Dark:
        return ThemeMode::Dark;
    case AppThemeChoice::System:
        // Shares the return below, which also catches a value outside the enum.
        break;
    }
    return ThemeMode::System;
}

void SettingsProvider::load() {
    m_appTheme = m_service->appTheme();
    m_widgetTheme = m_service->widgetTheme();
    m_widgetSort = m_service->widgetSort();
    m_widgetOpacity = m_service->widgetOpacity();
    m_defaultView = m_service->defaultView();
    // Sent after the last field is read, so a listener never sees a mix of old and new choices.
    emit changed();
}

void SettingsProvider::setAppTheme(AppThemeChoice choice) {
    m_appTheme = choice;
    emit changed();
    m_service->setAppTheme(choice);
}

void SettingsProvider::setWidgetTheme(AppThemeChoice choice) {
    m_widgetTheme = choice;
    emit changed();
    // Written before the redraw, so a redraw that reads the store finds the new choice.
    m_service->setWidgetTheme(choice);
    _refreshWidget();
}

void SettingsProvider::setWidgetSort(WidgetSort sort) {
    m_widgetSort = sort;
    emit changed();
    m_service->setWidgetSort(sort);
    _refreshWidget();
}

// Changes the field only, so a load() before the commit brings back the stored opacity.
void SettingsProvider::previewWidgetOpacity(int value) {
    m_widgetOpacity = value;
    emit changed();
}

void SettingsProvider::commitWidgetOpacity(int value) {
    m_widgetOpacity = value;
    emit changed();
    m_service->setWidgetOpacity(value);
    _refreshWidget();
}

void SettingsProvider::setDefaultView(ViewChoice view) {
    m_defaultView = view;
    emit changed();
    m_service->setDefaultView(view);
}

void SettingsProvider::_refreshWidget() {
    // Without waiting: the redraw never fails and the screen has already changed.
    WidgetService::instance().refresh();
}
