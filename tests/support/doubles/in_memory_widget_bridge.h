// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/in_memory_key_value_store.h"
#include "platform/widget_bridge.h"

#include <QStringList>

// The widget bridge for tests: the feed lands in memory and redraw requests are counted.
// `failingRedraw` makes the redraw request throw.
class InMemoryWidgetBridge : public WidgetBridge {
public:
    void setAppGroupId(const QString& groupId) override { appGroupId = groupId; }
    KeyValueStore& store() override { return values; }
    void updateWidget(const QString& widgetName) override {
        if (failingRedraw)
            throw WidgetBridgeException(QStringLiteral("no widget host"));
        redrawRequests.append(widgetName);
    }

    InMemoryKeyValueStore values;
    QString appGroupId;
    QStringList redrawRequests;
    bool failingRedraw = false;
};
