#include "accounts/auth_tokens.h"

#include "http/config.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <sodium.h>

#include <semaphore>
#include <stdexcept>
#include <vector>

namespace {

void storeToken(Database& db, const std::string& token, const char* kind, std::int64_t userId,
                std::int64_t expiresAt) {
    db.run("INSERT INTO auth_tokens (token_hash, kind, user_id, expires_at) VALUES (?, ?, ?, ?)",
           Blob{tokenDigest(token)}, kind, userId, expiresAt);
}

// Each argon2id run takes 64 MB for a moment; a burst of sign-ins must not take the memory of the
// whole machine, so only a few run at once and the rest wait their turn.
std::counting_semaphore<> hashingSlots(2);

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
    std::string text(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    return text;
}

std::string tokenDigest(const std::string& token) {
    std::string digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(digest.data()),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return digest;
}

std::string hashPassword(const std::string& password) {
    const HashingSlot slot;
    char hash[crypto_pwhash_STRBYTES];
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
    const auto now = nowMs();
    TokenPair pair{randomToken(), randomToken()};
    db.transaction([&] {
        // Expired tokens of this account are of no use to anyone; drop them while we are here.
        db.run("DELETE FROM auth_tokens WHERE user_id = ? AND expires_at <= ?", userId, now);
        storeToken(db, pair.access, "access", userId, now + config.accessTtlSeconds * 1000);
        storeToken(db, pair.refresh, "refresh", userId, now + config.refreshTtlSeconds * 1000);
    });
    return pair;
}

std::optional<std::int64_t> userForAccessToken(Database& db, const std::string& token) {
    return db.scalar(
        "SELECT user_id FROM auth_tokens WHERE token_hash = ? AND kind = 'access' AND expires_at > ?",
        Blob{tokenDigest(token)}, nowMs());
}

std::optional<TokenPair> rotateRefreshToken(Database& db, const Config& config, const std::string& refresh) {
    std::optional<TokenPair> pair;
    db.transaction([&] {
        const auto digest = tokenDigest(refresh);
        const auto userId = db.scalar(
            "SELECT user_id FROM auth_tokens WHERE token_hash = ? AND kind = 'refresh' AND expires_at > ?",
            Blob{digest}, nowMs());
        if (!userId)
            return;
        db.run("DELETE FROM auth_tokens WHERE token_hash = ?", Blob{digest});
        pair = issueTokens(db, config, *userId);
    });
    return pair;
}

std::optional<std::string> accessForRefreshToken(Database& db, const Config& config,
                                                 const std::string& refresh) {
    const auto userId = db.scalar(
        "SELECT user_id FROM auth_tokens WHERE token_hash = ? AND kind = 'refresh' AND expires_at > ?",
        Blob{tokenDigest(refresh)}, nowMs());
    if (!userId)
        return std::nullopt;
    const auto access = randomToken();
    storeToken(db, access, "access", *userId, nowMs() + config.accessTtlSeconds * 1000);
    return access;
}

void revokeSession(Database& db, const std::string& refresh, const std::optional<std::string>& access) {
    db.transaction([&] {
        db.run("DELETE FROM auth_tokens WHERE token_hash = ? AND kind = 'refresh'",
               Blob{tokenDigest(refresh)});
        if (access)
            db.run("DELETE FROM auth_tokens WHERE token_hash = ? AND kind = 'access'",
                   Blob{tokenDigest(*access)});
    });
}

void revokeAllSessions(Database& db, std::int64_t userId) {
    db.transaction([&] { db.run("DELETE FROM auth_tokens WHERE user_id = ?", userId); });
}
