// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/auth_tokens.h"
#include "accounts/confirmation_routes.h"
#include "accounts/users.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/json_input.h"
#include "http/routes.h"
#include "http/visible_text.h"

#include <algorithm>
#include <cctype>

namespace {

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

void registerAccount(RequestContext& ctx) {
    if (!ctx.app.config().signUpOpen)
        throw forbidden("Ask the administrator for an account.");
    const auto address = ctx.clientAddress();
    auto& throttle = ctx.app.signInThrottle();
    if (const auto wait = throttle.signUpWait(address); wait.count() > 0)
        throw tooManyRequests("Too many sign-ups from this address. Wait a few minutes and try again.",
                              wait.count());
    throttle.recordSignUp(address);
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
        userId = insertUser(*db, email, username, name, passwordHash);
        tokens = issueTokens(*db, ctx.app.config(), userId);
    });
    mailConfirmationLink(ctx.app, *db, userId, email);
    ctx.res.holdsSecret = true;
    ctx.sendJson(sessionJson(*db, tokens, userId), 201);
}

void signIn(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto account =
        trimmed(withoutHiddenControls(requiredString(body, "email", "Enter your email or username.")));
    const auto password = requiredString(body, "password", "Enter your password.");
    const auto address = ctx.clientAddress();

    std::optional<std::int64_t> userId;
    std::string storedHash;
    {
        auto db = ctx.app.db();
        if (const auto credentials = findCredentials(*db, account)) {
            userId = credentials->userId;
            storedHash = credentials->passwordHash;
        }
    }
    // An account counts once whether it is named by address or user name; unknown names by their text.
    const auto accountKey = userId ? "#" + std::to_string(*userId) : lowerCase(account);
    auto& throttle = ctx.app.signInThrottle();
    // Counted as failed before the slow check; a right password takes it back below.
    if (const auto wait = throttle.reserveSignIn(accountKey, address); wait.count() > 0)
        throw tooManyRequests("Too many failed sign-ins. Wait a few minutes and try again.", wait.count());
    // Hashing is slow on purpose; the database stays free for others meanwhile.
    const bool good = verifyPassword(userId ? storedHash : decoyHash(), password) && userId;
    if (!good)
        throw unauthorized("No account matches that email or username and password.");
    throttle.recordSignIn(accountKey, address);

    auto db = ctx.app.db();
    const auto tokens = issueTokens(*db, ctx.app.config(), *userId);
    ctx.res.holdsSecret = true;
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
        ctx.res.holdsSecret = true;
        ctx.sendJson({{"access", *access}});
        return;
    }
    const auto tokens = rotateRefreshToken(*db, ctx.app.config(), refresh);
    if (!tokens)
        throw unauthorized();
    ctx.res.holdsSecret = true;
    ctx.sendJson({{"access", tokens->access}, {"refresh", tokens->refresh}});
}

void handleProfileChange(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    // Taking the other fields and dropping this one would tell the user their password changed.
    if (hasKey(body, "password"))
        throw fieldError("password", "The password cannot be changed here.");
    // Read and check everything before changing anything.
    ProfileChange change;
    if (hasKey(body, "name"))
        change.name = checkedName(optionalString(body, "name").value_or(""));
    if (hasKey(body, "username"))
        change.username = checkedUsername(optionalString(body, "username").value_or(""));
    if (hasKey(body, "email"))
        change.email = checkedEmail(requiredString(body, "email", "Enter your email address."));
    change.weekStartsOn = optionalInteger(body, "week_starts_on");
    if (change.weekStartsOn && (*change.weekStartsOn < 0 || *change.weekStartsOn > 6))
        throw fieldError("week_starts_on", "Pick a day from 0 (Monday) to 6 (Sunday).");
    change.showWeekend = optionalBool(body, "show_weekend");

    auto db = ctx.app.db();
    if (change.email)
        requireEmailFree(*db, *change.email, ctx.userId);
    if (change.username && *change.username)
        requireUsernameFree(*db, **change.username, ctx.userId);
    updateProfile(*db, ctx.userId, change);
    auto user = userJson(*db, ctx.userId);
    if (change.email && !user["email_confirmed"].get<bool>())
        mailConfirmationLink(ctx.app, *db, ctx.userId, user["email"].get<std::string>());
    ctx.sendJson(user);
}

// The app's sign-out: the refresh token it held stops working on the server too. The answer is the
// same whatever the token was, so it tells nothing about other people's tokens.
void signOut(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto refresh = requiredString(body, "refresh", "Send the refresh token.");
    revokeSession(*ctx.app.db(), refresh, bearerToken(ctx.req));
    ctx.sendNoContent();
}

// Changes the password once the current one is given, and ends every session of the account: a
// session opened with the old password is not one the user vouches for any more. The device that
// asked stays signed in with the new pair of tokens in the answer.
void changePassword(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
    const auto current = requiredString(body, "current_password", "Enter your current password.");
    const auto fresh = requiredString(body, "new_password", "Enter a new password.");
    try {
        checkPassword(fresh);
    } catch (const HttpError&) {
        throw fieldError("new_password", characterCount(fresh) < 8
                                             ? "Use at least 8 characters for the password."
                                             : "Use at most 1024 characters for the password.");
    }
    std::string storedHash;
    {
        auto db = ctx.app.db();
        auto row = db->query("SELECT password_hash FROM users WHERE id = ?", ctx.userId);
        if (!row.step())
            throw unauthorized();
        storedHash = row.text(0);
    }
    // Guessing the current password here is throttled like guessing it at sign-in.
    const auto accountKey = "#" + std::to_string(ctx.userId);
    auto& throttle = ctx.app.signInThrottle();
    if (const auto wait = throttle.reserveSignIn(accountKey, ctx.clientAddress()); wait.count() > 0)
        throw tooManyRequests("Too many wrong passwords. Wait a few minutes and try again.", wait.count());
    if (!verifyPassword(storedHash, current))
        throw fieldError("current_password", "That is not your current password.");
    throttle.recordSignIn(accountKey, ctx.clientAddress());
    const auto newHash = hashPassword(fresh);

    auto db = ctx.app.db();
    TokenPair tokens;
    db->transaction([&] {
        db->run("UPDATE users SET password_hash = ? WHERE id = ?", newHash, ctx.userId);
        revokeAllSessions(*db, ctx.userId);
        tokens = issueTokens(*db, ctx.app.config(), ctx.userId);
    });
    ctx.res.holdsSecret = true;
    ctx.sendJson({{"access", tokens.access}, {"refresh", tokens.refresh}});
}

void signOutEverywhere(RequestContext& ctx) {
    revokeAllSessions(*ctx.app.db(), ctx.userId);
    ctx.sendNoContent();
}

} // namespace

void registerAccountRoutes(Router& router) {
    addRoute(router, "POST", "/api/auth/register/", Auth::Public, registerAccount);
    addRoute(router, "POST", "/api/auth/token/", Auth::Public, signIn);
    addRoute(router, "POST", "/api/auth/token/refresh/", Auth::Public, refreshSession);
    addRoute(router, "GET", "/api/auth/me/", Auth::Required,
             [](RequestContext& ctx) { ctx.sendJson(userJson(*ctx.app.readDb(), ctx.userId)); });
    addRoute(router, "PATCH", "/api/auth/me/", Auth::Required, handleProfileChange);
    addRoute(router, "POST", "/api/auth/logout/", Auth::Public, signOut);
    addRoute(router, "POST", "/api/auth/logout-all/", Auth::Required, signOutEverywhere);
    addRoute(router, "POST", "/api/auth/password/", Auth::Required, changePassword);
    registerConfirmationRoutes(router);
}
