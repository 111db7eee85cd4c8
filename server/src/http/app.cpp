// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/app.h"

#include "accounts/sign_in_counts.h"
#include "attachments/attachment_store.h"
#include "http/client_address.h"
#include "http/http_error.h"
#include "http/server_log.h"
#include "storage/data_folder.h"
#include "storage/migrations.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <stdexcept>

namespace {

// Sets up the server's shared state at start and gives request handlers common ways to read input
// and write answers. The App constructor prepares the data folder, then migrates the database and
// tidies attachments over one connection, which it finally hands to the pool. The RequestContext
// methods that read ids and JSON bodies report bad input by throwing HTTP errors, so handlers need
// no error path of their own. Ids from paths and queries share one parser, which takes only whole
// numbers above zero.
std::optional<std::int64_t> parseId(const std::string& text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value <= 0)
        return std::nullopt;
    return value;
}

// How long a request waits for a database connection before the server says it is busy.
constexpr std::chrono::seconds kLongestDatabaseWait{20};

// Warnings about the folder are logged and the start goes on. The result is the location that
// openDatabase takes, for either kind of database.
std::string prepareDataDir(const Config& config) {
    const auto databaseFile = config.usesPostgres() ? std::string() : config.databasePath();
    for (const auto& warning : prepareDataFolder(config.dataDir, databaseFile))
        logLine(LogLevel::Warning, "storage", "%s", warning.c_str());
    return config.databaseLocation();
}

} // namespace

// The throttle's callback asks for a connection each time it runs, because no database is open yet
// when it is built. It holds `this`, so the App must stay at its address.
App::App(Config config)
    : m_config(std::move(config))
    , m_signInThrottle(
          std::make_unique<DatabaseThrottleCounts>([this](const std::function<void(Database&)>& work) {
              auto db = this->db();
              work(*db);
          }))
    , m_mail(m_config.smtpUrl, m_config.mailFrom)
    , m_publicBase(m_config.publicBase) {
    const auto location = prepareDataDir(m_config);
    auto writer = openDatabase(location);
    applyMigrations(*writer);
    // Files whose rows went away while the server was down (or mid-request) are cleaned up now.
    removeDeletedAttachmentFiles(*writer, m_config.dataDir);
    sweepAttachmentFolder(*writer, m_config.dataDir);
    // The readers open the database as the migrations left it.
    m_pool = std::make_unique<DatabasePool>(std::move(writer), location, m_config.readerCount(),
                                            kLongestDatabaseWait);
}

// Without a configured base, m_publicBase stays empty until this call, as the address needs the
// port.
void App::setBoundPort(int port) {
    m_config.port = port;
    if (m_config.publicBase.empty())
        m_publicBase = "http://" + m_config.host + ":" + std::to_string(port);
}

std::int64_t RequestContext::pathId(std::size_t group) const {
    if (group >= req.matches.size())
        throw notFound();
    const auto id = parseId(req.matches[group].str());
    if (!id)
        throw notFound();
    return *id;
}

std::optional<std::string> RequestContext::query(const std::string& key) const {
    if (!req.hasParam(key))
        return std::nullopt;
    return req.param(key);
}

// An absent parameter gives nullopt, but "0" or "12x" throws, so a mistyped id is not taken for a
// missing one.
std::optional<std::int64_t> RequestContext::queryId(const std::string& key) const {
    const auto text = query(key);
    if (!text)
        return std::nullopt;
    const auto id = parseId(*text);
    if (!id)
        throw fieldError(key, "Give the id as a whole number.");
    return id;
}

std::string RequestContext::clientAddress() const {
    return ::clientAddress(req, app.config().trustedProxies);
}

// The size is tested before parsing, so an oversized body costs no parse. With exceptions off,
// broken JSON comes back as a discarded value.
nlohmann::json RequestContext::jsonBody() const {
    if (req.body.size() > kMaxJsonBodyBytes)
        throw payloadTooLarge("That request is too large.");
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw badRequest("Send the request body as a JSON object.");
    return body;
}

void RequestContext::sendJson(const nlohmann::json& body, int status) {
    res.status = status;
    // By default dump throws on broken UTF-8; the replace handler writes U+FFFD instead.
    res.setBody(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void RequestContext::sendJsonText(std::string body, int status) {
    res.status = status;
    // Moved, not copied: list answers run to megabytes.
    res.setBody(std::move(body), "application/json");
}

void RequestContext::sendNoContent() {
    res.status = 204;
}

std::optional<std::string> bearerToken(const HttpRequest& req) {
    const auto header = req.header("Authorization");
    static const std::string prefix = "Bearer ";
    // A header with nothing after the prefix counts as no token, so a returned token is not empty.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return header.substr(prefix.size());
}

void addRoute(Router& router, const std::string& method, const std::string& pattern, Auth auth,
              RouteHandler handler, BodyLimit bodyLimit) {
    static const char* const kMethods[] = {"GET",      "POST",   "PATCH",     "DELETE",     "PUT", "OPTIONS",
                                           "PROPFIND", "REPORT", "PROPPATCH", "MKCALENDAR", "MOVE"};
    // A mistyped method fails at registration instead of leaving a route that no request reaches.
    if (std::find(std::begin(kMethods), std::end(kMethods), method) == std::end(kMethods))
        throw std::invalid_argument("unsupported method " + method);
    router.add(Route{method, std::regex(pattern), auth, std::move(bodyLimit), std::move(handler)});
}
