// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/key_value_store.h"

#include <QString>
#include <stdexcept>

// A redraw request that did not reach the widget.
class WidgetBridgeException : public std::runtime_error {
public:
    explicit WidgetBridgeException(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

// The app's side of the desktop widget, a separate program: the key-value store both read (the
// app group names which one) and the request that makes the widget draw the feed again.
class WidgetBridge {
public:
    virtual ~WidgetBridge() = default;

    // Chooses the store shared with the widget. Throws KeyValueStoreException when it cannot be
    // opened.
    virtual void setAppGroupId(const QString& groupId) = 0;
    // The store of the current app group; the settings file unless setAppGroupId chose another.
    virtual KeyValueStore& store() = 0;
    // Asks the widget named `widgetName` to read the feed again. Throws WidgetBridgeException when
    // the request could not be sent at all.
    virtual void updateWidget(const QString& widgetName) = 0;
};
