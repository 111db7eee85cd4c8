// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/caldav_resources.h"

#include "accounts/users.h"
#include "caldav/dav_paths.h"
#include "caldav/vtodo.h"
#include "http/app.h"
#include "http/http_error.h"
#include "storage/change_counts.h"
#include "storage/database.h"

#include <sodium.h>

#include <charconv>

namespace {

using dav::escaped;
using dav::kAppleIcal;
using dav::kCalDav;
using dav::kCalendarServer;
using dav::kDav;

// Turns an account, its task lists and its tasks into WebDAV properties, and writes the answers
// that carry them. Property values are ready-made XML, so text from users or tasks is escaped on
// its way in. A task's iCalendar text is built first, and its ETag and length are taken from that
// text. Sync points go out as tokens and are checked for form and age when they come back.
// Multistatus answers grow through a bounded builder whose exception the route turns into a 507.
constexpr std::string_view kSyncTokenPrefix = "http://brenu.app/ns/sync/";
// Tokens older than the trash keeps its tasks would miss deletions: the client starts afresh.
constexpr std::int64_t kSyncTokenLifetimeMs = 29LL * 24 * 60 * 60 * 1000;

std::string href(const std::string& address) {
    return "<d:href>" + escaped(address) + "</d:href>";
}

std::string principalProperty(std::int64_t userId) {
    return href(dav::principalHref(userId));
}

// Lists the same three reports that the REPORT route accepts. A name added here without a branch
// there would be advertised and then refused with 403.
std::string reportSet() {
    std::string xml;
    for (const char* report : {"c:calendar-query", "c:calendar-multiget", "d:sync-collection"})
        xml += std::string("<d:supported-report><d:report><") + report + "/></d:report></d:supported-report>";
    return xml;
}

// Reading is granted at every level. The comparison relies on the Access values being declared in
// order of growing rights.
std::string privileges(Access access) {
    std::string xml = "<d:privilege><d:read/></d:privilege><d:privilege><c:read-free-busy/></d:privilege>";
    if (access >= Access::Write) {
        for (const char* privilege :
             {"d:write", "d:write-content", "d:write-properties", "d:bind", "d:unbind"})
            xml += std::string("<d:privilege><") + privilege + "/></d:privilege>";
    }
    return xml;
}

} // namespace

dav::Properties principalProperties(Database& db, std::int64_t userId) {
    const auto email = userJson(db, userId).value("email", "");
    return {
        {{std::string(kDav), "resourcetype"}, "<d:principal/>"},
        {{std::string(kDav), "displayname"}, escaped(displayName(db, userId))},
        {{std::string(kDav), "current-user-principal"}, principalProperty(userId)},
        {{std::string(kDav), "principal-URL"}, principalProperty(userId)},
        {{std::string(kCalDav), "calendar-home-set"}, href(dav::homeHref(userId))},
        {{std::string(kCalDav), "calendar-user-address-set"}, href("mailto:" + email)},
    };
}

dav::Properties homeProperties(std::int64_t userId) {
    return {
        {{std::string(kDav), "resourcetype"}, "<d:collection/>"},
        {{std::string(kDav), "displayname"}, "Tasks"},
        {{std::string(kDav), "current-user-principal"}, principalProperty(userId)},
        {{std::string(kDav), "owner"}, principalProperty(userId)},
        {{std::string(kDav), "current-user-privilege-set"}, privileges(Access::Write)},
    };
}

dav::Properties collectionProperties(std::int64_t userId, const DavCollection& collection,
                                     const std::string& token) {
    // A list under a parent shows its path, so "Errands" inside "Home" becomes "Home / Errands".
    // Two lists of the same name under different parents stay distinguishable.
    const auto name = collection.parentName.empty() ? collection.displayName
                                                    : collection.parentName + " / " + collection.displayName;
    return {
        {{std::string(kDav), "resourcetype"}, "<d:collection/><c:calendar/>"},
        {{std::string(kDav), "displayname"}, escaped(name)},
        {{std::string(kAppleIcal), "calendar-color"}, escaped(collection.color)},
        {{std::string(kCalDav), "supported-calendar-component-set"}, R"(<c:comp name="VTODO"/>)"},
        {{std::string(kCalDav), "supported-calendar-data"},
         R"(<c:calendar-data content-type="text/calendar" version="2.0"/>)"},
        {{std::string(kDav), "supported-report-set"}, reportSet()},
        {{std::string(kDav), "current-user-principal"}, principalProperty(userId)},
        {{std::string(kDav), "current-user-privilege-set"}, privileges(collection.access)},
        {{std::string(kDav), "sync-token"}, escaped(token)},
        {{std::string(kCalendarServer), "getctag"}, escaped(token)},
    };
}

// The ETag is a hash of the iCalendar text alone. Anything that alters how vtodoCalendar() writes
// a task therefore changes its ETag too, even when the task itself is untouched.
TaskResource taskResource(std::int64_t userId, const DavCollection& collection, const DavTask& task) {
    TaskResource resource{dav::taskHref(userId, collection.segment, task.name), vtodoCalendar(task), {}};
    unsigned char digest[16];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(resource.ics.data()),
                       resource.ics.size(), nullptr, 0);
    // Two hex digits per byte plus the terminating zero that sodium_bin2hex writes: 16 bytes need
    // 33 characters.
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    resource.etag = "\"" + std::string(hex) + "\"";
    return resource;
}

// The length counts the bytes of the unescaped text. The calendar-data value can be longer, since
// escaping turns "&" into "&amp;".
dav::Properties taskProperties(const TaskResource& task) {
    return {
        {{std::string(kDav), "resourcetype"}, ""},
        {{std::string(kDav), "getetag"}, escaped(task.etag)},
        {{std::string(kDav), "getcontenttype"}, kCalendarType},
        {{std::string(kDav), "getcontentlength"}, std::to_string(task.ics.size())},
        {{std::string(kCalDav), "calendar-data"}, escaped(task.ics)},
    };
}

SyncPoint currentSyncPoint(Database& db, std::int64_t userId) {
    return {latestChange(db, userId), changeCount(db, userId)};
}

// The prefix is followed by both numbers joined with a dash: latest change 1700 and count 42 end
// in "1700-42". syncPointOf() takes exactly this form apart, so the two must change together.
std::string syncToken(const SyncPoint& point) {
    return std::string(kSyncTokenPrefix) + std::to_string(point.latestChange) + "-" +
           std::to_string(point.changeCount);
}

// Refuses a token by returning nothing, whether it is malformed, in the future or older than 29
// days (2,505,600,000 ms). A latest change of 0 is exempt from the age limit, which it would
// otherwise always fail.
std::optional<SyncPoint> syncPointOf(std::string_view token, std::int64_t nowMs) {
    if (!token.starts_with(kSyncTokenPrefix))
        return std::nullopt;
    token.remove_prefix(kSyncTokenPrefix.size());
    SyncPoint point;
    const auto* end = token.data() + token.size();
    // Parsing stops at the first character that is not a digit: for "1700-42" that is the dash.
    // The end is tested before the dash is read, because a string_view has no terminator to rely
    // on.
    const auto [dash, changeError] = std::from_chars(token.data(), end, point.latestChange);
    if (changeError != std::errc() || dash == end || *dash != '-')
        return std::nullopt;
    // The count has to reach the very end, so "1700-42x" is refused. A number too large for 64
    // bits comes back as an error, and from_chars accepts a minus sign, hence the test for
    // negative values.
    const auto [last, countError] = std::from_chars(dash + 1, end, point.changeCount);
    if (countError != std::errc() || last != end || point.latestChange < 0 || point.changeCount < 0)
        return std::nullopt;
    // A token from the future was not ours either; an old one has outlived the deletions it needs.
    if (point.latestChange > nowMs ||
        (point.latestChange > 0 && point.latestChange < nowMs - kSyncTokenLifetimeMs))
        return std::nullopt;
    return point;
}

void startDavAnswer(RequestContext& ctx) {
    ctx.res.setHeader("DAV", kDavCapabilities);
    // Another user's id gets the same 404 as an address that does not exist. The id is the first
    // group of the route's pattern, so each route calling this must capture it there.
    if (ctx.pathId(1) != ctx.userId)
        throw notFound();
}

DavCollection requestedCollection(RequestContext& ctx, Database& db) {
    auto collection = findDavCollection(db, ctx.userId, ctx.req.matches[2].str());
    if (!collection)
        throw notFound();
    return *collection;
}

void BoundedMultistatus::add(const std::string& href, const dav::Properties& properties,
                             const dav::PropRequest& request) {
    m_answer.add(href, properties, request);
    check();
}

void BoundedMultistatus::addGone(const std::string& href) {
    m_answer.addGone(href);
    check();
}

// Runs after each response is appended, so the answer may exceed the size bound by that last
// response before the exception stops it. With the limit at 10000 responses, the 10000th still
// passes and the next one throws.
void BoundedMultistatus::check() {
    if (++m_responses > kMaxAnswerResponses || m_answer.size() > kMaxAnswerBytes)
        throw AnswerBeyondBounds();
}

void sendAnswerBeyondBounds(RequestContext& ctx) {
    sendDavError(ctx, 507, kDav, "number-of-matches-within-limits", {},
                 "The answer would hold more than " + std::to_string(kMaxAnswerResponses) + " items or " +
                     std::to_string(kMaxAnswerBytes / (1024 * 1024)) + " MB. Ask for fewer tasks at a time.");
}

// Takes the text by value and moves it on, so passing a temporary such as finish() avoids copying
// a large answer.
void sendMultistatus(RequestContext& ctx, std::string body) {
    ctx.res.status = 207;
    ctx.res.setBody(std::move(body), "application/xml; charset=utf-8");
}

// Fills in the response but does not throw, so the caller has to return right after it, or later
// code could overwrite the refusal.
void sendDavError(RequestContext& ctx, int status, std::string_view ns, std::string_view precondition,
                  std::string_view inner, std::string_view sentence) {
    ctx.res.status = status;
    ctx.res.setBody(dav::errorBody(ns, precondition, inner, sentence), "application/xml; charset=utf-8");
}

int requestDepth(const RequestContext& ctx, int fallback) {
    const auto depth = ctx.req.header("Depth");
    if (depth == "0")
        return 0;
    // Both count as one level, so asking for infinity is answered rather than refused. Any other
    // value yields the caller's fallback.
    if (depth == "1" || depth == "infinity")
        return 1;
    return fallback;
}
