#include "accounts/auth_tokens.h"
#include "accounts/users.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "sharing/sharing.h"
#include "storage/clock.h"

#include <algorithm>
#include <cctype>

namespace {

// Failed sign-ins allowed per account name within one window before answering 429.
constexpr int kMaxFailedSignIns = 10;
constexpr std::int64_t kFailureWindowMs = 15 * 60 * 1000;

nlohmann::json sessionJson(Database& db, const TokenPair& tokens, std::int64_t userId) {
    return {{"access", tokens.access}, {"refresh", tokens.refresh}, {"user", userJson(db, userId)}};
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A password check for an unknown account costs as much as a real one, so timing does not tell
// which account names exist.
const std::string& decoyHash() {
    static const std::string hash = hashPassword(randomToken());
    return hash;
}

bool tooManyFailures(Database& db, const std::string& accountKey) {
    auto row = db.query("SELECT failures, window_started_at FROM sign_in_failures WHERE account_key = ?",
                        accountKey);
    return row.step() && row.int64(1) + kFailureWindowMs > nowMs() && row.int64(0) >= kMaxFailedSignIns;
}

void recordFailure(Database& db, const std::string& accountKey) {
    const auto now = nowMs();
    // Names that stopped failing long ago need no row; this keeps the table as small as the attack.
    db.run("DELETE FROM sign_in_failures WHERE window_started_at + ? <= ?", kFailureWindowMs, now);
    db.run("INSERT INTO sign_in_failures (account_key, failures, window_started_at) VALUES (?, 1, ?) "
           "ON CONFLICT (account_key) DO UPDATE SET "
           "failures = CASE WHEN window_started_at + ? > ? THEN failures + 1 ELSE 1 END, "
           "window_started_at = CASE WHEN window_started_at + ? > ? THEN window_started_at ELSE ? END",
           accountKey, now, kFailureWindowMs, now, kFailureWindowMs, now, now);
}

void registerAccount(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto email = checkedEmail(requiredString(body, "email", "Enter your email address."));
    const auto username = checkedUsername(optionalString(body, "username").value_or(""));
    const auto name = checkedName(optionalString(body, "name").value_or(""));
    const auto password = requiredString(body, "password", "Choose a password.");
    checkPassword(password);
    const auto passwordHash = hashPassword(password);

    auto db = ctx.app.db();
    requireEmailFree(*db, email);
    if (username)
        requireUsernameFree(*db, *username);
    std::int64_t userId = 0;
    TokenPair tokens;
    db->transaction([&] {
        db->run("INSERT INTO users (email, username, name, password_hash, created_at) VALUES (?, ?, ?, ?, ?)",
                email, username, name, passwordHash, nowMs());
        userId = db->lastInsertId();
        turnWaitingSharesIntoInvitations(*db, userId, email);
        tokens = issueTokens(*db, ctx.app.config(), userId);
    });
    ctx.sendJson(sessionJson(*db, tokens, userId), 201);
}

void signIn(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto account = trimmed(requiredString(body, "email", "Enter your email or username."));
    const auto password = requiredString(body, "password", "Enter your password.");
    const auto accountKey = lowerCase(account);

    std::optional<std::int64_t> userId;
    std::string storedHash;
    {
        auto db = ctx.app.db();
        if (tooManyFailures(*db, accountKey))
            throw tooManyRequests("Too many failed sign-ins. Wait a few minutes and try again.");
        auto row =
            db->query("SELECT id, password_hash FROM users WHERE email = ?1 OR username = ?1", account);
        if (row.step()) {
            userId = row.int64(0);
            storedHash = row.text(1);
        }
    }
    // Hashing is slow on purpose; the database stays free for others meanwhile.
    const bool good = verifyPassword(userId ? storedHash : decoyHash(), password) && userId;

    auto db = ctx.app.db();
    if (!good) {
        recordFailure(*db, accountKey);
        throw unauthorized("No account matches that email or username and password.");
    }
    db->run("DELETE FROM sign_in_failures WHERE account_key = ?", accountKey);
    const auto tokens = issueTokens(*db, ctx.app.config(), *userId);
    ctx.sendJson(sessionJson(*db, tokens, *userId));
}

void refreshSession(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto refresh = requiredString(body, "refresh", "Send the refresh token.");
    auto db = ctx.app.db();
    if (ctx.app.config().keepRefreshToken) {
        const auto access = accessForRefreshToken(*db, ctx.app.config(), refresh);
        if (!access)
            throw unauthorized();
        ctx.sendJson({{"access", *access}});
        return;
    }
    const auto tokens = rotateRefreshToken(*db, ctx.app.config(), refresh);
    if (!tokens)
        throw unauthorized();
    ctx.sendJson({{"access", tokens->access}, {"refresh", tokens->refresh}});
}

void updateProfile(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    // Read and check everything before changing anything.
    std::optional<std::string> name, email;
    std::optional<std::optional<std::string>> username;
    if (hasKey(body, "name"))
        name = checkedName(optionalString(body, "name").value_or(""));
    if (hasKey(body, "username"))
        username = checkedUsername(optionalString(body, "username").value_or(""));
    if (hasKey(body, "email"))
        email = checkedEmail(requiredString(body, "email", "Enter your email address."));
    const auto weekStartsOn = optionalInteger(body, "week_starts_on");
    if (weekStartsOn && (*weekStartsOn < 0 || *weekStartsOn > 6))
        throw fieldError("week_starts_on", "Pick a day from 0 (Monday) to 6 (Sunday).");
    const auto showWeekend = optionalBool(body, "show_weekend");

    auto db = ctx.app.db();
    if (email)
        requireEmailFree(*db, *email, ctx.userId);
    if (username && *username)
        requireUsernameFree(*db, **username, ctx.userId);
    db->transaction([&] {
        if (name)
            db->run("UPDATE users SET name = ? WHERE id = ?", *name, ctx.userId);
        if (username)
            db->run("UPDATE users SET username = ? WHERE id = ?", *username, ctx.userId);
        if (email) {
            db->run("UPDATE users SET email = ? WHERE id = ?", *email, ctx.userId);
            turnWaitingSharesIntoInvitations(*db, ctx.userId, *email);
        }
        if (weekStartsOn)
            db->run("UPDATE users SET week_starts_on = ? WHERE id = ?", *weekStartsOn, ctx.userId);
        if (showWeekend)
            db->run("UPDATE users SET show_weekend = ? WHERE id = ?", *showWeekend, ctx.userId);
    });
    ctx.sendJson(userJson(*db, ctx.userId));
}

} // namespace

void registerAccountRoutes(httplib::Server& server, App& app) {
    addRoute(server, app, "POST", "/api/auth/register/", Auth::Public, registerAccount);
    addRoute(server, app, "POST", "/api/auth/token/", Auth::Public, signIn);
    addRoute(server, app, "POST", "/api/auth/token/refresh/", Auth::Public, refreshSession);
    addRoute(server, app, "GET", "/api/auth/me/", Auth::Required,
             [](RequestContext& ctx) { ctx.sendJson(userJson(*ctx.app.db(), ctx.userId)); });
    addRoute(server, app, "PATCH", "/api/auth/me/", Auth::Required, updateProfile);
}
