// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "accounts/sign_in_throttle.h"

#include <functional>

class Database;

// The throttle's windows in the database's sign_in_windows table, shared by every node on it.
// Each count is one statement, so two nodes counting at once never lose an attempt.
class DatabaseThrottleCounts : public ThrottleCounts {
public:
    // `withDatabase` runs its argument with the database held for the caller alone.
    using DatabaseAccess = std::function<void(const std::function<void(Database&)>&)>;
    explicit DatabaseThrottleCounts(DatabaseAccess withDatabase);

    std::optional<Window> find(std::string_view kind, const std::string& key) override;
    void count(std::string_view kind, const std::string& key, std::int64_t nowMs,
               std::int64_t windowMs) override;
    void forget(std::string_view kind, const std::string& key) override;
    void uncount(std::string_view kind, const std::string& key) override;

private:
    DatabaseAccess m_withDatabase;
    std::uint64_t m_counted = 0;
};
