// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/change_counts.h"

#include "storage/database.h"

// Reads the account's stored counter; a missing row and a NULL both become 0.
std::int64_t changeCount(Database& db, std::int64_t userId) {
    return db.scalar("SELECT change_count FROM users WHERE id = ?", userId).value_or(0);
}
