#include "http/response_body.h"

#include <httplib.h>
#include <memory>

void setUncompressedBody(httplib::Response& res, std::string body, const std::string& contentType) {
    if (body.empty()) {
        res.set_content(std::string(), contentType.c_str());
        return;
    }
    // httplib compresses only bodies it holds itself; an answer of known length handed over
    // through a provider goes out untouched, in as few writes as the socket takes.
    const auto size = body.size();
    auto shared = std::make_shared<const std::string>(std::move(body));
    res.set_content_provider(size, contentType.c_str(),
                             [shared](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return sink.write(shared->data() + offset, length);
                             });
}

bool hasBody(const httplib::Response& res) {
    return !res.body.empty() || res.content_length_ > 0;
}
