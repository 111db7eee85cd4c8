#include "http/server_app.h"

#include "http/app.h"
#include "http/http_error.h"
#include "http/log_text.h"
#include "http/response_body.h"
#include "http/routes.h"
#include "storage/database.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using SteadyClock = std::chrono::steady_clock;

// httplib runs pre-routing, the handler and the logger for one request on the same worker thread.
thread_local SteadyClock::time_point requestStarted;

// Public pages are addressed by their secret token; the log names only the kind of page.
std::string loggablePath(const std::string& path) {
    for (const char* prefix : {"/p/", "/invite/"}) {
        if (path.rfind(prefix, 0) == 0)
            return std::string(prefix) + "[token]";
    }
    return escapedForLog(path);
}

bool isFileDownload(const httplib::Request& req) {
    const std::string_view path = req.path;
    return req.method == "GET" && path.rfind("/api/attachments/", 0) == 0 && path.size() > 10 &&
           path.substr(path.size() - 10) == "/download/";
}

void logLine(const httplib::Request& req, const httplib::Response& res) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - requestStarted).count();
    // The path without its query string: queries may carry ids we do not need in the log.
    std::fprintf(stderr, "%s %s %d %lldms\n", escapedForLog(req.method).c_str(),
                 loggablePath(req.path).c_str(), res.status, static_cast<long long>(ms));
}

void writeJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    setUncompressedBody(res, body.dump(), "application/json");
}

void answerFailure(const httplib::Request& req, httplib::Response& res, std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        for (const auto& [name, value] : error.headers())
            res.set_header(name, value);
        writeJson(res, error.status(), error.body());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Request %s %s failed: %s\n", escapedForLog(req.method).c_str(),
                     loggablePath(req.path).c_str(), escapedForLog(error.what()).c_str());
        writeJson(res, 500, {{"detail", "Something went wrong on the server."}});
    } catch (...) {
        std::fprintf(stderr, "Request %s %s failed\n", escapedForLog(req.method).c_str(),
                     loggablePath(req.path).c_str());
        writeJson(res, 500, {{"detail", "Something went wrong on the server."}});
    }
}

// Answers that httplib produces itself (no route, body too large) get the same JSON shape.
httplib::Server::HandlerResponse fillEmptyError(const httplib::Request&, httplib::Response& res) {
    if (hasBody(res))
        return httplib::Server::HandlerResponse::Unhandled;
    switch (res.status) {
    case 404:
        writeJson(res, 404, {{"detail", "Not found."}});
        break;
    case 413:
        writeJson(res, 413, {{"detail", "That is too large to upload."}});
        break;
    case 405:
        writeJson(res, 405, {{"detail", "That method is not allowed here."}});
        break;
    default:
        writeJson(res, res.status, {{"detail", "The request could not be handled."}});
        break;
    }
    return httplib::Server::HandlerResponse::Handled;
}

} // namespace

void configureServer(httplib::Server& server, App& app) {
    // Room for a file of the largest allowed size plus its multipart framing.
    server.set_payload_max_length(static_cast<std::size_t>(app.config().maxUploadBytes) + 64 * 1024);
    // Desktop clients keep several idle keep-alive connections open, each holding a worker; a
    // roomy pool keeps one busy client from queueing another's requests.
    // Answers go out in more than one write; without this, Nagle's algorithm holds the last one
    // back until the client's delayed acknowledgement, some 40 ms on a kept-alive connection.
    server.set_tcp_nodelay(true);
    // httplib closes a kept-alive connection after 5 requests by default, so every fifth tick or
    // edit paid for a new connection. The idle timeout stays short: each open connection holds a
    // worker thread.
    server.set_keep_alive_max_count(1000);
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        requestStarted = SteadyClock::now();
        // httplib answers several ranges with one part each, so seven hundred ranges of a page
        // made an answer seven hundred times its size; and a range of a JSON answer or a page is
        // only a broken piece of it. One range of a file download is honoured; anything else gets
        // the whole answer. The request object is the server's own, handed here as const only.
        if (!req.ranges.empty() && (req.ranges.size() > 1 || !isFileDownload(req)))
            const_cast<httplib::Request&>(req).ranges.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger(logLine);
    server.set_exception_handler(answerFailure);
    server.set_error_handler(httplib::Server::HandlerWithResponse(fillEmptyError));
    registerAllRoutes(server, app);
}
