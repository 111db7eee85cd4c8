#pragma once

namespace httplib {
class Server;
}
class App;

// POST /api/todos/{id}/attachments/, DELETE /api/attachments/{id}/ and the download address.
void registerAttachmentRoutes(httplib::Server& server, App& app);
