#pragma once

#include <string>

namespace httplib {
struct Response;
}

// Sets `body` as the whole answer, sent as it is. httplib would otherwise compress a text, JSON or
// HTML body for any client that accepts it, choosing brotli at its slowest quality when offered:
// that took seconds for a task list the app reads every 15 seconds (Qt asks for brotli), and
// longer than sending it uncompressed even with gzip on loopback.
void setUncompressedBody(httplib::Response& res, std::string body, const std::string& contentType);

// Whether a handler already gave the answer a body.
bool hasBody(const httplib::Response& res);
