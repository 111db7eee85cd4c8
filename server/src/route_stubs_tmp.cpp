/*
 * Defines three route registrations with empty bodies; they add nothing.
 */
#include "routes.h"
void registerShareRoutes(httplib::Server&, App&) {}
void registerInvitationRoutes(httplib::Server&, App&) {}
void registerPublicLinkRoutes(httplib::Server&, App&) {}
