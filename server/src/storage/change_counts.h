// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

class Database;

// How many changes the account could see so far (see migrations/012_change_counts.sql): equal
// counts mean equal list answers. 0 for an unknown account.
std::int64_t changeCount(Database& db, std::int64_t userId);
