// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Versions of tasks, groups and shares, as HTTP sees them: an ETag on every answer that carries
// one record, and If-Match on the writes that change or remove one.

#include <cstdint>
#include <string>

class Database;
struct HttpRequest;
struct RequestContext;

enum class VersionedTable { Todos, Categories, Shares };

// The strong entity tag of a version: "\"7\"".
std::string versionTag(std::int64_t version);

// True when an If-Match value ("*", or a list of tags) names `version`. Weak tags never match:
// a write needs the exact record.
bool ifMatchNames(const std::string& ifMatch, std::int64_t version);

// Refuses the write with 412 (the current tag in ETag) when the request carries If-Match and it
// does not name the row's current version. No If-Match: no condition. Call inside the write's
// transaction, after the access check, so that a row the user cannot see still answers 404.
void requireIfMatch(const HttpRequest& req, Database& db, VersionedTable table, std::int64_t id);

// Sets the ETag of the answer to the row's current version (nothing when the row is gone).
void tagWithVersion(RequestContext& ctx, Database& db, VersionedTable table, std::int64_t id);
