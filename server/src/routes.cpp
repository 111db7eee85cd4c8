/*
 * Registers every route group on one server, with calendar and attachment routes only if their
 * headers exist at compile time.
 */
#include "routes.h"

#include <httplib.h>

// The calendar and attachment modules are built alongside; include them when they are present.
#if __has_include("calendar_routes.h")
#include "calendar_routes.h"
#define BRENU_HAS_CALENDAR_ROUTES 1
#endif
#if __has_include("attachment_routes.h")
#include "attachment_routes.h"
#define BRENU_HAS_ATTACHMENT_ROUTES 1
#endif

// httplib tries handlers in the order they were added, so the call order decides between
// overlapping patterns.
void registerAllRoutes(httplib::Server& server, App& app) {
    registerAccountRoutes(server, app);
    registerTodoRoutes(server, app);
    registerCategoryRoutes(server, app);
    registerShareRoutes(server, app);
    registerInvitationRoutes(server, app);
    registerPublicLinkRoutes(server, app);
#ifdef BRENU_HAS_CALENDAR_ROUTES
    registerCalendarRoutes(server, app);
#endif
#ifdef BRENU_HAS_ATTACHMENT_ROUTES
    registerAttachmentRoutes(server, app);
#endif
}
