#pragma once

namespace httplib {
class Server;
}
class App;

// Sets up the request log, the one mapping of failures to answers, the size limit and every route.
void configureServer(httplib::Server& server, App& app);
