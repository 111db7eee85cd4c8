// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <string>

// One kept-alive loopback connection to brenu-server's API, as the app keeps one: each request
// leaves at once (no Nagle delay), signed in with a bearer token once there is one.
class ApiConnection {
public:
    explicit ApiConnection(int port, const std::string& token = {})
        : m_client("127.0.0.1", port) {
        m_client.set_keep_alive(true);
        m_client.set_tcp_nodelay(true);
        m_client.set_read_timeout(60, 0);
        if (!token.empty())
            useToken(token);
    }

    void useToken(const std::string& token) { m_headers = {{"Authorization", "Bearer " + token}}; }

    httplib::Result get(const std::string& path, const httplib::Headers& extra = {}) {
        auto headers = m_headers;
        headers.insert(extra.begin(), extra.end());
        return m_client.Get(("/api" + path).c_str(), headers);
    }
    httplib::Result post(const std::string& path, const nlohmann::json& body) {
        return m_client.Post(("/api" + path).c_str(), m_headers, body.dump(), "application/json");
    }
    httplib::Result patch(const std::string& path, const nlohmann::json& body) {
        return m_client.Patch(("/api" + path).c_str(), m_headers, body.dump(), "application/json");
    }

private:
    httplib::Client m_client;
    httplib::Headers m_headers;
};
