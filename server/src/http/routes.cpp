#include "http/routes.h"

#include <httplib.h>

#include "attachments/attachment_routes.h"
#include "calendar/calendar_routes.h"

void registerAllRoutes(httplib::Server& server, App& app) {
    registerAccountRoutes(server, app);
    registerTodoRoutes(server, app);
    registerCategoryRoutes(server, app);
    registerShareRoutes(server, app);
    registerInvitationRoutes(server, app);
    registerPublicLinkRoutes(server, app);
    registerCalendarRoutes(server, app);
    registerAttachmentRoutes(server, app);
}
