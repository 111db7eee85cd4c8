// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/email_confirmation.h"

#include "accounts/auth_tokens.h"
#include "sharing/sharing.h"
#include "storage/clock.h"
#include "storage/database.h"

namespace {

// Keeps the pending links and the confirmed mark of each account's address. newEmailConfirmation
// stores a token's digest with the address it was made for, and confirmEmailByToken accepts it
// only while both still match. The link and the administrator's command both end in markConfirmed.
// A link lives 7 * 24 * 3600 * 1000 = 604800000 milliseconds.
constexpr std::int64_t kLinkLifetimeMs = 7LL * 24 * 3600 * 1000;

// Both callers run this inside a transaction, so the mark, the used link and the waiting shares
// change together. Deleting the link is what makes it work only once.
void markConfirmed(Database& db, std::int64_t userId, const std::string& email) {
    db.run("UPDATE users SET email_confirmed = 1 WHERE id = ?", userId);
    db.run("DELETE FROM email_confirmations WHERE user_id = ?", userId);
    turnWaitingSharesIntoInvitations(db, userId, email);
}

} // namespace

std::string newEmailConfirmation(Database& db, std::int64_t userId, const std::string& email) {
    const std::string token = randomToken();
    const auto now = nowMs();
    db.transaction([&] {
        // Removing the old row first leaves the account with one pending link, the newest.
        db.run("DELETE FROM email_confirmations WHERE user_id = ?", userId);
        db.run("INSERT INTO email_confirmations (token_hash, user_id, email, expires_at) VALUES (?, ?, ?, ?)",
               Blob{tokenDigest(token)}, userId, email, now + kLinkLifetimeMs);
    });
    return token;
}

std::optional<std::string> confirmEmailByToken(Database& db, const std::string& token) {
    std::optional<std::string> confirmed;
    db.transaction([&] {
        // The link names the address it was sent to; after a change of address it confirms nothing.
        auto row =
            db.query("SELECT u.id, u.email FROM email_confirmations c JOIN users u ON u.id = c.user_id "
                     "WHERE c.token_hash = ? AND c.expires_at > ? AND u.email = c.email",
                     Blob{tokenDigest(token)}, nowMs());
        if (!row.step())
            return;
        const std::int64_t userId = row.int64(0);
        confirmed = row.text(1);
        markConfirmed(db, userId, *confirmed);
    });
    return confirmed;
}

bool confirmEmailOf(Database& db, const std::string& email) {
    bool found = false;
    db.transaction([&] {
        auto row = db.query("SELECT id, email FROM users WHERE email = ?", email);
        if (!row.step())
            return;
        found = true;
        // Passes on the address as the account stores it, not as it was typed for the command.
        markConfirmed(db, row.int64(0), row.text(1));
    });
    return found;
}

void forgetEmailConfirmation(Database& db, std::int64_t userId) {
    db.run("UPDATE users SET email_confirmed = 0 WHERE id = ?", userId);
    // Without this, changing from one address to another and back within seven days would make the
    // first link valid again.
    db.run("DELETE FROM email_confirmations WHERE user_id = ?", userId);
}

// An unknown account also counts as unconfirmed, since no row matches.
bool isEmailConfirmed(Database& db, std::int64_t userId) {
    return db.scalar("SELECT 1 FROM users WHERE id = ? AND email_confirmed = 1", userId).has_value();
}
