// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/http_session.h"

#include "http/request_handling.h"
#include "http/server_log.h"

#include <boost/asio/post.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

// After a refusal, what a client may still send before the socket closes regardless.
constexpr std::size_t kLingerBytes = 1024 * 1024;
constexpr std::chrono::seconds kLingerTime{2};

// A request that broke HTTP's rules, as opposed to a connection that ended or timed out.
bool isMalformedRequest(const beast::error_code& error) {
    // Both errors belong to Beast's HTTP category too, so they must be ruled out before the
    // category test below.
    if (error == http::error::end_of_stream || error == http::error::partial_message)
        return false;
    // bad_target serves only to get the category. The header and body limit errors share it, so
    // callers test for those first.
    return error.category() == http::make_error_code(http::error::bad_target).category();
}

} // namespace

HttpSession::HttpSession(net::ip::tcp::socket socket, ConnectionShared& shared)
    : m_stream(std::move(socket))
    , m_shared(shared) {
    ++m_shared.connections;
    beast::error_code ignored;
    const auto peer = m_stream.socket().remote_endpoint(ignored);
    // The client may be gone already; the address is then empty and the session still starts.
    m_remoteAddress = ignored ? std::string() : peer.address().to_string();
    // Answers go out in more than one write; without this, Nagle's algorithm holds the last one
    // back until the client's delayed acknowledgement, some 40 ms on a kept-alive connection.
    m_stream.socket().set_option(net::ip::tcp::no_delay(true), ignored);
}

// Pairs with the increment in the constructor, so the count is that of living sessions, including
// those still draining.
HttpSession::~HttpSession() {
    --m_shared.connections;
}

void HttpSession::readHeader() {
    const ServerLimits& limits = m_shared.limits;
    // A Beast parser reads a single message, so each request gets a new one. m_buffer is kept, as
    // it may already hold the start of the next request.
    m_headerParser.emplace();
    m_headerParser->header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    // The route, found once the headers are in, sets the body's limit.
    m_headerParser->body_limit(boost::none);
    m_bodyParser.reset();
    m_request = HttpRequest();
    m_route = nullptr;
    // 0 means that no user has been established. Without this reset, the next request on the
    // connection would run as the previous one's user.
    m_userId = 0;
    // The deadline covers the whole header, however slowly it trickles in.
    m_stream.expires_after(m_firstRequest ? limits.headerTimeout : limits.idleTimeout);
    http::async_read_header(
        m_stream, m_buffer, *m_headerParser,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onHeader(error); });
}

void HttpSession::onHeader(beast::error_code error) {
    m_started = std::chrono::steady_clock::now();
    if (error == http::error::header_limit)
        return refuse(431, "The request's headers are too large.");
    if (error && !isMalformedRequest(error)) {
        // The client went away, stayed silent or trickled too slowly: nobody is left to answer.
        return m_stream.close();
    }
    if (error)
        return refuse(400, "The request could not be read.");

    const auto& header = m_headerParser->get();
    if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) >
        m_shared.limits.maxHeaderLines)
        return refuse(431, "The request has too many headers.");

    m_request.method = std::string(header.method_string());
    m_request.target = std::string(header.target());
    m_request.remoteAddress = m_remoteAddress;
    for (const auto& field : header)
        m_request.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    m_keepAlive = header.keep_alive();
    if (!splitTarget(m_request.target, m_request.path, m_request.params))
        return refuse(400, "The request could not be read.");

    m_route = m_shared.router.find(m_request.method, m_request.path, m_request.matches);
    if (!m_route) {
        // A CalDAV resource that is there for other methods answers 405 and says which, as WebDAV
        // clients expect; the JSON API keeps its 404 for what it does not answer.
        const bool dav = m_request.path.rfind("/dav", 0) == 0;
        const auto allowed = dav ? m_shared.router.methodsFor(m_request.path) : std::string();
        if (!allowed.empty() && m_headerParser->is_done()) {
            auto answer = errorAnswer(405, "This method is not allowed here.");
            answer.setHeader("Allow", allowed);
            return send(std::move(answer), !m_keepAlive);
        }
        if (!allowed.empty())
            return refuse(405, "This method is not allowed here.", {{"Allow", allowed}});
        if (m_headerParser->is_done())
            return send(errorAnswer(404, "Not found."), !m_keepAlive);
        return refuse(404, "Not found.");
    }
    if (const auto length = m_headerParser->content_length(); length && *length > m_route->bodyLimit.bytes)
        return refuse(413, m_route->bodyLimit.tooLargeDetail);
    // With a body to come, the token is checked first; without one, with the handler.
    if (m_route->auth != Auth::Public && !m_headerParser->is_done())
        return authenticateThenReadBody();
    readBody();
}

void HttpSession::authenticateThenReadBody() {
    // The token is checked before a byte of the body is read: a stranger's upload costs nothing.
    m_stream.expires_never();
    const bool queued = m_shared.workers.tryPost([self = shared_from_this()] {
        HttpResponse refusal;
        const auto userId = authenticatedUser(self->m_shared.app, *self->m_route, self->m_request, refusal);
        // The worker only decides; sending and reading go back to the connection's executor.
        net::post(self->m_stream.get_executor(), [self, userId, refusal = std::move(refusal)]() mutable {
            if (!userId) {
                logRequest(self->m_request, refusal.status,
                           std::chrono::steady_clock::now() - self->m_started);
                // The unread body goes with the connection.
                return self->send(std::move(refusal), true);
            }
            // A nonzero id tells runHandler that the check is done, so it is not repeated after
            // the body.
            self->m_userId = *userId;
            self->readBody();
        });
    });
    // The job was not taken, so no worker holds the request and it can be answered from here.
    if (!queued)
        refuse(503, "The server is busy. Try again in a moment.", {{"Retry-After", "1"}});
}

std::size_t HttpSession::bodyBytesExpected() const {
    const auto length = m_headerParser->content_length();
    // Without a declared length the route's whole limit is assumed, which gives a chunked body the
    // time of the largest one allowed.
    return length ? static_cast<std::size_t>(*length) : m_route->bodyLimit.bytes;
}

void HttpSession::readBody() {
    if (m_headerParser->is_done())
        return runHandler();
    if (beast::iequals(m_headerParser->get()[http::field::expect], "100-continue")) {
        // Clients that ask first send their body only once told to go on.
        auto proceed = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        m_stream.expires_after(m_shared.limits.headerTimeout);
        // async_write keeps only a reference to the message, so the callback captures `proceed` to
        // keep it alive until the write ends.
        http::async_write(m_stream, *proceed,
                          [self = shared_from_this(), proceed](beast::error_code error, std::size_t) {
                              if (error)
                                  return self->m_stream.close();
                              // Removing the field makes the second call to readBody go on to the
                              // body; otherwise it would send "100 Continue" again and again.
                              self->m_headerParser->get().erase(http::field::expect);
                              self->readBody();
                          });
        return;
    }
    // The body parser carries on from the parsed header, and m_buffer may already hold body bytes
    // that came in with it.
    m_bodyParser.emplace(std::move(*m_headerParser));
    // Counted as it arrives, chunked or not: over the limit, the read stops there.
    m_bodyParser->body_limit(m_route->bodyLimit.bytes);
    m_stream.expires_after(m_shared.limits.transferTimeout(bodyBytesExpected()));
    http::async_read(
        m_stream, m_buffer, *m_bodyParser,
        [self = shared_from_this()](beast::error_code error, std::size_t) { self->onBody(error); });
}

void HttpSession::onBody(beast::error_code error) {
    // This error would also pass isMalformedRequest, so it must be tested first to get 413 rather
    // than 400.
    if (error == http::error::body_limit)
        return refuse(413, m_route->bodyLimit.tooLargeDetail);
    if (error == beast::error::timeout)
        return refuse(408, "The request took too long to arrive.");
    if (error && isMalformedRequest(error))
        return refuse(400, "The request could not be read.");
    if (error)
        return m_stream.close();
    m_request.body = std::move(m_bodyParser->get().body());
    runHandler();
}

void HttpSession::runHandler() {
    m_stream.expires_never();
    const bool queued = m_shared.workers.tryPost([self = shared_from_this()] {
        HttpResponse answer;
        // True for a protected route whose request has no body: the check and the handler then
        // share one job. When the check fails, `answer` holds the refusal.
        if (self->m_route->auth != Auth::Public && self->m_userId == 0) {
            if (const auto userId =
                    authenticatedUser(self->m_shared.app, *self->m_route, self->m_request, answer))
                self->m_userId = *userId;
        }
        // After a failed check the id is still 0, so the handler is skipped and the refusal goes
        // out. A public route runs with id 0.
        if (self->m_route->auth == Auth::Public || self->m_userId != 0)
            answer = answerRequest(self->m_shared.app, *self->m_route, self->m_request, self->m_userId);
        // Logged before the answer is written, so the duration does not include the sending.
        logRequest(self->m_request, answer.status, std::chrono::steady_clock::now() - self->m_started);
        net::post(self->m_stream.get_executor(), [self, answer = std::move(answer)]() mutable {
            self->send(std::move(answer), !self->m_keepAlive);
        });
    });
    if (!queued)
        refuse(503, "The server is busy. Try again in a moment.", {{"Retry-After", "1"}});
}

void HttpSession::refuse(int status, const std::string& detail, HttpHeaders extraHeaders) {
    HttpResponse answer = errorAnswer(status, detail);
    for (auto& [name, value] : extraHeaders)
        answer.setHeader(name, std::move(value));
    if (!m_request.method.empty())
        logRequest(m_request, status, std::chrono::steady_clock::now() - m_started);
    else
        logLine(LogLevel::Warning, "http", "Refused a request from %s: %d", m_remoteAddress.c_str(), status);
    send(std::move(answer), true);
}

void HttpSession::send(HttpResponse answer, bool closeAfter) {
    auto wire = std::make_shared<http::response<http::string_body>>();
    wire->version(11);
    wire->result(static_cast<unsigned>(answer.status));
    // insert adds a field where set would replace it, so a header given twice is sent twice.
    for (const auto& [name, value] : answer.headers)
        wire->insert(name, value);
    wire->keep_alive(!closeAfter);
    // Taken before the body is moved away below, because the deadline still needs it.
    const std::size_t size = answer.body.size();
    // A HEAD answer states the length without the content: a body of 1200 bytes gives
    // Content-Length 1200 and nothing after the headers.
    if (m_request.method == "HEAD") {
        wire->content_length(size);
    } else {
        wire->body() = std::move(answer.body);
        wire->prepare_payload();
    }
    // The write goes on after this function returns and its callback holds only the session, so
    // this member keeps the message alive until onSent.
    m_wireAnswer = wire;
    m_stream.expires_after(m_shared.limits.transferTimeout(size));
    http::async_write(m_stream, *wire,
                      [self = shared_from_this(), closeAfter](beast::error_code error, std::size_t) {
                          self->onSent(error, closeAfter);
                      });
}

void HttpSession::onSent(beast::error_code error, bool closeAfter) {
    m_wireAnswer.reset();
    if (error)
        return m_stream.close();
    if (closeAfter)
        return lingerThenClose();
    // From here on, the wait for a header uses the idle timeout instead of the header timeout.
    m_firstRequest = false;
    readHeader();
}

void HttpSession::lingerThenClose() {
    beast::error_code ignored;
    // Only the sending side is shut: the client sees the end of the answer while its remaining
    // bytes can still be read.
    m_stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    // Set once for the whole drain and not renewed by each read, so a client that keeps trickling
    // bytes is still cut off after two seconds.
    m_stream.expires_after(kLingerTime);
    drainThenClose(0);
}

void HttpSession::drainThenClose(std::size_t drained) {
    m_stream.async_read_some(net::buffer(m_drainBuffer), [self = shared_from_this(), drained](
                                                             beast::error_code error, std::size_t bytes) {
        // The client closing its side arrives as an error and is the normal end. Otherwise, 64
        // full reads of 16384 bytes make exactly 1048576, which is still allowed, and the next
        // byte closes the socket.
        if (error || drained + bytes > kLingerBytes)
            return self->m_stream.close();
        self->drainThenClose(drained + bytes);
    });
}
