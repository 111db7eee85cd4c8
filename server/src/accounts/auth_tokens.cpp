// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/auth_tokens.h"

#include "http/config.h"
#include "http/server_log.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>
#include <vector>

namespace {

// Issues, checks and revokes the tokens that keep an account signed in, and hashes passwords. A
// token leaves here as random text, while auth_tokens keeps only its digest, so every lookup
// digests the presented text first and matches it along with kind and expiry. issueTokens opens a
// new family for a sign-in, rotateRefreshToken marks the old refresh row spent and adds the next
// pair to the same family, and revoking deletes rows. Password hashing touches no table; its two
// functions share hashingSlots.
void storeToken(Database& db, const std::string& token, const char* kind, std::int64_t userId,
                std::int64_t expiresAt, const std::string& family) {
    db.run("INSERT INTO auth_tokens (token_hash, kind, user_id, expires_at, family) VALUES (?, ?, ?, ?, ?)",
           Blob{tokenDigest(token)}, kind, userId, expiresAt, family);
}

TokenPair issueTokensInFamily(Database& db, const Config& config, std::int64_t userId,
                              const std::string& family) {
    const auto now = nowMs();
    TokenPair pair{randomToken(), randomToken()};
    // rotateRefreshToken calls this from within its own transaction, so this relies on
    // Database::transaction accepting nested calls.
    db.transaction([&] {
        // Expired tokens of this account are of no use to anyone; drop them while we are here.
        db.run("DELETE FROM auth_tokens WHERE user_id = ? AND expires_at <= ?", userId, now);
        // Lifetimes are configured in seconds but expires_at is in milliseconds: 900 seconds is
        // stored as now + 900000.
        storeToken(db, pair.access, "access", userId, now + config.accessTtlSeconds * 1000, family);
        storeToken(db, pair.refresh, "refresh", userId, now + config.refreshTtlSeconds * 1000, family);
    });
    return pair;
}

// An unexpired refresh token as stored: whose it is, its sign-in, and whether it was exchanged.
struct StoredRefreshToken {
    std::int64_t userId = 0;
    std::string family;
    bool spent = false;
};

// Spent tokens are returned too, so callers must look at `spent` themselves. A family made up here
// for a row without one is not saved; rotateRefreshToken writes it back.
std::optional<StoredRefreshToken> findRefreshToken(Database& db, const std::string& digest) {
    auto row = db.query("SELECT user_id, family, spent_at FROM auth_tokens WHERE token_hash = ? AND kind = "
                        "'refresh' AND expires_at > ?",
                        Blob{digest}, nowMs());
    if (!row.step())
        return std::nullopt;
    // Tokens from before families existed start one of their own.
    return StoredRefreshToken{row.int64(0), row.optText(1).value_or(randomToken()), !row.isNull(2)};
}

// A row without a family matches no family value, so the digest is what deletes the presented
// token itself in that case.
void revokeFamily(Database& db, const std::string& digest, const std::string& family) {
    db.run("DELETE FROM auth_tokens WHERE family = ? OR token_hash = ?", family, Blob{digest});
}

// Each argon2id run takes 64 MB for a moment; a burst of sign-ins must not take the memory of the
// whole machine, so only a few run at once and the rest wait their turn.
std::counting_semaphore<> hashingSlots(2);

// Holds a slot for a scope, so it is given back even when hashPassword throws. A copy would
// release a slot it never acquired, hence no copying.
struct HashingSlot {
    HashingSlot() { hashingSlots.acquire(); }
    ~HashingSlot() { hashingSlots.release(); }
    HashingSlot(const HashingSlot&) = delete;
    HashingSlot& operator=(const HashingSlot&) = delete;
};

} // namespace

std::string randomToken(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // The encoded length counts the terminating zero: 32 bytes give 43 characters, so the buffer
    // is 44 long and the resize below cuts it to 43.
    std::string text(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

// Unsalted and repeatable on purpose, since rows are found by comparing digests for equality.
std::string tokenDigest(const std::string& token) {
    std::string digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return digest;
}

std::string hashPassword(const std::string& password) {
    const HashingSlot slot;
    char hash[crypto_pwhash_STRBYTES];
    // The result is zero-terminated text that carries its own salt and cost limits, which is why
    // verifyPassword needs nothing but the stored hash.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return hash;
}

bool verifyPassword(const std::string& hash, const std::string& password) {
    const HashingSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

TokenPair issueTokens(Database& db, const Config& config, std::int64_t userId) {
    return issueTokensInFamily(db, config, userId, randomToken());
}

// The check on kind keeps a refresh token from being accepted as an access token.
std::optional<std::int64_t> userForAccessToken(Database& db, const std::string& token) {
    return db.scalar(
        "SELECT user_id FROM auth_tokens WHERE token_hash = ? AND kind = 'access' AND expires_at > ?",
        Blob{tokenDigest(token)}, nowMs());
}

std::optional<TokenPair> rotateRefreshToken(Database& db, const Config& config, const std::string& refresh) {
    std::optional<TokenPair> pair;
    // Lookup, spending and issuing stand or fall together: if issuing fails, the old token is not
    // left spent with no successor.
    db.transaction([&] {
        const auto digest = tokenDigest(refresh);
        const auto stored = findRefreshToken(db, digest);
        if (!stored)
            return;
        if (stored->spent) {
            // Exchanged once already, so two parties hold it: the legitimate app and whoever copied
            // it. Neither can tell which is which from here, so the whole sign-in ends.
            logLine(LogLevel::Warning, "accounts", "A spent refresh token came back; its sign-in is revoked");
            revokeFamily(db, digest, stored->family);
            return;
        }
        // The spent row stays until it expires, so that a second use is recognised. The family is
        // saved as well: a made-up one would otherwise differ on the next lookup, and revoking it
        // would miss the pair issued below.
        db.run("UPDATE auth_tokens SET spent_at = ?, family = ? WHERE token_hash = ?", nowMs(),
               stored->family, Blob{digest});
        pair = issueTokensInFamily(db, config, stored->userId, stored->family);
    });
    return pair;
}

std::optional<std::string> accessForRefreshToken(Database& db, const Config& config,
                                                 const std::string& refresh) {
    const auto stored = findRefreshToken(db, tokenDigest(refresh));
    if (!stored || stored->spent)
        return std::nullopt;
    const auto access = randomToken();
    storeToken(db, access, "access", stored->userId, nowMs() + config.accessTtlSeconds * 1000,
               stored->family);
    return access;
}

void revokeSession(Database& db, const std::string& refresh, const std::optional<std::string>& access) {
    db.transaction([&] {
        const auto digest = tokenDigest(refresh);
        // A spent token is still found here, so signing out with one also ends its family.
        if (const auto stored = findRefreshToken(db, digest))
            revokeFamily(db, digest, stored->family);
        // Deleted by its own digest, so it goes even when the refresh token is unknown or belongs
        // to another family.
        if (access)
            db.run("DELETE FROM auth_tokens WHERE token_hash = ? AND kind = 'access'",
                   Blob{tokenDigest(*access)});
    });
}

void revokeAllSessions(Database& db, std::int64_t userId) {
    db.transaction([&] { db.run("DELETE FROM auth_tokens WHERE user_id = ?", userId); });
}
