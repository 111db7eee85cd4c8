// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>

class Database;
struct Config;

// A long random text, URL-safe, from the system's secure random source.
std::string randomToken(std::size_t bytes = 32);

// What is stored in place of a token: its SHA-256 digest (raw bytes).
std::string tokenDigest(const std::string& token);

std::string hashPassword(const std::string& password);
bool verifyPassword(const std::string& hash, const std::string& password);

struct TokenPair {
    std::string access;
    std::string refresh;
};

// Issues a fresh access and refresh token for the account.
TokenPair issueTokens(Database& db, const Config& config, std::int64_t userId);

// The account an unexpired access token belongs to.
std::optional<std::int64_t> userForAccessToken(Database& db, const std::string& token);

// Spends a refresh token: it stops working, and a new pair of the same sign-in (family) is issued
// for its account. Nothing when the token is unknown or expired; a token that was spent already
// has been copied, and its whole family is revoked.
std::optional<TokenPair> rotateRefreshToken(Database& db, const Config& config, const std::string& refresh);

// With --keep-refresh-token: a new access token for a valid refresh token, which stays valid.
std::optional<std::string> accessForRefreshToken(Database& db, const Config& config,
                                                 const std::string& refresh);

// Ends one session: every token of the refresh token's sign-in stops working, and so does the
// access token that came with the request, if any. Unknown or spent tokens are no error.
void revokeSession(Database& db, const std::string& refresh, const std::optional<std::string>& access);

// Ends every session of the account, on every device.
void revokeAllSessions(Database& db, std::int64_t userId);
