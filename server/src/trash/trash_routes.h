#pragma once

class Router;

// GET and DELETE /api/trash/, and the restore of one task or group.
void registerTrashRoutes(Router& router);
