// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What a user calls their file, made safe to keep, show and send back: valid UTF-8, only the last
// path component (no "/" or "\"), no control characters, at most 255 bytes; "file" when nothing
// usable is left. The result is only ever a label, never a path on this server.
std::string reduceFileName(std::string_view uploadedName);

// The readable size shown beside a file: "512 B", "1.5 KB", "24 MB".
std::string sizeLabel(std::int64_t bytes);

// The type the file is served with: the uploader's when it names a specific type, else one guessed
// from the name's extension, else "application/octet-stream".
std::string contentTypeFor(std::string_view fileName, std::string_view declaredType);

// A Content-Disposition value that makes browsers save the file instead of showing it, with the
// name quoted so that no character of it can end the header or the parameter.
std::string attachmentDisposition(std::string_view fileName);
