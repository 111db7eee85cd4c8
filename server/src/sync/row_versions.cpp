// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/row_versions.h"

#include "http/app.h"
#include "http/http_error.h"
#include "storage/database.h"

#include <optional>
#include <string_view>

namespace {

// Ties HTTP preconditions to the version column of three tables. storedVersion reads the current
// number and versionTag turns it into an entity tag; requireIfMatch compares that tag with those
// the request names, and tagWithVersion puts it on the answer. The code here reads versions and
// does not raise them.
std::optional<std::int64_t> storedVersion(Database& db, VersionedTable table, std::int64_t id) {
    switch (table) {
    case VersionedTable::Todos:
        return db.scalar("SELECT version FROM todos WHERE id = ?", id);
    case VersionedTable::Categories:
        return db.scalar("SELECT version FROM categories WHERE id = ?", id);
    case VersionedTable::Shares:
        return db.scalar("SELECT version FROM shares WHERE id = ?", id);
    }
    return std::nullopt;
}

const char* changedElsewhere(VersionedTable table) {
    switch (table) {
    case VersionedTable::Todos:
        return "This task was changed on another device.";
    case VersionedTable::Categories:
        return "This group was changed on another device.";
    case VersionedTable::Shares:
        return "This share was changed on another device.";
    }
    return "This was changed on another device.";
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string versionTag(std::int64_t version) {
    return "\"" + std::to_string(version) + "\"";
}

bool ifMatchNames(const std::string& ifMatch, std::int64_t version) {
    const std::string wanted = versionTag(version);
    std::string_view rest = ifMatch;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // On the last tag `comma` is npos, and substr then takes all that is left. Tags are
        // compared with their quotes: for version 7, the list "6", "7" matches on its second
        // entry, while W/"7" differs by its prefix.
        const auto tag = trimmed(rest.substr(0, comma));
        if (tag == "*" || tag == wanted)
            return true;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

void requireIfMatch(const HttpRequest& req, Database& db, VersionedTable table, std::int64_t id) {
    const auto ifMatch = req.header("If-Match");
    if (ifMatch.empty())
        return;
    // The row is looked up only when there is a condition to test, so without If-Match a missing
    // row is not reported here.
    const auto version = storedVersion(db, table, id);
    if (!version)
        throw notFound();
    // Sending the current tag lets the client see which version its copy has to catch up with.
    if (!ifMatchNames(ifMatch, *version))
        throw HttpError(412, {{"detail", changedElsewhere(table)}}).withHeader("ETag", versionTag(*version));
}

void tagWithVersion(RequestContext& ctx, Database& db, VersionedTable table, std::int64_t id) {
    if (const auto version = storedVersion(db, table, id))
        ctx.res.setHeader("ETag", versionTag(*version));
}
