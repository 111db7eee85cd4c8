// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/multipart.h"

#include "http/http_message.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace {

// Finds one named part in a multipart body that is already in memory as a whole. The boundary
// comes from the request's Content-Type, and the body is then walked from delimiter to delimiter,
// reading the few headers of each part and cutting out its content. One parameter parser serves
// both the Content-Type and the Content-Disposition values. The walk stops at the first part whose
// name matches, and broken framing met before that ends it with nothing.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The parameters of a header value such as `form-data; name="file"; filename="a.txt"`, names
// lowered, quoted values without their quotes.
std::map<std::string, std::string> headerParameters(std::string_view value) {
    std::map<std::string, std::string> parameters;
    // Whatever stands before the first semicolon, such as form-data, is skipped; a value without a
    // semicolon has no parameters.
    std::size_t i = value.find(';');
    while (i != std::string_view::npos && i < value.size()) {
        ++i;
        const auto equals = value.find('=', i);
        if (equals == std::string_view::npos)
            break;
        const std::string name = lowered(withoutOuterSpaces(value.substr(i, equals - i)));
        std::size_t j = equals + 1;
        while (j < value.size() && value[j] == ' ')
            ++j;
        std::string text;
        if (j < value.size() && value[j] == '"') {
            // Clients quote a name without escaping the quotes inside it, so a value ends at the
            // first quote that closes the parameter: one followed by ";" or the end.
            std::size_t close = j + 1;
            // In name="a"b"; the quote after a is followed by b, so the search goes on and the
            // value becomes a"b.
            for (;; ++close) {
                close = value.find('"', close);
                if (close == std::string_view::npos)
                    break;
                const std::string_view after = withoutOuterSpaces(value.substr(close + 1));
                if (after.empty() || after.front() == ';')
                    break;
            }
            // Without a closing quote the rest of the header is the value, and i becomes npos,
            // which ends the outer loop.
            text = std::string(value.substr(j + 1, close == std::string_view::npos ? std::string_view::npos
                                                                                   : close - j - 1));
            i = close == std::string_view::npos ? close : value.find(';', close);
        } else {
            i = value.find(';', j);
            text = std::string(withoutOuterSpaces(
                value.substr(j, i == std::string_view::npos ? std::string_view::npos : i - j)));
        }
        // emplace() keeps the first value when a name is repeated.
        parameters.emplace(name, std::move(text));
    }
    return parameters;
}

} // namespace

std::optional<FormFile> multipartFile(const HttpRequest& req, std::string_view field) {
    const std::string contentType = req.header("Content-Type");
    if (lowered(withoutOuterSpaces(std::string_view(contentType).substr(0, contentType.find(';')))) !=
        "multipart/form-data")
        return std::nullopt;
    // A missing boundary parameter comes back as an empty string, which the next check refuses.
    const auto boundary = headerParameters(contentType)["boundary"];
    if (boundary.empty())
        return std::nullopt;

    const std::string_view body = req.body;
    const std::string delimiter = "--" + boundary;
    // Text before the first delimiter is skipped.
    std::size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--")
            return std::nullopt; // the closing delimiter: no such part
        if (body.substr(at, 2) != "\r\n")
            return std::nullopt;
        at += 2;
        const auto headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos)
            return std::nullopt;
        std::string disposition;
        std::string partType;
        for (std::size_t line = at; line < headersEnd;) {
            const auto lineEnd = std::min(body.find("\r\n", line), headersEnd);
            const std::string_view header = body.substr(line, lineEnd - line);
            const auto colon = header.find(':');
            if (colon != std::string_view::npos) {
                const std::string name = lowered(withoutOuterSpaces(header.substr(0, colon)));
                if (name == "content-disposition")
                    disposition = std::string(withoutOuterSpaces(header.substr(colon + 1)));
                else if (name == "content-type")
                    partType = std::string(withoutOuterSpaces(header.substr(colon + 1)));
            }
            line = lineEnd + 2;
        }
        const std::size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // content, while line breaks inside the file are kept.
        const auto contentEnd = body.find("\r\n" + delimiter, contentStart);
        if (contentEnd == std::string_view::npos)
            return std::nullopt;
        // A parameter that was not sent reads as empty, so a part without a filename still matches
        // by its name and yields an empty file name.
        auto parameters = headerParameters(disposition);
        if (parameters["name"] == field)
            return FormFile{parameters["filename"], partType,
                            std::string(body.substr(contentStart, contentEnd - contentStart))};
        // Steps over the line break only, so that the top of the loop finds the delimiter at this
        // position, just as in the first round.
        at = contentEnd + 2;
    }
    return std::nullopt;
}
