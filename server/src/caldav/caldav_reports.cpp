#include "caldav/caldav_resources.h"
#include "caldav/caldav_routes.h"
#include "caldav/calendar_query.h"
#include "caldav/dav_paths.h"
#include "http/app.h"
#include "http/http_error.h"
#include "storage/clock.h"

#include <set>

namespace {

using dav::kCalDav;
using dav::kDav;

constexpr const char* kCollectionPath = R"(/dav/calendars/(\d+)/([^/]+)/?)";

struct ReportScope {
    RequestContext& ctx;
    Database& db;
    const DavCollection& collection;
    const dav::Element& report;
    dav::PropRequest props;
};

void calendarQuery(const ReportScope& scope, dav::Multistatus& answer) {
    const auto* filter = scope.report.child(kCalDav, "filter");
    for (const auto& task :
         davTasks(scope.db, scope.ctx.app.publicBase(), scope.ctx.userId, scope.collection)) {
        const auto resource = taskResource(scope.ctx.userId, scope.collection, task);
        if (matchesCalendarFilter(filter, resource.ics))
            answer.add(resource.href, taskProperties(resource), scope.props);
    }
}

void calendarMultiget(const ReportScope& scope, dav::Multistatus& answer) {
    const auto tasks = davTasks(scope.db, scope.ctx.app.publicBase(), scope.ctx.userId, scope.collection);
    for (const auto* href : scope.report.childrenNamed(kDav, "href")) {
        const auto address = dav::taskAddress(href->text);
        const DavTask* found = nullptr;
        if (address && address->userId == scope.ctx.userId && address->segment == scope.collection.segment) {
            for (const auto& task : tasks) {
                if (task.name == address->name)
                    found = &task;
            }
        }
        if (found) {
            const auto resource = taskResource(scope.ctx.userId, scope.collection, *found);
            answer.add(resource.href, taskProperties(resource), scope.props);
        } else {
            answer.addGone(href->text);
        }
    }
}

// RFC 6578: what changed since the token, and what left.
bool syncCollection(const ReportScope& scope, dav::Multistatus& answer) {
    const auto* tokenElement = scope.report.child(kDav, "sync-token");
    const auto tokenText = tokenElement ? tokenElement->text : std::string();
    std::int64_t since = 0;
    const bool initial = tokenText.find_first_not_of(" \t\r\n") == std::string::npos;
    // Read before the members, so that a change made meanwhile is reported again next time
    // rather than never.
    const auto now = currentSyncPoint(scope.db, scope.ctx.userId);
    if (!initial) {
        const auto point = syncPointOf(tokenText, nowMs());
        if (!point)
            return false;
        if (point->changeCount == now.changeCount) {
            answer.addSyncToken(syncToken(now));
            return true;
        }
        since = point->latestChange;
    }
    std::set<std::string> members;
    for (const auto& task :
         davTasks(scope.db, scope.ctx.app.publicBase(), scope.ctx.userId, scope.collection)) {
        members.insert(task.name);
        if (initial || task.updatedAt >= since) {
            const auto resource = taskResource(scope.ctx.userId, scope.collection, task);
            answer.add(resource.href, taskProperties(resource), scope.props);
        }
    }
    if (!initial) {
        for (const auto& name : namesGoneSince(scope.db, scope.ctx.app.publicBase(), scope.ctx.userId,
                                               scope.collection, since)) {
            if (members.insert(name).second)
                answer.addGone(dav::taskHref(scope.ctx.userId, scope.collection.segment, name));
        }
    }
    answer.addSyncToken(syncToken(now));
    return true;
}

void report(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto root = dav::parse(ctx.req.body);
    if (!root)
        throw badRequest("Send a REPORT body in XML.");
    auto db = ctx.app.db();
    const auto collection = requestedCollection(ctx, *db);
    ReportScope scope{ctx, *db, collection, *root, dav::propRequest(&*root)};
    dav::Multistatus answer;
    if (root->name.is(kCalDav, "calendar-query")) {
        calendarQuery(scope, answer);
    } else if (root->name.is(kCalDav, "calendar-multiget")) {
        calendarMultiget(scope, answer);
    } else if (root->name.is(kDav, "sync-collection")) {
        if (!syncCollection(scope, answer))
            return sendDavError(ctx, 403, kDav, "valid-sync-token");
    } else {
        return sendDavError(ctx, 403, kDav, "supported-report");
    }
    sendMultistatus(ctx, answer.finish());
}

} // namespace

void registerCalDavReportRoutes(Router& router) {
    addRoute(router, "REPORT", kCollectionPath, Auth::AppPassword, report);
}
