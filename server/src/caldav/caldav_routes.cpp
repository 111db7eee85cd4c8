// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/caldav_routes.h"

#include "caldav/caldav_resources.h"
#include "caldav/dav_paths.h"
#include "http/app.h"
#include "http/http_error.h"
#include "storage/clock.h"
#include "tasks/category_store.h"
#include "trash/trash_store.h"

namespace {

using dav::kAppleIcal;
using dav::kCalDav;
using dav::kDav;

// Answers the CalDAV requests about everything above single tasks: finding the service, reading
// the principal, the home and the lists, and making, changing or deleting a list. The PROPFIND
// handlers parse the body into a request, gather properties from the database, and let a
// multistatus writer pick out what was asked for. The handlers that write check the request and
// the user's access first, and change the database last. They share no state beyond the request
// context, and the registration at the end ties each one to a method and a path pattern.
constexpr const char* kPrincipalPath = R"(/dav/principals/(\d+)/?)";
constexpr const char* kHomePath = R"(/dav/calendars/(\d+)/?)";
// The second group is the list's segment, which makeCalendar() reads as matches[2]:
// /dav/calendars/7/work/ gives "7" and "work".
constexpr const char* kCollectionPath = R"(/dav/calendars/(\d+)/([^/]+)/?)";
constexpr const char* kDefaultColor = "#14b8a6";

// The body of a PROPFIND (empty means every property); 400 when it is not the XML it should be.
dav::PropRequest propfindRequest(const RequestContext& ctx) {
    // A body of blanks and line ends alone counts as empty, so it never reaches the parser.
    if (ctx.req.body.find_first_not_of(" \t\r\n") == std::string::npos)
        return {};
    const auto root = dav::parse(ctx.req.body);
    if (!root || !root->name.is(kDav, "propfind"))
        throw badRequest("Send a DAV:propfind element.");
    return dav::propRequest(&*root);
}

// Where the service starts, for clients that look there before they know the principal.
void propfindRoot(RequestContext& ctx) {
    // This path carries no user id, so both links below are built from the signed-in user. No
    // database is needed for them.
    ctx.res.setHeader("DAV", kDavCapabilities);
    const auto request = propfindRequest(ctx);
    dav::Multistatus answer;
    answer.add(
        ctx.req.path,
        {{{std::string(kDav), "resourcetype"}, "<d:collection/>"},
         {{std::string(kDav), "current-user-principal"},
          "<d:href>" + dav::principalHref(ctx.userId) + "</d:href>"},
         {{std::string(kCalDav), "calendar-home-set"}, "<d:href>" + dav::homeHref(ctx.userId) + "</d:href>"}},
        request);
    sendMultistatus(ctx, answer.finish());
}

void propfindPrincipal(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto request = propfindRequest(ctx);
    auto db = ctx.app.readDb();
    dav::Multistatus answer;
    answer.add(dav::principalHref(ctx.userId), principalProperties(*db, ctx.userId), request);
    sendMultistatus(ctx, answer.finish());
}

void propfindHome(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto request = propfindRequest(ctx);
    // Depth 0 answers for the home alone; anything above adds one response per list, but never the
    // tasks inside.
    const int depth = requestDepth(ctx, 1);
    auto db = ctx.app.readDb();
    dav::Multistatus answer;
    answer.add(dav::homeHref(ctx.userId), homeProperties(ctx.userId), request);
    if (depth > 0) {
        // The sync point belongs to the user, not to a list, so it is worked out once and every
        // list in the answer carries the same token.
        const auto token = syncToken(currentSyncPoint(*db, ctx.userId));
        for (const auto& collection : davCollections(*db, ctx.userId))
            answer.add(dav::collectionHref(ctx.userId, collection.segment),
                       collectionProperties(ctx.userId, collection, token), request);
    }
    sendMultistatus(ctx, answer.finish());
}

void propfindCollection(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto request = propfindRequest(ctx);
    const int depth = requestDepth(ctx, 1);
    // These outlive the block below, which fills them while it holds the database. The collection
    // is optional only so that it can be declared empty: once the block has ended without
    // throwing, it is set.
    std::optional<DavCollection> collection;
    std::string token;
    std::vector<DavTask> tasks;
    {
        auto db = ctx.app.readDb();
        collection = requestedCollection(ctx, *db);
        // Read before the tasks, so the token can be older than the tasks sent but not newer; a
        // newer one could make a client miss a change.
        token = syncToken(currentSyncPoint(*db, ctx.userId));
        if (depth > 0)
            tasks = davTasks(*db, ctx.userId, *collection);
    }
    // Written without the database: other requests go on meanwhile.
    BoundedMultistatus answer;
    // The answer is sent only after this block, so when it outgrows its bounds nothing partial has
    // gone out and the error can take its place.
    try {
        answer.add(dav::collectionHref(ctx.userId, collection->segment),
                   collectionProperties(ctx.userId, *collection, token), request);
        // At depth 0 no tasks were read, and the list's own response stands alone.
        for (const auto& task : tasks) {
            const auto resource = taskResource(ctx.userId, *collection, task);
            answer.add(resource.href, taskProperties(resource), request);
        }
    } catch (const AnswerBeyondBounds&) {
        return sendAnswerBeyondBounds(ctx);
    }
    sendMultistatus(ctx, answer.finish());
}

// The properties a client sets on a list: its name and colour.
struct ListSettings {
    // Unset means the client did not mention the property, which differs from sending it empty.
    std::optional<std::string> name;
    // Cut to seven characters, so "#14b8a6ff" becomes "#14b8a6", but not validated: callers pass
    // it through checkedColor().
    std::optional<std::string> color;
    // Stays true when the client names no component set. Only makeCalendar() looks at it.
    bool tasksOnly = true;
    // Refused by patchCollection(); makeCalendar() ignores them.
    std::vector<dav::Name> unsupported;
};

// Looks only at the DAV:set children of the root, so the same reader serves both mkcalendar and
// propertyupdate. A property sent twice keeps its last value.
ListSettings listSettings(const dav::Element& root) {
    ListSettings settings;
    for (const auto* set : root.childrenNamed(kDav, "set")) {
        const auto* prop = set->child(kDav, "prop");
        // A DAV:set without a DAV:prop contributes nothing: the empty vector stands in for the
        // null pointer.
        for (const auto& property : prop ? prop->children : std::vector<dav::Element>{}) {
            if (property.name.is(kDav, "displayname")) {
                settings.name = property.text;
            } else if (property.name.is(kAppleIcal, "calendar-color")) {
                // Apple's colours carry an alpha pair at the end (#RRGGBBAA): ours are opaque.
                settings.color = property.text.substr(0, 7);
            } else if (property.name.is(kCalDav, "supported-calendar-component-set")) {
                // Once a set is sent, it must name VTODO: VEVENT with VTODO gives true, VEVENT
                // alone or an empty set gives false.
                settings.tasksOnly = false;
                for (const auto* component : property.childrenNamed(kCalDav, "comp"))
                    settings.tasksOnly = settings.tasksOnly || component->attribute("name") == "VTODO";
            } else if (!property.name.is(kCalDav, "calendar-description") &&
                       !property.name.is(kCalDav, "calendar-timezone")) {
                settings.unsupported.push_back(property.name);
            }
        }
    }
    return settings;
}

// MKCALENDAR makes a group, addressed from then on by the name the client chose.
void makeCalendar(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto segment = ctx.req.matches[2].str();
    // Digits are the addresses the server gives lists itself (see davCollections()).
    if (const auto problem = dav::resourceNameProblem(segment))
        return sendDavError(ctx, 403, kCalDav, "calendar-collection-location-ok", {}, *problem);
    if (dav::isAllDigits(segment))
        return sendDavError(ctx, 403, kCalDav, "calendar-collection-location-ok", {},
                            "Give the list an address that is not only digits.");
    ListSettings settings;
    // The body is optional. Without one the settings keep their defaults, and the list is named
    // after its segment.
    if (ctx.req.body.find_first_not_of(" \t\r\n") != std::string::npos) {
        const auto root = dav::parse(ctx.req.body);
        if (!root || !root->name.is(kCalDav, "mkcalendar"))
            throw badRequest("Send a CALDAV:mkcalendar element.");
        settings = listSettings(*root);
    }
    if (!settings.tasksOnly)
        return sendDavError(ctx, 403, kCalDav, "supported-calendar-component");
    // With no displayname sent, a list made at .../work/ is called "work".
    const auto name = checkedGroupName(settings.name.value_or(segment));
    std::string color = kDefaultColor;
    if (settings.color) {
        // The assignment does not happen when checkedColor() throws, so the default set above
        // survives.
        try {
            color = checkedColor(*settings.color);
        } catch (const HttpError&) {
            // A colour we cannot read leaves the usual one.
        }
    }
    // Taken only after the request has been checked, then held across the lookup and the insert,
    // so that the address found free is the one that gets used.
    auto db = ctx.app.db();
    if (segment == kUngroupedSegment || findDavCollection(*db, ctx.userId, segment))
        return sendDavError(ctx, 403, kDav, "resource-must-be-null");
    // Both statements succeed or neither does: a group left without its dav_name would be
    // addressed by its id, not by the address the client asked for.
    db->transaction([&] {
        const auto categoryId = insertCategory(*db, ctx.userId, name, color, std::nullopt);
        db->run("UPDATE categories SET dav_name = ? WHERE id = ?", segment, categoryId);
    });
    ctx.res.setHeader("Location", dav::collectionHref(ctx.userId, segment));
    ctx.res.status = 201;
}

// PROPPATCH renames or recolours a group the user owns; every other property is refused.
void patchCollection(RequestContext& ctx) {
    startDavAnswer(ctx);
    const auto root = dav::parse(ctx.req.body);
    if (!root || !root->name.is(kDav, "propertyupdate"))
        throw badRequest("Send a DAV:propertyupdate element.");
    const auto settings = listSettings(*root);
    auto db = ctx.app.db();
    const auto collection = requestedCollection(ctx, *db);
    // Both tests are needed: the ungrouped list reports owner access but has no group behind it to
    // change.
    const bool mayChange = collection.categoryId && collection.access == Access::Owner;
    CategoryChanges changes;
    std::vector<dav::Name> applied;
    // Each name or colour sent ends up in exactly one of the two lists, and a single entry here
    // stops the update below.
    auto failed = settings.unsupported;
    if (settings.name) {
        (mayChange ? applied : failed).push_back({std::string(kDav), "displayname"});
        if (mayChange)
            changes.name = checkedGroupName(*settings.name);
    }
    if (settings.color) {
        (mayChange ? applied : failed).push_back({std::string(kAppleIcal), "calendar-color"});
        // Unlike in makeCalendar(), an unreadable colour is not caught here, so it ends the
        // request before anything is written.
        if (mayChange)
            changes.color = checkedColor(*settings.color);
    }
    // A PROPPATCH is all or nothing: with one property refused, none is set.
    if (failed.empty() && mayChange)
        updateCategory(*db, *collection.categoryId, changes);
    dav::Writer out;
    out.open(kDav, "multistatus");
    out.open(kDav, "response");
    out.textElement(kDav, "href", dav::collectionHref(ctx.userId, collection.segment));
    auto propstat = [&](const std::vector<dav::Name>& names, const char* status) {
        // Leaves out a propstat that would have no properties in it.
        if (names.empty())
            return;
        out.open(kDav, "propstat");
        out.open(kDav, "prop");
        for (const auto& name : names)
            out.emptyNamed(name);
        out.close(kDav, "prop");
        out.textElement(kDav, "status", status);
        out.close(kDav, "propstat");
    };
    propstat(failed, "HTTP/1.1 403 Forbidden");
    // If an owner sends displayname with an unsupported property, the latter gets 403 and
    // displayname gets 424, because nothing was set. Without the unsupported one, displayname gets
    // 200.
    propstat(applied, failed.empty() ? "HTTP/1.1 200 OK" : "HTTP/1.1 424 Failed Dependency");
    out.close(kDav, "response");
    out.close(kDav, "multistatus");
    sendMultistatus(ctx, out.finish());
}

// Deleting a list does what deleting its group in the app does: the group, its sub-groups and
// their tasks go to Recently deleted, from where the app brings them back.
void deleteCollection(RequestContext& ctx) {
    startDavAnswer(ctx);
    auto db = ctx.app.db();
    const auto collection = requestedCollection(ctx, *db);
    // Must come before the transaction, which dereferences the id.
    if (!collection.categoryId)
        return sendDavError(ctx, 403, kDav, "need-privileges", {},
                            "The tasks in no group are not a list that can be deleted.");
    // Write access to a shared list is not enough.
    if (collection.access != Access::Owner)
        return sendDavError(ctx, 403, kDav, "need-privileges", {}, "Only the list's owner can delete it.");
    db->transaction([&] { trashCategory(*db, *collection.categoryId); });
    ctx.sendNoContent();
}

void answerOptions(RequestContext& ctx) {
    // Reads nothing about the user, because the route is public. The same methods are listed for
    // every path it serves.
    ctx.res.setHeader("DAV", kDavCapabilities);
    ctx.res.setHeader("Allow",
                      "OPTIONS, GET, HEAD, PUT, DELETE, MOVE, PROPFIND, PROPPATCH, REPORT, MKCALENDAR");
    ctx.sendNoContent();
}

void redirectToService(RequestContext& ctx) {
    // Sends discovery on to /dav/, where propfindRoot() names the principal and the home.
    ctx.res.status = 301;
    ctx.res.setHeader("Location", "/dav/");
}

} // namespace

void registerCalDavRoutes(Router& router) {
    for (const char* method : {"GET", "PROPFIND"})
        addRoute(router, method, "/.well-known/caldav/?", Auth::Public, redirectToService);
    addRoute(router, "OPTIONS", "/(dav(/.*)?|\\.well-known/caldav/?)", Auth::Public, answerOptions);
    // Matches "/", "/dav" and "/dav/".
    addRoute(router, "PROPFIND", "/(dav/?)?", Auth::AppPassword, propfindRoot);
    addRoute(router, "PROPFIND", kPrincipalPath, Auth::AppPassword, propfindPrincipal);
    addRoute(router, "PROPFIND", kHomePath, Auth::AppPassword, propfindHome);
    // From here four handlers share one pattern, and the method alone decides which runs.
    addRoute(router, "PROPFIND", kCollectionPath, Auth::AppPassword, propfindCollection);
    addRoute(router, "MKCALENDAR", kCollectionPath, Auth::AppPassword, makeCalendar);
    addRoute(router, "PROPPATCH", kCollectionPath, Auth::AppPassword, patchCollection);
    addRoute(router, "DELETE", kCollectionPath, Auth::AppPassword, deleteCollection);
    registerCalDavReportRoutes(router);
    registerCalDavTaskRoutes(router);
}
