// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/key_value_store.h"

#include <QSettings>

// The shared store as an INI file in one fixed place that the widget knows too. Every read first
// picks up what the widget may have written since.
class IniKeyValueStore : public KeyValueStore {
public:
    // Every write reaches the file at once, or, for many writes in a row, only at flush().
    enum class Writes { Immediate, OnFlush };

    explicit IniKeyValueStore(const QString& path = defaultPath(), Writes writes = Writes::Immediate);

    // <config folder>/brenu/shared.ini, e.g. ~/.config/brenu/shared.ini.
    static QString defaultPath();

    std::optional<QVariant> value(const QString& key) override;
    void setValue(const QString& key, const QVariant& value) override;
    // Writes what is pending to the file. Throws KeyValueStoreException when it cannot.
    void flush();

private:
    void throwOnError(const char* action);
    void keepPrivate();

    QSettings m_settings;
    Writes m_writes;
};
