#pragma once

namespace httplib {
class Server;
}
class App;

// Each route module registers its endpoints on the server.
void registerAccountRoutes(httplib::Server& server, App& app);
void registerTodoRoutes(httplib::Server& server, App& app);
void registerCategoryRoutes(httplib::Server& server, App& app);
void registerShareRoutes(httplib::Server& server, App& app);
void registerInvitationRoutes(httplib::Server& server, App& app);
void registerPublicLinkRoutes(httplib::Server& server, App& app);

// Everything above plus the modules that live in their own files (calendar, attachments).
void registerAllRoutes(httplib::Server& server, App& app);
