// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <string_view>

struct HttpRequest;

// One file sent in a multipart/form-data body.
struct FormFile {
    std::string fileName;
    std::string contentType;
    std::string content;
};

// The part named `field` of the request's multipart/form-data body; nullopt when the request is
// not multipart, is malformed, or has no such part.
std::optional<FormFile> multipartFile(const HttpRequest& req, std::string_view field);
