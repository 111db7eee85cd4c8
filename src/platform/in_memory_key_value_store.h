// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/key_value_store.h"

#include <QHash>

// A shared store for tests. `failing` makes every access throw, to check that callers only log.
class InMemoryKeyValueStore : public KeyValueStore {
public:
    std::optional<QVariant> value(const QString& key) override {
        if (failing)
            throw KeyValueStoreException(QStringLiteral("store unavailable"));
        const auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    }

    void setValue(const QString& key, const QVariant& value) override {
        if (failing)
            throw KeyValueStoreException(QStringLiteral("store unavailable"));
        m_values.insert(key, value);
    }

    bool failing = false;

private:
    QHash<QString, QVariant> m_values;
};
