// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class App;
class Database;
struct HttpRequest;

// Passwords for CalDAV clients. Each is random, shown once when it is made, and stored only as a
// digest; the account password never works over CalDAV.

struct NewAppPassword {
    std::int64_t id = 0;
    std::string password;
};

// How many app passwords one account may hold: one per device or app is far fewer.
inline constexpr std::int64_t kMaxAppPasswords = 50;

// Makes a password called `name` for the account. 400 on a blank or overlong name, or when the
// account holds kMaxAppPasswords already.
NewAppPassword createAppPassword(Database& db, std::int64_t userId, const std::string& name);

// The account's app passwords, newest first, without their secrets.
nlohmann::json appPasswordsJson(Database& db, std::int64_t userId);

// One password as listed.
nlohmann::json appPasswordJson(Database& db, std::int64_t userId, std::int64_t passwordId);

// Revokes one of the account's passwords; 404 when it has none by that id.
void revokeAppPassword(Database& db, std::int64_t userId, std::int64_t passwordId);

// The account behind a request's "Authorization: Basic" header (user name or e-mail address, and
// an app password). Failures count against the sign-in throttle like wrong passwords at sign-in,
// and a throttled address is refused before its password is looked at. Throws the 401 (with the
// Basic challenge) or 429 that the client is to be told.
std::int64_t appPasswordUser(App& app, const HttpRequest& req);
