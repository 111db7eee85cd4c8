// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/caldav_resources.h"
#include "caldav/caldav_routes.h"
#include "caldav/calendar_query.h"
#include "caldav/dav_paths.h"
#include "http/app.h"
#include "http/http_error.h"
#include "storage/clock.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using dav::kCalDav;
using dav::kDav;

constexpr const char* kCollectionPath = R"(/dav/calendars/(\d+)/([^/]+)/?)";

// What a report needs from the database, read in one go so that the answer is written without it.
struct ReportData {
    DavCollection collection;
    std::vector<DavTask> tasks;
    // For sync-collection: where the account stands now, and the names gone since the token.
    SyncPoint now;
    std::vector<std::string> gone;
};

struct ReportScope {
    std::int64_t userId;
    const ReportData& data;
    const dav::Element& report;
    dav::PropRequest props;

    void add(BoundedMultistatus& answer, const DavTask& task) const {
        const auto resource = taskResource(userId, data.collection, task);
        answer.add(resource.href, taskProperties(resource), props);
    }
};

void calendarQuery(const ReportScope& scope, BoundedMultistatus& answer) {
    const auto* filter = scope.report.child(kCalDav, "filter");
    for (const auto& task : scope.data.tasks) {
        const auto resource = taskResource(scope.userId, scope.data.collection, task);
        if (matchesCalendarFilter(filter, resource.ics))
            answer.add(resource.href, taskProperties(resource), scope.props);
    }
}

// The hrefs a multiget names, each once, in the order first named.
std::vector<std::string> namedHrefs(const dav::Element& report) {
    std::vector<std::string> hrefs;
    std::set<std::string_view> seen;
    for (const auto* href : report.childrenNamed(kDav, "href")) {
        if (seen.insert(href->text).second)
            hrefs.push_back(href->text);
    }
    return hrefs;
}

void calendarMultiget(const ReportScope& scope, const std::vector<std::string>& hrefs,
                      BoundedMultistatus& answer) {
    std::map<std::string_view, const DavTask*> byName;
    for (const auto& task : scope.data.tasks)
        byName.emplace(task.name, &task);
    // Two spellings of one address (an absolute URL, another percent-encoding) are one task too.
    std::set<const DavTask*> answered;
    for (const auto& href : hrefs) {
        const auto address = dav::taskAddress(href);
        const DavTask* found = nullptr;
        if (address && address->userId == scope.userId && address->segment == scope.data.collection.segment) {
            if (const auto it = byName.find(address->name); it != byName.end())
                found = it->second;
        }
        if (found) {
            if (answered.insert(found).second)
                scope.add(answer, *found);
        } else
            answer.addGone(href);
    }
}

// The token a sync-collection report starts from: nothing for the first sync, the point it names
// otherwise; false when it is not a token we honour.
bool readSyncToken(const dav::Element& report, std::optional<SyncPoint>& since) {
    const auto* tokenElement = report.child(kDav, "sync-token");
    const auto tokenText = tokenElement ? tokenElement->text : std::string();
    since.reset();
    if (tokenText.find_first_not_of(" \t\r\n") == std::string::npos)
        return true;
    since = syncPointOf(tokenText, nowMs());
    return since.has_value();
}

// RFC 6578: what changed since the token, and what left.
void syncCollection(const ReportScope& scope, const std::optional<SyncPoint>& since,
                    BoundedMultistatus& answer) {
    std::set<std::string> members;
    for (const auto& task : scope.data.tasks) {
        members.insert(task.name);
        if (!since || task.updatedAt >= since->latestChange)
            scope.add(answer, task);
    }
    for (const auto& name : scope.data.gone) {
        if (members.insert(name).second)
            answer.addGone(dav::taskHref(scope.userId, scope.data.collection.segment, name));
    }
    answer.addSyncToken(syncToken(scope.data.now));
}

void report(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto root = dav::parse(ctx.req.body);
    if (!root)
        throw badRequest("Send a REPORT body in XML.");
    const bool query = root->name.is(kCalDav, "calendar-query");
    const bool multiget = root->name.is(kCalDav, "calendar-multiget");
    const bool sync = root->name.is(kDav, "sync-collection");
    if (!query && !multiget && !sync)
        return sendDavError(ctx, 403, kDav, "supported-report");
    std::optional<SyncPoint> since;
    if (sync && !readSyncToken(*root, since))
        return sendDavError(ctx, 403, kDav, "valid-sync-token");
    // Bounded before any work: a body may name one task thousands of times.
    const auto hrefs = multiget ? namedHrefs(*root) : std::vector<std::string>();
    if (hrefs.size() > kMaxMultigetHrefs)
        return sendDavError(ctx, 403, kDav, "number-of-matches-within-limits", {},
                            "Ask for at most " + std::to_string(kMaxMultigetHrefs) +
                                " tasks in one calendar-multiget.");

    ReportData data;
    {
        auto db = ctx.app.readDb();
        data.collection = requestedCollection(ctx, *db);
        // Read before the members, so that a change made meanwhile is reported again next time
        // rather than never.
        data.now = currentSyncPoint(*db, ctx.userId);
        const bool idle = since && since->changeCount == data.now.changeCount;
        if (!idle)
            data.tasks = davTasks(*db, ctx.userId, data.collection);
        if (since && !idle)
            data.gone = namesGoneSince(*db, ctx.userId, data.collection, since->latestChange);
    }
    // Written without the database: other requests go on meanwhile.
    const ReportScope scope{ctx.userId, data, *root, dav::propRequest(&*root)};
    BoundedMultistatus answer;
    try {
        if (query)
            calendarQuery(scope, answer);
        else if (multiget)
            calendarMultiget(scope, hrefs, answer);
        else
            syncCollection(scope, since, answer);
    } catch (const AnswerBeyondBounds&) {
        return sendAnswerBeyondBounds(ctx);
    }
    sendMultistatus(ctx, answer.finish());
}

} // namespace

void registerCalDavReportRoutes(Router& router) {
    addRoute(router, "REPORT", kCollectionPath, Auth::AppPassword, report);
}
