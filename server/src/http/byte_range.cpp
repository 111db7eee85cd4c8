// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/byte_range.h"

#include "http/http_message.h"

#include <charconv>
#include <optional>

namespace {

std::optional<std::size_t> number(std::string_view text) {
    std::size_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

RangeRequest rangeRequested(std::string_view rangeHeader, std::size_t size) {
    constexpr std::string_view unit = "bytes=";
    RangeRequest whole;
    rangeHeader = withoutOuterSpaces(rangeHeader);
    if (rangeHeader.substr(0, unit.size()) != unit)
        return whole;
    const std::string_view ranges = withoutOuterSpaces(rangeHeader.substr(unit.size()));
    const auto dash = ranges.find('-');
    if (ranges.find(',') != std::string_view::npos || dash == std::string_view::npos)
        return whole;
    const std::string_view firstText = withoutOuterSpaces(ranges.substr(0, dash));
    const std::string_view lastText = withoutOuterSpaces(ranges.substr(dash + 1));

    RangeRequest part;
    part.kind = RangeRequest::Kind::Part;
    if (firstText.empty()) {
        // "bytes=-N": the last N bytes.
        const auto suffix = number(lastText);
        if (!suffix)
            return whole;
        if (*suffix == 0 || size == 0)
            return RangeRequest{RangeRequest::Kind::Unsatisfiable};
        part.first = *suffix >= size ? 0 : size - *suffix;
        part.last = size - 1;
        return part;
    }
    const auto first = number(firstText);
    const auto last = lastText.empty() ? std::optional<std::size_t>(size ? size - 1 : 0) : number(lastText);
    if (!first || !last || *last < *first)
        return whole;
    if (*first >= size)
        return RangeRequest{RangeRequest::Kind::Unsatisfiable};
    part.first = *first;
    part.last = *last >= size ? size - 1 : *last;
    return part;
}

void setBodyForRange(HttpResponse& res, std::string content, const std::string& contentType,
                     std::string_view rangeHeader) {
    const std::size_t size = content.size();
    const RangeRequest range = rangeRequested(rangeHeader, size);
    res.setHeader("Accept-Ranges", "bytes");
    switch (range.kind) {
    case RangeRequest::Kind::Whole:
        res.status = 200;
        res.setBody(std::move(content), contentType);
        return;
    case RangeRequest::Kind::Unsatisfiable:
        res.status = 416;
        res.setHeader("Content-Range", "bytes */" + std::to_string(size));
        res.setBody(std::string(), contentType);
        return;
    case RangeRequest::Kind::Part:
        res.status = 206;
        res.setHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                           std::to_string(range.last) + "/" + std::to_string(size));
        content.erase(range.last + 1);
        content.erase(0, range.first);
        res.setBody(std::move(content), contentType);
        return;
    }
}
