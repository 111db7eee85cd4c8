// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class Database;

// The account record as the client reads it.
nlohmann::json userJson(Database& db, std::int64_t userId);

// The name shown to other people: the name, else the user name, else the e-mail address.
std::string displayName(Database& db, std::int64_t userId);

struct Credentials {
    std::int64_t userId = 0;
    std::string passwordHash;
};
// The account that `account` names by e-mail address or user name (either in any case).
std::optional<Credentials> findCredentials(Database& db, const std::string& account);

// A new account, its address not yet confirmed (see accounts/email_confirmation.h).
std::int64_t insertUser(Database& db, const std::string& email, const std::optional<std::string>& username,
                        const std::string& name, const std::string& passwordHash);

// The profile fields a request changes (each checked already); absent ones stay as they are.
struct ProfileChange {
    std::optional<std::string> name;
    std::optional<std::optional<std::string>> username; // an empty inner value clears it
    std::optional<std::string> email;
    std::optional<std::int64_t> weekStartsOn;
    std::optional<bool> showWeekend;
};
void updateProfile(Database& db, std::int64_t userId, const ProfileChange& change);

// Refusals of account fields, shared by sign-up and profile changes. Each returns the cleaned value.
std::string checkedEmail(const std::string& raw);
std::optional<std::string> checkedUsername(const std::string& raw); // nothing for an empty name
std::string checkedName(const std::string& raw);
void checkPassword(const std::string& password);

// 400 when another account (not `exceptUserId`) already uses the address or the user name.
void requireEmailFree(Database& db, const std::string& email, std::int64_t exceptUserId = 0);
void requireUsernameFree(Database& db, const std::string& username, std::int64_t exceptUserId = 0);
