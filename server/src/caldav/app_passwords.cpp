// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/app_passwords.h"

#include "accounts/auth_tokens.h"
#include "accounts/users.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace {

// Issues, lists and revokes app passwords, and checks the one sent with an HTTP Basic request.
// createAppPassword() stores a digest and hands the readable password back to its caller.
// appPasswordUser() reads the header, looks up the account, asks the sign-in throttle, and only
// then compares digests. Both sides go through hexDigest(), so changing it would make the stored
// passwords stop matching.
constexpr std::size_t kMaxNameCharacters = 100;
// Letters and digits that cannot be mistaken for one another when typed from the screen.
constexpr std::string_view kAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";
// Five groups of four with hyphens between them make 24 characters. Twenty of those are drawn from
// 31 symbols, which gives about 99 bits of randomness. The hyphens are part of the digested text,
// and nothing here strips them from what a client sends.
constexpr int kGroups = 5;
constexpr int kGroupLength = 4;
// Last use is noted at most this often, so that a syncing client does not write on every request.
constexpr std::int64_t kLastUsedResolutionMs = 60 * 60 * 1000;

// randombytes_uniform() excludes its upper bound, so each index is within the alphabet, and it
// picks every symbol with equal chance, which a plain remainder would not.
std::string randomPassword() {
    std::string password;
    for (int group = 0; group < kGroups; ++group) {
        if (group > 0)
            password += '-';
        for (int i = 0; i < kGroupLength; ++i)
            password += kAlphabet[randombytes_uniform(static_cast<std::uint32_t>(kAlphabet.size()))];
    }
    return password;
}

std::string hexDigest(const std::string& secret) {
    const auto digest = tokenDigest(secret);
    // sodium_bin2hex() writes two digits per byte and a terminating null, so 3 bytes would need 7
    // characters. The null is dropped again below.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(digest.data()),
                   digest.size());
    hex.pop_back();
    return hex;
}

// The WWW-Authenticate header tells the client to ask for a user name and password. Missing
// credentials and wrong ones both answer with it.
HttpError basicChallenge(const std::string& sentence) {
    return unauthorized(sentence).withHeader("WWW-Authenticate", R"(Basic realm="brenu", charset="UTF-8")");
}

struct BasicCredentials {
    std::string account;
    std::string password;
};

// Returns nothing for another scheme, bad base64 or a missing colon, so the caller treats them all
// as no credentials.
std::optional<BasicCredentials> basicCredentials(const HttpRequest& req) {
    const auto header = std::string(withoutOuterSpaces(req.header("Authorization")));
    constexpr std::string_view scheme = "basic ";
    // The length test also protects std::equal, which reads as many characters from the header as
    // the scheme has. Only the header side is lowered, so the scheme constant must stay in lower
    // case.
    if (header.size() <= scheme.size() ||
        !std::equal(scheme.begin(), scheme.end(), header.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
        return std::nullopt;
    const auto encoded = std::string(withoutOuterSpaces(std::string_view(header).substr(scheme.size())));
    // Base64 text is longer than what it encodes, so this size is enough; length then gives the
    // real one.
    std::string decoded(encoded.size(), '\0');
    std::size_t length = 0;
    // No ignored characters and no end pointer are passed, so any stray character makes the
    // decoding fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), encoded.c_str(),
                          encoded.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    decoded.resize(length);
    // Splits at the first colon, so a password may contain colons: "u:p:q" is account "u" with
    // password "p:q".
    const auto colon = decoded.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    return BasicCredentials{decoded.substr(0, colon), decoded.substr(colon + 1)};
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

NewAppPassword createAppPassword(Database& db, std::int64_t userId, const std::string& rawName) {
    const auto name = trimmed(rawName);
    if (name.empty())
        throw fieldError("name", "Name the device or app this password is for.");
    // Counted in characters and not bytes, so accented names are not cut short.
    if (characterCount(name) > kMaxNameCharacters)
        throw fieldError("name", "Keep the name under 100 characters.");
    // Revoking deletes the row, so a revoked password frees its place at once.
    if (db.scalar("SELECT COUNT(*) FROM app_passwords WHERE user_id = ?", userId).value_or(0) >=
        kMaxAppPasswords)
        throw badRequest("An account has at most " + std::to_string(kMaxAppPasswords) +
                         " app passwords. Revoke one you no longer use first.");
    NewAppPassword made{0, randomPassword()};
    made.id =
        db.insert("INSERT INTO app_passwords (user_id, name, secret_digest, created_at) VALUES (?, ?, ?, ?)",
                  userId, name, hexDigest(made.password), nowMs());
    return made;
}

// Newest first; the id settles the order of passwords made in the same millisecond. One that was
// never used has null as its last use.
nlohmann::json appPasswordsJson(Database& db, std::int64_t userId) {
    auto list = nlohmann::json::array();
    auto rows = db.query("SELECT id, name, created_at, last_used_at FROM app_passwords WHERE user_id = ? "
                         "ORDER BY created_at DESC, id DESC",
                         userId);
    while (rows.step()) {
        const auto lastUsed = rows.optInt64(3);
        list.push_back({{"id", rows.int64(0)},
                        {"name", rows.text(1)},
                        {"created_at", formatInstant(rows.int64(2))},
                        {"last_used_at", lastUsed ? nlohmann::json(formatInstant(*lastUsed)) : nullptr}});
    }
    return list;
}

// Searches the user's own list, so another account's id gives the same "not found" as an id that
// does not exist.
nlohmann::json appPasswordJson(Database& db, std::int64_t userId, std::int64_t passwordId) {
    for (auto& entry : appPasswordsJson(db, userId)) {
        if (entry.at("id") == passwordId)
            return entry;
    }
    throw notFound();
}

void revokeAppPassword(Database& db, std::int64_t userId, std::int64_t passwordId) {
    // The user id in the condition keeps one account from revoking another's password; no row
    // deleted means there was none to revoke.
    if (db.run("DELETE FROM app_passwords WHERE id = ? AND user_id = ?", passwordId, userId) == 0)
        throw notFound();
}

std::int64_t appPasswordUser(App& app, const HttpRequest& req) {
    const auto credentials = basicCredentials(req);
    if (!credentials)
        throw basicChallenge("Sign in with your user name and an app password.");
    const auto address = req.remoteAddress;
    std::optional<std::int64_t> userId;
    {
        auto db = app.readDb(ReadScope::OneStatement);
        if (const auto found = findCredentials(*db, credentials->account))
            userId = found->userId;
    }
    // A known account is counted by its id, such as "#42", so every spelling that finds it shares
    // one count. An unknown name is counted in lower case, so it is throttled too.
    const auto accountKey = userId ? "#" + std::to_string(*userId) : lowerCase(credentials->account);
    auto& throttle = app.signInThrottle();
    // Asked before the password is looked up, so even the right password is refused during the
    // wait. That refusal is not recorded as another failure.
    if (const auto wait = throttle.signInWait(accountKey, address); wait.count() > 0)
        throw tooManyRequests("Too many failed sign-ins. Wait a few minutes and try again.", wait.count());
    std::optional<std::int64_t> passwordId;
    bool noteUse = false;
    if (userId) {
        auto db = app.readDb(ReadScope::OneStatement);
        auto row =
            db->query("SELECT id, last_used_at FROM app_passwords WHERE user_id = ? AND secret_digest = ?",
                      *userId, hexDigest(credentials->password));
        if (row.step()) {
            passwordId = row.int64(0);
            const auto lastUsed = row.optInt64(1);
            // With a last use at 10:00, a request at 10:59 writes nothing and one at 11:01 does.
            noteUse = !lastUsed || *lastUsed < nowMs() - kLastUsedResolutionMs;
        }
    }
    // Last use is written at most once an hour: most requests only read.
    if (passwordId && noteUse) {
        auto db = app.db();
        const auto now = nowMs();
        // The age test is repeated in the statement because another request may have noted its use
        // since the read; this one then changes nothing.
        db->run("UPDATE app_passwords SET last_used_at = ? WHERE id = ? AND "
                "(last_used_at IS NULL OR last_used_at < ?)",
                now, *passwordId, now - kLastUsedResolutionMs);
    }
    // An unknown account and a wrong password both end here with the same answer. Past this point
    // userId holds a value, since a password is looked up only for a known user.
    if (!passwordId) {
        throttle.recordFailedSignIn(accountKey, address);
        throw basicChallenge(
            "No app password of that account matches. Make one in the app's account settings.");
    }
    return *userId;
}
