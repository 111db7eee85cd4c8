// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "accounts/mail_outbox.h"
#include "accounts/sign_in_throttle.h"
#include "http/config.h"
#include "http/http_message.h"
#include "http/router.h"
#include "storage/database.h"
#include "storage/database_pool.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// Exclusive use of the node's writing connection for as long as this object lives.
class DbLock {
public:
    explicit DbLock(DatabasePool& pool)
        : m_pool(&pool)
        , m_db(&pool.takeWriter()) {}
    DbLock(DbLock&& other) noexcept
        : m_pool(std::exchange(other.m_pool, nullptr))
        , m_db(other.m_db) {}
    DbLock& operator=(DbLock&&) = delete;
    ~DbLock() {
        if (m_pool)
            m_pool->releaseWriter();
    }
    Database* operator->() { return m_db; }
    Database& operator*() { return *m_db; }

private:
    DatabasePool* m_pool;
    Database* m_db;
};

// A connection that only reads, in one snapshot of the database (or, with ReadScope::OneStatement,
// for one statement), for as long as this object lives.
class ReadDb {
public:
    explicit ReadDb(DatabasePool& pool, ReadScope scope = ReadScope::Snapshot)
        : m_pool(&pool)
        , m_db(&pool.takeReader(scope))
        , m_scope(scope) {}
    ReadDb(ReadDb&& other) noexcept
        : m_pool(std::exchange(other.m_pool, nullptr))
        , m_db(other.m_db)
        , m_scope(other.m_scope) {}
    ReadDb& operator=(ReadDb&&) = delete;
    ~ReadDb() {
        if (m_pool)
            m_pool->releaseReader(*m_db, m_scope);
    }
    Database* operator->() { return m_db; }
    Database& operator*() { return *m_db; }

private:
    DatabasePool* m_pool;
    Database* m_db;
    ReadScope m_scope;
};

// What every handler shares: the settings and the database.
class App {
public:
    explicit App(Config config);

    const Config& config() const { return m_config; }
    // The absolute origin for addresses handed out (attachments, public links, invitations).
    const std::string& publicBase() const { return m_publicBase; }
    void setBoundPort(int port);

    // Holds the writing connection for the caller alone until the returned lock goes out of scope,
    // after everyone who asked before. Keep it short: never hash a password or wait on the network
    // while holding it. Throws DatabaseBusy when the wait grows too long.
    DbLock db() { return DbLock(*m_pool); }
    // A connection that only reads, in a snapshot of its own: reads go on while others write.
    ReadDb readDb(ReadScope scope = ReadScope::Snapshot) { return ReadDb(*m_pool, scope); }

    SignInThrottle& signInThrottle() { return m_signInThrottle; }
    MailOutbox& mail() { return m_mail; }

private:
    Config m_config;
    SignInThrottle m_signInThrottle;
    MailOutbox m_mail;
    std::string m_publicBase;
    std::unique_ptr<DatabasePool> m_pool;
};

// One request on its way through a handler.
struct RequestContext {
    const HttpRequest& req;
    HttpResponse& res;
    App& app;
    std::int64_t userId = 0; // the signed-in account; 0 on public routes

    // The id captured by the route's regex group `group` (e.g. "/api/todos/(\\d+)/").
    std::int64_t pathId(std::size_t group = 1) const;
    // A query parameter, when present.
    std::optional<std::string> query(const std::string& key) const;
    // A query parameter that must be an id when present (400 on the given field otherwise).
    std::optional<std::int64_t> queryId(const std::string& key) const;
    // Where the request came from, through trusted proxies (see http/client_address.h).
    std::string clientAddress() const;
    // The body as a JSON object; 400 when it is not one.
    nlohmann::json jsonBody() const;

    void sendJson(const nlohmann::json& body, int status = 200);
    // An answer already written as JSON text.
    void sendJsonText(std::string body, int status = 200);
    void sendNoContent();
};

// The token of an "Authorization: Bearer ..." header, if the request has one.
std::optional<std::string> bearerToken(const HttpRequest& req);

// Registers `pattern` (a full-path regex) for `method` ("GET", "POST", "PATCH", "DELETE", "PUT", and the
// WebDAV methods that CalDAV needs). With Auth::Required (a bearer token) or Auth::AppPassword (HTTP
// Basic) the credentials are checked before the body is read and ctx.userId is set; missing or wrong
// ones answer 401 before the handler runs. A body beyond `bodyLimit` is refused with 413 while it
// arrives.
void addRoute(Router& router, const std::string& method, const std::string& pattern, Auth auth,
              RouteHandler handler, BodyLimit bodyLimit = {});
