#include "sharing/public_pages.h"

#include "http/app.h"
#include "http/html.h"
#include "sharing/share_target.h"
#include "storage/clock.h"
#include "tasks/todo_json.h"

namespace {

const char* priorityWord(std::int64_t priority) {
    return priority == 1 ? "Low priority" : priority == 3 ? "High priority" : "Medium priority";
}

std::string taskItem(Statement& row, std::optional<std::int64_t> targetGroup) {
    // Columns: title, notes, priority, due_date, due_time, estimated_minutes, completed, category_id, group
    // name
    const bool done = row.boolean(6);
    std::string meta = priorityWord(row.int64(2));
    if (const auto date = row.optText(3)) {
        meta += " · due " + *date;
        if (const auto time = row.optText(4))
            meta += " " + *time;
    }
    if (const auto minutes = row.optInt64(5))
        meta += " · about " + std::to_string(*minutes) + " min";
    if (targetGroup && row.optInt64(7) != targetGroup && !row.isNull(8))
        meta += " · " + row.text(8);
    std::string item = std::string("<li class=\"") + (done ? "done" : "open") + "\">";
    item += std::string("<div class=\"title\">") + (done ? "✓ " : "") + escapeHtml(row.text(0)) + "</div>";
    item += "<div class=\"meta p" + std::to_string(row.int64(2)) + "\">" + escapeHtml(meta) + "</div>";
    if (const auto notes = row.text(1); !notes.empty())
        item += "<div class=\"notes\">" + escapeHtml(notes) + "</div>";
    return item + "</li>\n";
}

// Pages reach anyone holding the address, so the owner appears by name, never by e-mail address.
std::string publicName(Database& db, std::int64_t userId) {
    auto row = db.query("SELECT name, username FROM users WHERE id = ?", userId);
    if (row.step()) {
        for (int column = 0; column < 2; ++column) {
            if (auto text = row.text(column); !text.empty())
                return text;
        }
    }
    return "A brenu user";
}

std::string notFoundPage() {
    return htmlPage("Link not found",
                    "<h1>This link does not work</h1>\n<p class=\"sub\">It may have been "
                    "switched off or replaced by a new one. Ask the person who sent it.</p>");
}

void showPublicLink(RequestContext& ctx) {
    const auto token = ctx.req.matches[1].str();
    auto db = ctx.app.db();
    auto link = db->query(
        "SELECT id, owner_id, category_id, todo_id, show_completed FROM public_links WHERE token = ?", token);
    if (!link.step()) {
        sendHtml(ctx.res, 404, notFoundPage());
        return;
    }
    const auto linkId = link.int64(0);
    const auto ownerId = link.int64(1);
    const auto target = targetOf(link.optInt64(2), link.optInt64(3));
    const bool showCompleted = link.boolean(4);
    db->transaction([&] {
        db->run("UPDATE public_links SET view_count = view_count + 1, last_viewed_at = ? WHERE id = ?",
                nowMs(), linkId);
    });
    applyAutoCompletion(*db);

    const bool isGroup = target.kind == ShareTarget::Kind::Category;
    const std::optional<std::int64_t> group = isGroup ? std::optional<std::int64_t>(target.id) : std::nullopt;
    // A single task is shown whatever its state; a group shows finished tasks only when asked to.
    auto rows =
        db->query("SELECT t.title, t.notes, t.priority, t.due_date, t.due_time, t.estimated_minutes, "
                  "t.completed, t.category_id, c.name FROM todos t "
                  "LEFT JOIN categories c ON c.id = t.category_id "
                  "WHERE t.owner_id = ?1 AND (CASE WHEN ?2 THEN (t.category_id = ?3 OR c.parent_id = ?3) "
                  "  AND (?4 OR t.completed = 0) ELSE t.id = ?3 END) "
                  "ORDER BY t.completed, t.due_date IS NULL, t.due_date, t.due_time IS NULL, t.due_time, "
                  "t.priority DESC, t.id",
                  ownerId, isGroup, target.id, showCompleted);
    std::string items;
    int count = 0;
    while (rows.step()) {
        items += taskItem(rows, group);
        ++count;
    }
    const auto name = targetName(*db, target);
    std::string body = "<h1>" + escapeHtml(name) + "</h1>\n";
    body += "<p class=\"sub\">Shared by " + escapeHtml(publicName(*db, ownerId));
    if (isGroup)
        body += " · " + std::to_string(count) + (count == 1 ? " task" : " tasks");
    body += "</p>\n";
    body += count == 0 ? std::string("<p class=\"sub\">Nothing to show here right now.</p>\n")
                       : "<ul>\n" + items + "</ul>\n";
    sendHtml(ctx.res, 200, htmlPage(name, body));
}

void showInvitation(RequestContext& ctx) {
    const auto token = ctx.req.matches[1].str();
    auto db = ctx.app.db();
    auto share = db->query(
        "SELECT owner_id, email, status, category_id, todo_id FROM shares WHERE invite_token = ?", token);
    if (!share.step()) {
        sendHtml(ctx.res, 404,
                 htmlPage("Invitation not found",
                          "<h1>This invitation does not work</h1>\n<p class=\"sub\">It may "
                          "have been withdrawn. Ask the person who sent it.</p>"));
        return;
    }
    const auto target = targetOf(share.optInt64(3), share.optInt64(4));
    const auto from = publicName(*db, share.int64(0));
    const auto what = std::string(target.kindWord()) + " " + targetName(*db, target);
    std::string body = "<h1>" + escapeHtml(from) + " shared the " + escapeHtml(what) + " with you</h1>\n";
    if (share.text(2) == "waiting")
        body += "<p class=\"sub\">Create a brenu account with the address " + escapeHtml(share.text(1)) +
                " and the invitation will be waiting for you in the app.</p>";
    else
        body += "<p class=\"sub\">Sign in to brenu with " + escapeHtml(share.text(1)) +
                " to see it. Invitations are answered in the app.</p>";
    sendHtml(ctx.res, 200, htmlPage("Invitation", body));
}

} // namespace

std::string publicLinkUrl(const std::string& publicBase, const std::string& token) {
    return publicBase + "/p/" + token + "/";
}

void registerPublicPages(httplib::Server& server, App& app) {
    addRoute(server, app, "GET", R"(/p/([A-Za-z0-9_-]+)/?)", Auth::Public, showPublicLink);
    addRoute(server, app, "GET", R"(/invite/([A-Za-z0-9_-]+)/?)", Auth::Public, showInvitation);
}
