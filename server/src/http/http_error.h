// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A refusal that reaches the client as a status and a JSON body. Handlers throw these; the one
// exception handler of the server (see server_app.cpp) writes them out.
class HttpError : public std::runtime_error {
public:
    HttpError(int status, nlohmann::json body)
        : std::runtime_error("http " + std::to_string(status))
        , m_status(status)
        , m_body(std::move(body)) {}
    int status() const { return m_status; }
    const nlohmann::json& body() const { return m_body; }
    // Extra response headers, e.g. Retry-After.
    const std::vector<std::pair<std::string, std::string>>& headers() const { return m_headers; }
    HttpError& withHeader(std::string name, std::string value) {
        m_headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }

private:
    int m_status;
    nlohmann::json m_body;
    std::vector<std::pair<std::string, std::string>> m_headers;
};

// 400 for one field: {"field": ["sentence"]}.
inline HttpError fieldError(const std::string& field, const std::string& sentence) {
    return HttpError(400, {{field, nlohmann::json::array({sentence})}});
}

// 400 about the request as a whole: {"detail": "sentence"}.
inline HttpError badRequest(const std::string& sentence) {
    return HttpError(400, {{"detail", sentence}});
}

inline HttpError unauthorized(const std::string& sentence = "Your session expired. Please log in again.") {
    return HttpError(401, {{"detail", sentence}});
}

inline HttpError forbidden(const std::string& sentence) {
    return HttpError(403, {{"detail", sentence}});
}

// Something that does not exist, or that belongs to someone else: the client cannot tell which.
inline HttpError notFound(const std::string& sentence = "Not found.") {
    return HttpError(404, {{"detail", sentence}});
}

inline HttpError conflict(const std::string& sentence) {
    return HttpError(409, {{"detail", sentence}});
}

inline HttpError payloadTooLarge(const std::string& sentence) {
    return HttpError(413, {{"detail", sentence}});
}

// 429: the client may try again after `retryAfterSeconds`.
inline HttpError tooManyRequests(const std::string& sentence, long long retryAfterSeconds) {
    HttpError error(429, {{"detail", sentence}});
    error.withHeader("Retry-After", std::to_string(retryAfterSeconds));
    return error;
}
