// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/idempotency.h"

#include "http/app.h"
#include "http/http_error.h"
#include "http/router.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <algorithm>

namespace {

// Remembers the answer to a write under the account's key, so that a repeat gets that answer
// instead of making a second change. idempotencyKeyOf picks out the key and answerOnce drives the
// rest: claimKey inserts or examines the row in one transaction, the handler runs outside it, and
// keepAnswer then fills the row in or deletes it. The row is the shared state, and a null status
// means claimed but not yet answered. The claim has to come before the handler, since the insert
// is what tells a first request from its repeats.
constexpr std::size_t kMaxKeyLength = 255;
// A first request that never stored its answer (its node went down mid-way) stops blocking the
// key after this long.
constexpr std::int64_t kAbandonedAfterMs = 5 * 60 * 1000;

bool isWrite(const std::string& method) {
    return method == "POST" || method == "PATCH" || method == "PUT" || method == "DELETE";
}

bool isUsableKey(const std::string& key) {
    // Accepts bytes 0x21 to 0x7e; spaces, control characters and non-ASCII bytes fail.
    return !key.empty() && key.size() <= kMaxKeyLength &&
           std::all_of(key.begin(), key.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// What makes two requests "the same": method, target and body.
std::string fingerprintOf(const HttpRequest& req) {
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    for (const std::string* part : {&req.method, &req.target, &req.body}) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part->data()), part->size());
        // The zero byte marks where a part ends. Without it, target "/a" with body "b" would hash
        // the same as target "/ab" with an empty body.
        const unsigned char separator = 0;
        crypto_generichash_update(&state, &separator, 1);
    }
    unsigned char digest[32];
    crypto_generichash_final(&state, digest, sizeof digest);
    // Two hex digits per byte and the closing NUL: 32 bytes need 65 characters.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

bool isKept(const HttpResponse& res) {
    // Other refusals are kept too, so repeating a request that got 400 under the same key gets
    // that 400 again.
    return res.status < 500 && res.status != 429;
}

std::string headersText(const HttpHeaders& headers) {
    auto list = nlohmann::json::array();
    for (const auto& [name, value] : headers)
        list.push_back({name, value});
    return list.dump();
}

HttpResponse storedAnswer(int status, const std::string& headers, const std::string& body) {
    HttpResponse res;
    res.status = status;
    // Parsing without exceptions means that damaged text gives an answer without headers, and
    // entries that are not pairs of strings are skipped.
    for (const auto& pair : nlohmann::json::parse(headers, nullptr, false))
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
            res.headers.emplace(pair[0].get<std::string>(), pair[1].get<std::string>());
    res.body = body;
    res.setHeader("Idempotent-Replayed", "true");
    return res;
}

HttpResponse refusal(const HttpError& error) {
    HttpResponse res;
    res.status = error.status();
    for (const auto& [name, value] : error.headers())
        res.setHeader(name, value);
    res.setBody(error.body().dump(), "application/json");
    return res;
}

// The handler runs for Fresh alone, which also covers an abandoned claim that is taken over.
enum class Claim { Fresh, Repeat, OtherRequest, InProgress, SecretGiven };

struct ClaimResult {
    Claim claim = Claim::Fresh;
    HttpResponse stored;
};

ClaimResult claimKey(Database& db, std::int64_t userId, const std::string& key,
                     const std::string& fingerprint) {
    ClaimResult result;
    db.transaction([&] {
        // A transaction may be run again after losing a conflict, so what an earlier attempt left
        // in the result is cleared.
        result = {};
        const auto now = nowMs();
        // Of two requests arriving together, one inserts the row and the other changes nothing and
        // goes on to read it.
        if (db.run("INSERT INTO idempotency_keys (user_id, key, fingerprint, created_at) "
                   "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (user_id, key) DO NOTHING",
                   userId, key, fingerprint, now) > 0)
            return;
        auto row = db.query("SELECT fingerprint, status, headers, body, created_at, withheld "
                            "FROM idempotency_keys WHERE user_id = ?1 AND key = ?2",
                            userId, key);
        if (!row.step())
            return; // forgotten in between: nothing to repeat
        // Compared before anything else, so a stored answer is not handed to a different request.
        if (row.text(0) != fingerprint) {
            result.claim = Claim::OtherRequest;
        } else if (!row.isNull(1) && row.boolean(5)) {
            // Tested ahead of Repeat because a withheld row has a status as well; replaying it
            // would send an empty body as if it were the answer.
            result.claim = Claim::SecretGiven;
        } else if (!row.isNull(1)) {
            result.claim = Claim::Repeat;
            result.stored = storedAnswer(static_cast<int>(row.int64(1)), row.text(2), row.text(3));
        } else if (now - row.int64(4) < kAbandonedAfterMs) {
            // A claim made four minutes ago is still in progress; from five minutes on it is taken
            // over below.
            result.claim = Claim::InProgress;
        } else {
            // Restarting the clock makes the next repeat see a claim in progress, while this
            // request stays Fresh and runs the handler.
            db.run("UPDATE idempotency_keys SET created_at = ?3 WHERE user_id = ?1 AND key = ?2", userId, key,
                   now);
        }
    });
    return result;
}

// Updates the row that claimKey inserted. Deleting it instead frees the key, so the next request
// with it runs for real.
void keepAnswer(Database& db, std::int64_t userId, const std::string& key, const HttpResponse& res) {
    db.transaction([&] {
        // A token or password is never written down: the key only remembers that it was answered.
        if (isKept(res) && res.holdsSecret)
            db.run("UPDATE idempotency_keys SET status = ?3, headers = '[]', body = '', withheld = 1 "
                   "WHERE user_id = ?1 AND key = ?2",
                   userId, key, res.status);
        else if (isKept(res))
            db.run("UPDATE idempotency_keys SET status = ?3, headers = ?4, body = ?5 WHERE user_id = ?1 AND "
                   "key = ?2",
                   userId, key, res.status, headersText(res.headers), res.body);
        else
            db.run("DELETE FROM idempotency_keys WHERE user_id = ?1 AND key = ?2", userId, key);
    });
}

} // namespace

std::optional<std::string> idempotencyKeyOf(const Route& route, const HttpRequest& req) {
    if (route.auth != Auth::Required || !isWrite(req.method) || req.headers.count("Idempotency-Key") == 0)
        return std::nullopt;
    // Trimmed before the check, which would refuse outer spaces.
    auto key = std::string(withoutOuterSpaces(req.header("Idempotency-Key")));
    if (!isUsableKey(key))
        throw badRequest("An Idempotency-Key is 1 to 255 visible characters.");
    return key;
}

HttpResponse answerOnce(App& app, std::int64_t userId, const std::string& key, const HttpRequest& req,
                        const std::function<HttpResponse()>& answer) {
    ClaimResult claimed;
    {
        // The handle goes out of scope with this block, so it is not held while answer() runs.
        auto db = app.db();
        claimed = claimKey(*db, userId, key, fingerprintOf(req));
    }
    switch (claimed.claim) {
    case Claim::Repeat:
        return claimed.stored;
    case Claim::OtherRequest:
        return refusal(
            HttpError(422, {{"detail", "This Idempotency-Key was already used for a different request."}}));
    case Claim::InProgress:
        return refusal(
            HttpError(409, {{"detail", "This request is still being answered. Try again shortly."}})
                .withHeader("Retry-After", "1"));
    case Claim::SecretGiven:
        return refusal(HttpError(409, {{"detail", "This request was already answered, and its answer held a "
                                                  "secret that is sent only once. Make a new request."}}));
    case Claim::Fresh:
        break;
    }
    HttpResponse res = answer();
    auto db = app.db();
    keepAnswer(*db, userId, key, res);
    return res;
}
