// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Idempotency-Key on writes: a client that lost an answer sends the same request with the same
// key again and gets the first answer back, status included, instead of a second change. Keys
// are per account and kept at least a day (see forgetOldSyncRecords()). The same key with another
// request is refused with 422; a repeat that arrives while the first is still being answered gets
// 409 and Retry-After. An answer that holds a token or a password (HttpResponse::holdsSecret) is
// never kept: its repeats get 409 with a sentence saying the answer was already given.

#include "http/http_message.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class App;
struct Route;

// The key a signed-in write carries, if any. 400 when the header is there but no usable key.
std::optional<std::string> idempotencyKeyOf(const Route& route, const HttpRequest& req);

// Answers `req` with `answer()` the first time the key is seen, and with that stored answer on
// every repeat. Answers of 5xx and 429 are not kept: the client should try those again for real.
HttpResponse answerOnce(App& app, std::int64_t userId, const std::string& key, const HttpRequest& req,
                        const std::function<HttpResponse()>& answer);
