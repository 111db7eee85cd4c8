// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

class Database;

// Shares addressed to `email` while it had no account become invitations for the account.
void turnWaitingSharesIntoInvitations(Database& db, std::int64_t userId, const std::string& email);
