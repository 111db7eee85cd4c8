// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/users.h"

#include "accounts/email_confirmation.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/visible_text.h"
#include "sharing/sharing.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <algorithm>
#include <cctype>

namespace {

bool hasSpace(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

std::optional<Credentials> findCredentials(Database& db, const std::string& account) {
    auto row = db.query("SELECT id, password_hash FROM users WHERE email = ?1 OR username = ?1", account);
    if (!row.step())
        return std::nullopt;
    return Credentials{row.int64(0), row.text(1)};
}

std::int64_t insertUser(Database& db, const std::string& email, const std::optional<std::string>& username,
                        const std::string& name, const std::string& passwordHash) {
    std::int64_t userId = 0;
    db.transaction([&] {
        userId = db.insert(
            "INSERT INTO users (email, username, name, password_hash, created_at) VALUES (?, ?, ?, ?, ?)",
            email, username, name, passwordHash, nowMs());
    });
    return userId;
}

void updateProfile(Database& db, std::int64_t userId, const ProfileChange& change) {
    db.transaction([&] {
        if (change.name)
            db.run("UPDATE users SET name = ? WHERE id = ?", *change.name, userId);
        if (change.username)
            db.run("UPDATE users SET username = ? WHERE id = ?", *change.username, userId);
        if (change.email) {
            // A new address is a claim like any other: it proves nothing until confirmed.
            const bool same =
                db.scalar("SELECT 1 FROM users WHERE id = ? AND email = ?", userId, *change.email)
                    .has_value();
            db.run("UPDATE users SET email = ? WHERE id = ?", *change.email, userId);
            if (!same)
                forgetEmailConfirmation(db, userId);
        }
        if (change.weekStartsOn)
            db.run("UPDATE users SET week_starts_on = ? WHERE id = ?", *change.weekStartsOn, userId);
        if (change.showWeekend)
            db.run("UPDATE users SET show_weekend = ? WHERE id = ?", *change.showWeekend, userId);
    });
}

nlohmann::json userJson(Database& db, std::int64_t userId) {
    auto row = db.query("SELECT id, email, username, name, week_starts_on, show_weekend, email_confirmed "
                        "FROM users WHERE id = ?",
                        userId);
    if (!row.step())
        throw notFound();
    const auto username = row.optText(2);
    return {{"id", row.int64(0)},
            {"email", row.text(1)},
            {"username", username ? nlohmann::json(*username) : nlohmann::json(nullptr)},
            {"name", row.text(3)},
            {"week_starts_on", row.int64(4)},
            {"show_weekend", row.boolean(5)},
            {"email_confirmed", row.boolean(6)}};
}

std::string displayName(Database& db, std::int64_t userId) {
    auto row = db.query("SELECT name, username, email FROM users WHERE id = ?", userId);
    if (!row.step())
        return {};
    for (int column = 0; column < 2; ++column) {
        const auto text = row.text(column);
        if (!text.empty())
            return text;
    }
    return row.text(2);
}

std::string checkedEmail(const std::string& raw) {
    const auto email = trimmed(withoutHiddenControls(raw));
    const auto at = email.find('@');
    if (email.empty() || at == 0 || at == std::string::npos || at + 1 == email.size() || hasSpace(email) ||
        email.find('@', at + 1) != std::string::npos || email.size() > 254)
        throw fieldError("email", "Enter a valid email address.");
    return email;
}

std::optional<std::string> checkedUsername(const std::string& raw) {
    const auto username = trimmed(withoutHiddenControls(raw));
    if (username.empty())
        return std::nullopt;
    if (characterCount(username) < 3)
        throw fieldError("username", "Pick a username of at least 3 characters.");
    if (characterCount(username) > 150)
        throw fieldError("username", "Pick a username of at most 150 characters.");
    // An "@" would make a user name read like an address at sign-in.
    if (hasSpace(username) || username.find('@') != std::string::npos)
        throw fieldError("username", "A username cannot contain spaces or \"@\".");
    return username;
}

std::string checkedName(const std::string& raw) {
    const auto name = trimmed(withoutHiddenControls(raw));
    if (characterCount(name) > 150)
        throw fieldError("name", "Keep the name to 150 characters.");
    return name;
}

void checkPassword(const std::string& password) {
    if (characterCount(password) < 8)
        throw fieldError("password", "Use at least 8 characters for the password.");
    // Hashing cost grows with length; nobody types a password this long.
    if (password.size() > 1024)
        throw fieldError("password", "Use at most 1024 characters for the password.");
}

void requireEmailFree(Database& db, const std::string& email, std::int64_t exceptUserId) {
    if (db.scalar("SELECT 1 FROM users WHERE email = ? AND id <> ?", email, exceptUserId))
        throw fieldError("email", "An account with this email already exists.");
}

void requireUsernameFree(Database& db, const std::string& username, std::int64_t exceptUserId) {
    if (db.scalar("SELECT 1 FROM users WHERE username = ? AND id <> ?", username, exceptUserId))
        throw fieldError("username", "This username is already taken.");
}
