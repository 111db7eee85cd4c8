// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The resources a CalDAV client sees (principal, calendar home, task lists, tasks) and their
// properties, shared by the routes.

#include "caldav/caldav_store.h"
#include "caldav/dav_properties.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class Database;
struct RequestContext;

inline constexpr const char* kDavCapabilities = "1, 3, calendar-access";
inline constexpr const char* kCalendarType = "text/calendar; charset=utf-8; component=VTODO";

dav::Properties principalProperties(Database& db, std::int64_t userId);
dav::Properties homeProperties(std::int64_t userId);
dav::Properties collectionProperties(std::int64_t userId, const DavCollection& collection,
                                     const std::string& syncToken);

// A task with its iCalendar text, from which its ETag follows.
struct TaskResource {
    std::string href;
    std::string ics;
    std::string etag; // strong, quoted
};
TaskResource taskResource(std::int64_t userId, const DavCollection& collection, const DavTask& task);
dav::Properties taskProperties(const TaskResource& task);

// A sync token names the latest change a client has seen (see latestChange) and the account's
// change count then, which tells "nothing new" apart at once.
struct SyncPoint {
    std::int64_t latestChange = 0;
    std::int64_t changeCount = 0;
};
SyncPoint currentSyncPoint(Database& db, std::int64_t userId);
std::string syncToken(const SyncPoint& point);
// The point a token names; nothing for a token this server did not give or no longer honours.
std::optional<SyncPoint> syncPointOf(std::string_view token, std::int64_t nowMs);

// The checks every CalDAV route makes first: the address names the signed-in user's own home
// (404 otherwise), and the answer says what this server speaks.
void startDavAnswer(RequestContext& ctx);
// The list named by the address's second group, 404 when the user has none by that name.
DavCollection requestedCollection(RequestContext& ctx, Database& db);

// What one answer may hold, so that no request builds more than this in memory: the tasks a
// multiget names (each named task answered once however often it is named), the responses of any
// answer, and the size of its text.
inline constexpr std::size_t kMaxMultigetHrefs = 10000;
inline constexpr std::size_t kMaxAnswerResponses = 10000;
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024 * 1024;

// A multistatus answer that stops growing at the bounds above: add() throws AnswerBeyondBounds
// once either is passed, and the route answers 507 instead (see sendAnswerBeyondBounds()).
class AnswerBeyondBounds : public std::runtime_error {
public:
    AnswerBeyondBounds()
        : std::runtime_error("answer beyond bounds") {}
};
class BoundedMultistatus {
public:
    void add(const std::string& href, const dav::Properties& properties, const dav::PropRequest& request);
    void addGone(const std::string& href);
    void addSyncToken(const std::string& token) { m_answer.addSyncToken(token); }
    std::string finish() { return m_answer.finish(); }

private:
    void check();
    dav::Multistatus m_answer;
    std::size_t m_responses = 0;
};
// 507 with DAV:number-of-matches-within-limits and a sentence.
void sendAnswerBeyondBounds(RequestContext& ctx);

// A 207 answer.
void sendMultistatus(RequestContext& ctx, std::string body);
// A refusal with a WebDAV error body naming the precondition that failed.
void sendDavError(RequestContext& ctx, int status, std::string_view ns, std::string_view precondition,
                  std::string_view inner = {}, std::string_view sentence = {});

// The request's Depth header: 0, or 1 for "1" and "infinity" alike (the tree is never deeper).
int requestDepth(const RequestContext& ctx, int fallback);
