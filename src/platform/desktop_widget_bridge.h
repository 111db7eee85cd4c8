// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/ini_key_value_store.h"
#include "platform/widget_bridge.h"

#include <memory>

// The widget bridge of this desktop: the shared store is the settings file of the app group, and a
// redraw request is a session-bus signal the widget listens for, plus a rewritten stamp file that
// the widget watches when no bus is there. Writes reach the file with the redraw request, so the
// widget never reads half a feed; one that cannot be written throws there and no redraw is asked.
class DesktopWidgetBridge : public WidgetBridge {
public:
    DesktopWidgetBridge();

    void setAppGroupId(const QString& groupId) override;
    KeyValueStore& store() override { return *m_store; }
    void updateWidget(const QString& widgetName) override;

private:
    QString m_groupId;
    std::unique_ptr<IniKeyValueStore> m_store;
};
