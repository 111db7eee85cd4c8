// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/sharing.h"

#include "storage/database.h"

void turnWaitingSharesIntoInvitations(Database& db, std::int64_t userId, const std::string& email) {
    // A share of the account's own things (possible after an address change) would be meaningless.
    db.run("DELETE FROM shares WHERE status = 'waiting' AND email = ? AND owner_id = ?", email, userId);
    db.run("UPDATE shares SET status = 'invited', user_id = ? WHERE status = 'waiting' AND email = ?", userId,
           email);
}
