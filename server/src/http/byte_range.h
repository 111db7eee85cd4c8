// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct HttpResponse;

// What a Range header asks of a body of known size.
struct RangeRequest {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::size_t first = 0; // inclusive
    std::size_t last = 0;  // inclusive
};

// One "bytes=" range that overlaps the body is a part; one that starts past its end cannot be
// served. Anything else (no header, several ranges, another unit, a malformed header) is the
// whole body: several ranges would make the answer many times the file.
RangeRequest rangeRequested(std::string_view rangeHeader, std::size_t size);

// Sets the answer's body to `content` or the part of it the Range header asks for: 200, 206 with
// Content-Range, or 416.
void setBodyForRange(HttpResponse& res, std::string content, const std::string& contentType,
                     std::string_view rangeHeader);
