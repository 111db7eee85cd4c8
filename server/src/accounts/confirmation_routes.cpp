// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accounts/confirmation_routes.h"

#include "accounts/email_confirmation.h"
#include "accounts/users.h"
#include "http/app.h"
#include "http/html.h"
#include "http/http_error.h"

namespace {

// Mails confirmation links and answers when they are followed. mailConfirmationLink puts a new
// token into a link, and that link leads back to showConfirmation, where the token alone decides
// and no sign-in is needed. sendNewLink lets a signed-in account ask for another link through the
// same mailing function.
void showConfirmation(RequestContext& ctx) {
    const auto token = ctx.req.matches[1].str();
    auto db = ctx.app.db();
    const auto confirmed = confirmEmailByToken(*db, token);
    if (!confirmed) {
        sendHtml(ctx.res, 404,
                 htmlPage("Link not valid",
                          "<h1>This link does not work any more</h1>\n<p class=\"sub\">It may "
                          "have expired, or the address has changed since it was sent. Ask "
                          "for a new one in brenu's settings.</p>"));
        return;
    }
    // The address is text a user typed, so it is escaped before it goes into the page.
    sendHtml(ctx.res, 200,
             htmlPage("Address confirmed",
                      "<h1>Your address is confirmed</h1>\n<p class=\"sub\">" + escapeHtml(*confirmed) +
                          " is now known to be yours. Anything shared with it is waiting "
                          "for you under Invitations in brenu.</p>"));
}

void sendNewLink(RequestContext& ctx) {
    auto db = ctx.app.db();
    if (isEmailConfirmed(*db, ctx.userId)) {
        ctx.sendJson({{"email_confirmed", true}});
        return;
    }
    // mailConfirmationLink returns silently when mail is off, so without this check the answer
    // below would promise a mail that is not sent. An address already confirmed has been answered
    // above, whatever the mail setting.
    if (!ctx.app.mail().enabled())
        throw conflict("This server sends no mail. Ask its administrator to confirm your address.");
    const auto email = userJson(*db, ctx.userId)["email"].get<std::string>();
    mailConfirmationLink(ctx.app, *db, ctx.userId, email);
    ctx.sendJson(
        {{"email_confirmed", false}, {"detail", "A confirmation link is on its way to " + email + "."}}, 202);
}

} // namespace

void mailConfirmationLink(App& app, Database& db, std::int64_t userId, const std::string& email) {
    // Leaves before a token is made, so no row is stored for a link nobody receives.
    if (!app.mail().enabled())
        return;
    // The token is URL-safe base64, so it needs no escaping here and fits the character set of the
    // route below.
    const std::string link = app.publicBase() + "/confirm/" + newEmailConfirmation(db, userId, email) + "/";
    app.mail().post(
        Mail{email, "Confirm your address for brenu",
             "Open this link to confirm that " + email + " is yours:\n\n" + link +
                 "\n\nOnce it is confirmed, anything shared with this address reaches your account."
                 "\nThe link works for seven days. If you did not ask for it, ignore this mail.\n"});
}

void registerConfirmationRoutes(Router& router) {
    // The last slash is optional: /confirm/ab-1 and /confirm/ab-1/ both capture ab-1.
    addRoute(router, "GET", R"(/confirm/([A-Za-z0-9_-]+)/?)", Auth::Public, showConfirmation);
    addRoute(router, "POST", "/api/auth/confirm-email/", Auth::Required, sendNewLink);
}
