// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

// A store that cannot be read or written (missing rights, a damaged file).
class KeyValueStoreException : public std::runtime_error {
public:
    explicit KeyValueStoreException(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};

// The small key-value store shared with the home-screen widget: the app's preferences and the
// widget feed live here so that the widget, a separate program, reads the same values.
// Values come back as the store keeps them (an INI file gives text); callers type them.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    // Nothing when the key is absent. Throws KeyValueStoreException when the store is unreadable.
    virtual std::optional<QVariant> value(const QString& key) = 0;
    // Throws KeyValueStoreException when the store cannot be written.
    virtual void setValue(const QString& key, const QVariant& value) = 0;
};
