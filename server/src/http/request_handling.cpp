// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/request_handling.h"

#include "accounts/auth_tokens.h"
#include "caldav/app_passwords.h"
#include "http/app.h"
#include "http/http_error.h"
#include "http/log_text.h"
#include "http/server_log.h"
#include "storage/database_pool.h"
#include "sync/idempotency.h"

#include <exception>

namespace {

// Public pages are addressed by their secret token; the log names only the kind of page.
std::string loggablePath(const std::string& path) {
    // rfind() from position 0 matches only at the start, so /p/abc is logged as /p/[token].
    for (const char* prefix : {"/p/", "/invite/"}) {
        if (path.rfind(prefix, 0) == 0)
            return std::string(prefix) + "[token]";
    }
    return escapedForLog(path);
}

void writeJson(HttpResponse& res, int status, const nlohmann::json& body) {
    res.status = status;
    // By default dump() throws on invalid UTF-8. Replacing the bad bytes keeps an error answer
    // from failing while it is being written.
    res.setBody(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// Rethrows the held exception to sort it by type, so every caller shares one mapping to status and
// body. The specific types stand ahead of std::exception, which would otherwise catch any of them
// that derive from it.
HttpResponse failureAnswer(const HttpRequest& req, std::exception_ptr failure) {
    HttpResponse res;
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        for (const auto& [name, value] : error.headers())
            res.setHeader(name, value);
        writeJson(res, error.status(), error.body());
    } catch (const DatabaseBusy&) {
        // Every connection was taken longer than a request should wait: try again shortly.
        res.setHeader("Retry-After", "1");
        writeJson(res, 503, {{"detail", "The server is busy. Try again in a moment."}});
    } catch (const std::exception& error) {
        // The exception's text goes to the log only; the client gets a fixed sentence.
        logLine(LogLevel::Error, "http", "Request %s %s failed: %s", escapedForLog(req.method).c_str(),
                loggablePath(req.path).c_str(), escapedForLog(error.what()).c_str());
        writeJson(res, 500, {{"detail", "Something went wrong on the server."}});
    } catch (...) {
        logLine(LogLevel::Error, "http", "Request %s %s failed", escapedForLog(req.method).c_str(),
                loggablePath(req.path).c_str());
        writeJson(res, 500, {{"detail", "Something went wrong on the server."}});
    }
    return res;
}

} // namespace

HttpResponse errorAnswer(int status, const std::string& detail) {
    HttpResponse res;
    writeJson(res, status, {{"detail", detail}});
    return res;
}

// Only AppPassword routes take the first path. A Public route passed in here would be asked for a
// bearer token as well, so callers have to leave such routes out.
std::optional<std::int64_t> authenticatedUser(App& app, const Route& route, const HttpRequest& req,
                                              HttpResponse& refusal) {
    try {
        if (route.auth == Auth::AppPassword)
            return appPasswordUser(app, req);
        const auto token = bearerToken(req);
        if (!token)
            throw unauthorized("Please log in to continue.");
        // Comes after the token check, so a request without a token is refused before it asks for
        // a database.
        auto db = app.readDb(ReadScope::OneStatement);
        const auto userId = userForAccessToken(*db, *token);
        if (!userId)
            throw unauthorized();
        return userId;
    } catch (...) {
        // The refusal is written only on failure; on success the caller's object stays untouched.
        refusal = failureAnswer(req, std::current_exception());
        return std::nullopt;
    }
}

namespace {

// The handler fills the response through the context. If it throws, that half-filled response is
// dropped and a fresh one is returned, so no header or body set earlier mixes with the error.
HttpResponse runHandler(App& app, const Route& route, const HttpRequest& req, std::int64_t userId) {
    HttpResponse res;
    try {
        RequestContext ctx{req, res, app};
        // Handlers of public routes see user 0, whatever id was passed in.
        ctx.userId = route.auth != Auth::Public ? userId : 0;
        route.handler(ctx);
        return res;
    } catch (...) {
        return failureAnswer(req, std::current_exception());
    }
}

} // namespace

// Requests without an idempotency key go straight to the handler. Handler exceptions have already
// become responses inside runHandler, so answerOnce gets an error as an ordinary answer, and the
// catch here covers the key lookup and answerOnce itself.
HttpResponse answerRequest(App& app, const Route& route, const HttpRequest& req, std::int64_t userId) {
    try {
        const auto key = idempotencyKeyOf(route, req);
        if (!key)
            return runHandler(app, route, req, userId);
        return answerOnce(app, userId, *key, req, [&] { return runHandler(app, route, req, userId); });
    } catch (...) {
        return failureAnswer(req, std::current_exception());
    }
}

void logRequest(const HttpRequest& req, int status, std::chrono::steady_clock::duration taken) {
    // The cast drops fractions, so 1.9 ms is logged as 1.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(taken).count();
    // The path without its query string: queries may carry ids we do not need in the log.
    logLine(LogLevel::Info, "http", "%s %s %d %lldms", escapedForLog(req.method).c_str(),
            loggablePath(req.path).c_str(), status, static_cast<long long>(ms));
}
