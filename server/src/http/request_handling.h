// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the connection code asks of the application. Runs on worker threads.

#include "http/http_message.h"
#include "http/router.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class App;

// An answer in the server's error shape: {"detail": ...}.
HttpResponse errorAnswer(int status, const std::string& detail);

// The account behind the request's bearer token (or, on a CalDAV route, its app password);
// nullopt, with the 401 or 429 answer in `refusal`, when it is missing, unknown or expired.
std::optional<std::int64_t> authenticatedUser(App& app, const Route& route, const HttpRequest& req,
                                              HttpResponse& refusal);

// Runs the route's handler for an (authenticated) request; a failure becomes its error answer.
HttpResponse answerRequest(App& app, const Route& route, const HttpRequest& req, std::int64_t userId);

// One line per request: method, path (public tokens hidden), status, time taken.
void logRequest(const HttpRequest& req, int status, std::chrono::steady_clock::duration taken);
