#include "accounts/auth_tokens.h"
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

void handleProfileChange(RequestContext& ctx) {
    const auto body = ctx.jsonBody();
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
    ctx.sendJson(userJson(*db, ctx.userId));
}

} // namespace

void registerAccountRoutes(httplib::Server& server, App& app) {
    addRoute(server, app, "POST", "/api/auth/register/", Auth::Public, registerAccount);
    addRoute(server, app, "POST", "/api/auth/token/", Auth::Public, signIn);
    addRoute(server, app, "POST", "/api/auth/token/refresh/", Auth::Public, refreshSession);
    addRoute(server, app, "GET", "/api/auth/me/", Auth::Required,
             [](RequestContext& ctx) { ctx.sendJson(userJson(*ctx.app.db(), ctx.userId)); });
    addRoute(server, app, "PATCH", "/api/auth/me/", Auth::Required, handleProfileChange);
}
