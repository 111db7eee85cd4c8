#include "caldav/caldav_resources.h"
#include "caldav/caldav_routes.h"
#include "caldav/calendar_query.h"
#include "caldav/dav_paths.h"
#include "http/app.h"
#include "http/http_error.h"
#include "storage/clock.h"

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

    void add(dav::Multistatus& answer, const DavTask& task) const {
        const auto resource = taskResource(userId, data.collection, task);
        answer.add(resource.href, taskProperties(resource), props);
    }
};

void calendarQuery(const ReportScope& scope, dav::Multistatus& answer) {
    const auto* filter = scope.report.child(kCalDav, "filter");
    for (const auto& task : scope.data.tasks) {
        const auto resource = taskResource(scope.userId, scope.data.collection, task);
        if (matchesCalendarFilter(filter, resource.ics))
            answer.add(resource.href, taskProperties(resource), scope.props);
    }
}

void calendarMultiget(const ReportScope& scope, dav::Multistatus& answer) {
    for (const auto* href : scope.report.childrenNamed(kDav, "href")) {
        const auto address = dav::taskAddress(href->text);
        const DavTask* found = nullptr;
        if (address && address->userId == scope.userId && address->segment == scope.data.collection.segment) {
            for (const auto& task : scope.data.tasks) {
                if (task.name == address->name)
                    found = &task;
            }
        }
        if (found)
            scope.add(answer, *found);
        else
            answer.addGone(href->text);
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
                    dav::Multistatus& answer) {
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

    ReportData data;
    {
        auto db = ctx.app.db();
        data.collection = requestedCollection(ctx, *db);
        // Read before the members, so that a change made meanwhile is reported again next time
        // rather than never.
        data.now = currentSyncPoint(*db, ctx.userId);
        const bool idle = since && since->changeCount == data.now.changeCount;
        if (!idle)
            data.tasks = davTasks(*db, ctx.app.publicBase(), ctx.userId, data.collection);
        if (since && !idle)
            data.gone =
                namesGoneSince(*db, ctx.app.publicBase(), ctx.userId, data.collection, since->latestChange);
    }
    // Written without the database: other requests go on meanwhile.
    const ReportScope scope{ctx.userId, data, *root, dav::propRequest(&*root)};
    dav::Multistatus answer;
    if (query)
        calendarQuery(scope, answer);
    else if (multiget)
        calendarMultiget(scope, answer);
    else
        syncCollection(scope, since, answer);
    sendMultistatus(ctx, answer.finish());
}

} // namespace

void registerCalDavReportRoutes(Router& router) {
    addRoute(router, "REPORT", kCollectionPath, Auth::AppPassword, report);
}
