// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/routes.h"

#include "attachments/attachment_routes.h"
#include "caldav/caldav_routes.h"
#include "calendar/calendar_routes.h"
#include "discovery/discovery_routes.h"
#include "http/app.h"
#include "trash/trash_routes.h"

// Fills the one router from the modules in a fixed order, which decides the winner if two patterns
// match the same path. The attachment routes take the app's configuration here, so it has to be
// ready before this call.
void registerAllRoutes(Router& router, App& app) {
    registerDiscoveryRoutes(router);
    registerAccountRoutes(router);
    registerTodoRoutes(router);
    registerCategoryRoutes(router);
    registerShareRoutes(router);
    registerInvitationRoutes(router);
    registerPublicLinkRoutes(router);
    registerChangeRoutes(router);
    registerCalendarRoutes(router);
    registerAttachmentRoutes(router, app.config());
    registerTrashRoutes(router);
    registerAppPasswordRoutes(router);
    registerCalDavRoutes(router);
}
