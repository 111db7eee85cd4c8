// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Confirmed addresses. An address typed at sign-up or in the profile proves nothing about who
// someone is until its owner follows the link mailed to it (or the administrator confirms it);
// only then do shares waiting for that address reach the account.

#include <cstdint>
#include <optional>
#include <string>

class Database;

// A one-time link token for the account's address `email`, valid for seven days; earlier links of
// the account stop working.
std::string newEmailConfirmation(Database& db, std::int64_t userId, const std::string& email);

// Confirms the address the token was issued for, if the account still has it. Returns the address,
// or nothing for an unknown, expired or outdated token.
std::optional<std::string> confirmEmailByToken(Database& db, const std::string& token);

// Confirms the address of the account that has it (the administrator's command); false when no
// account has it.
bool confirmEmailOf(Database& db, const std::string& email);

// After an address change: the new address is unconfirmed and its pending links are void.
void forgetEmailConfirmation(Database& db, std::int64_t userId);

bool isEmailConfirmed(Database& db, std::int64_t userId);
