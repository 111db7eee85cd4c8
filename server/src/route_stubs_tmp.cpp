#include "routes.h"
void registerTodoRoutes(httplib::Server&, App&) {}
void registerCategoryRoutes(httplib::Server&, App&) {}
void registerShareRoutes(httplib::Server&, App&) {}
void registerInvitationRoutes(httplib::Server&, App&) {}
void registerPublicLinkRoutes(httplib::Server&, App&) {}
