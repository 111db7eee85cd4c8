// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A small JSON client for the server tests: one signed-in (or anonymous) session over loopback.

#include "test_server.h"

#include <QtTest>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

using nlohmann::json;

struct Reply {
    int status = 0; // 0: no answer at all
    json body;      // null for an empty or non-JSON body
    std::string text;
    httplib::Headers headers;

    std::string header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// What came back, with the body read as JSON where it is JSON.
inline Reply replyOf(const httplib::Result& result) {
    Reply reply;
    if (!result)
        return reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.headers = result->headers;
    reply.body = json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded())
        reply.body = nullptr;
    return reply;
}

class ApiSession {
public:
    explicit ApiSession(const TestServer& server)
        : m_client(server.host().toStdString(), server.port()) {
        m_client.set_read_timeout(30, 0);
    }

    std::string access;
    std::string refresh;
    json user;

    Reply get(const std::string& path) { return replyOf(m_client.Get(("/api" + path).c_str(), headers())); }
    // A GET with more headers, e.g. {{"If-None-Match", tag}}.
    Reply get(const std::string& path, const httplib::Headers& extra) {
        auto all = headers();
        all.insert(extra.begin(), extra.end());
        return replyOf(m_client.Get(("/api" + path).c_str(), all));
    }
    Reply post(const std::string& path, const json& body = nullptr) {
        return replyOf(m_client.Post(("/api" + path).c_str(), headers(), body.is_null() ? "" : body.dump(),
                                     "application/json"));
    }
    Reply postRaw(const std::string& path, const std::string& body) {
        return replyOf(m_client.Post(("/api" + path).c_str(), headers(), body, "application/json"));
    }
    Reply patch(const std::string& path, const json& body) {
        return replyOf(m_client.Patch(("/api" + path).c_str(), headers(), body.dump(), "application/json"));
    }
    Reply del(const std::string& path) {
        return replyOf(m_client.Delete(("/api" + path).c_str(), headers()));
    }
    // Any method with more headers, e.g. {{"If-Match", tag}} or {{"Idempotency-Key", key}}.
    Reply send(const std::string& method, const std::string& path, const json& body,
               const httplib::Headers& extra) {
        httplib::Request request;
        request.method = method;
        request.path = "/api" + path;
        request.headers = headers();
        request.headers.insert(extra.begin(), extra.end());
        if (!body.is_null()) {
            request.body = body.dump();
            request.headers.emplace("Content-Type", "application/json");
        }
        return replyOf(m_client.send(request));
    }
    // A page outside /api, by path or by absolute URL on this server.
    Reply page(const std::string& path) {
        auto start = path.find("://");
        auto local = start == std::string::npos ? path : path.substr(path.find('/', start + 3));
        return replyOf(m_client.Get(local.c_str()));
    }

    // Signs up and keeps the session; the reply is returned for checks.
    Reply signUp(const std::string& email, const std::string& username, const std::string& name = "",
                 const std::string& password = "password1") {
        auto reply = post("/auth/register/",
                          {{"email", email}, {"username", username}, {"name", name}, {"password", password}});
        keep(reply);
        return reply;
    }
    Reply signIn(const std::string& account, const std::string& password = "password1") {
        auto reply = post("/auth/token/", {{"email", account}, {"password", password}});
        keep(reply);
        return reply;
    }

private:
    void keep(const Reply& reply) {
        if (reply.status / 100 == 2 && reply.body.is_object()) {
            access = reply.body.value("access", "");
            refresh = reply.body.value("refresh", "");
            user = reply.body.value("user", json());
        }
    }
    httplib::Headers headers() const {
        if (access.empty())
            return {};
        return {{"Authorization", "Bearer " + access}};
    }
    httplib::Client m_client;
};

// The first sentence of a 400 answer for `field`, or empty.
inline std::string fieldSentence(const Reply& reply, const std::string& field) {
    if (!reply.body.is_object() || !reply.body.contains(field) || !reply.body[field].is_array() ||
        reply.body[field].empty())
        return {};
    return reply.body[field][0].get<std::string>();
}

inline QByteArray describe(const Reply& reply) {
    return QByteArray::fromStdString(std::to_string(reply.status) + " " + reply.text);
}

// QCOMPARE on a status with the body shown on failure.
// The reply expression is evaluated once.
#define EXPECT_STATUS(reply, expected)                                                                       \
    do {                                                                                                     \
        const Reply& checkedReply_ = (reply);                                                                \
        QVERIFY2(checkedReply_.status == (expected), describe(checkedReply_).constData());                   \
    } while (false)
