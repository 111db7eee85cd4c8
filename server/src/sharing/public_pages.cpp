// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/public_pages.h"

#include "http/app.h"
#include "http/html.h"
#include "sharing/public_link_store.h"
#include "sharing/share_store.h"
#include "sharing/share_target.h"

namespace {

// Draws the HTML pages that open without signing in: the tasks behind a public link and the
// invitation behind a share. Both handlers take the token from the address, look it up in the
// store and answer a 404 page when nothing is found. Otherwise they build the body as a string,
// passing user-written text through escapeHtml on its way in. publicLinkUrl writes the addresses
// that the first route matches, so the two must change together.
const char* priorityWord(std::int64_t priority) {
    return priority == 1 ? "Low priority" : priority == 3 ? "High priority" : "Medium priority";
}

// The details are joined as plain text in meta and escaped once when they go into the item, so
// nothing added to meta should be escaped beforehand. Priority 3 with an estimate of 45 and no due
// date reads "High priority · about 45 min". A due time appears only together with a due date.
std::string taskItem(const PublishedTask& task, std::optional<std::int64_t> targetGroup) {
    std::string meta = priorityWord(task.priority);
    if (task.dueDate) {
        meta += " · due " + *task.dueDate;
        if (task.dueTime)
            meta += " " + *task.dueTime;
    }
    if (task.estimatedMinutes)
        meta += " · about " + std::to_string(*task.estimatedMinutes) + " min";
    // Names the group only for tasks from a sub-group: on the page of group 7, a task in 9 shows
    // its group's name and a task in 7 does not. A single task's page passes no targetGroup, so it
    // shows none.
    if (targetGroup && task.categoryId != targetGroup && task.groupName)
        meta += " · " + *task.groupName;
    const bool done = task.completed;
    std::string item = std::string("<li class=\"") + (done ? "done" : "open") + "\">";
    item += std::string("<div class=\"title\">") + (done ? "✓ " : "") + escapeHtml(task.title) + "</div>";
    item += "<div class=\"meta p" + std::to_string(task.priority) + "\">" + escapeHtml(meta) + "</div>";
    if (!task.notes.empty())
        item += "<div class=\"notes\">" + escapeHtml(task.notes) + "</div>";
    return item + "</li>\n";
}

std::string notFoundPage() {
    return htmlPage("Link not found",
                    "<h1>This link does not work</h1>\n<p class=\"sub\">It may have been "
                    "switched off or replaced by a new one. Ask the person who sent it.</p>");
}

void showPublicLink(RequestContext& ctx) {
    const auto token = ctx.req.matches[1].str();
    auto db = ctx.app.db();
    const auto link = findPublishedLink(*db, token);
    if (!link) {
        sendHtml(ctx.res, 404, notFoundPage());
        return;
    }
    // Counted only once the link is found, so dead addresses leave no trace. This write is why a
    // GET takes db() and not readDb().
    notePublicView(*db, link->id);
    const auto tasks = publishedTasks(*db, *link);

    const bool isGroup = link->target.kind == ShareTarget::Kind::Category;
    const std::optional<std::int64_t> group =
        isGroup ? std::optional<std::int64_t>(link->target.id) : std::nullopt;
    std::string items;
    for (const PublishedTask& task : tasks)
        items += taskItem(task, group);
    const auto count = tasks.size();
    const auto name = targetName(*db, link->target);
    std::string body = "<h1>" + escapeHtml(name) + "</h1>\n";
    body += "<p class=\"sub\">Shared by " + escapeHtml(publicName(*db, link->ownerId));
    if (isGroup)
        body += " · " + std::to_string(count) + (count == 1 ? " task" : " tasks");
    body += "</p>\n";
    // A group can be empty here even though it has tasks, when all are finished and the link hides
    // finished ones.
    body += count == 0 ? std::string("<p class=\"sub\">Nothing to show here right now.</p>\n")
                       : "<ul>\n" + items + "</ul>\n";
    sendHtml(ctx.res, 200, htmlPage(name, body));
}

void showInvitation(RequestContext& ctx) {
    const auto token = ctx.req.matches[1].str();
    auto db = ctx.app.db();
    const auto share = findInvitationByToken(*db, token);
    if (!share) {
        sendHtml(ctx.res, 404,
                 htmlPage("Invitation not found",
                          "<h1>This invitation does not work</h1>\n<p class=\"sub\">It may "
                          "have been withdrawn. Ask the person who sent it.</p>"));
        return;
    }
    const auto from = publicName(*db, share->ownerId);
    const auto what = std::string(share->target.kindWord()) + " " + targetName(*db, share->target);
    std::string body = "<h1>" + escapeHtml(from) + " shared the " + escapeHtml(what) + " with you</h1>\n";
    // One text whether or not the address has an account: the page must not tell.
    body += "<p class=\"sub\">Sign in to brenu, or create an account, and paste this page's address into "
            "Join with a link in the settings. An account that has confirmed the address " +
            escapeHtml(share->email) + " finds the invitation in its task list by itself.</p>";
    sendHtml(ctx.res, 200, htmlPage("Invitation", body));
}

} // namespace

std::string publicLinkUrl(const std::string& publicBase, const std::string& token) {
    return publicBase + "/p/" + token + "/";
}

void registerPublicPages(Router& router) {
    // The token's character set must cover whatever randomToken produces, or valid links would not
    // match. The final slash is optional here, though publicLinkUrl writes it.
    addRoute(router, "GET", R"(/p/([A-Za-z0-9_-]+)/?)", Auth::Public, showPublicLink);
    addRoute(router, "GET", R"(/invite/([A-Za-z0-9_-]+)/?)", Auth::Public, showInvitation);
}
