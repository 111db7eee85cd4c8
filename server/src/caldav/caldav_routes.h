// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Router;

// CalDAV (RFC 4791) for tasks under /dav/, found through /.well-known/caldav: the principal, the
// calendar home, one task list per group the user can see (and one for tasks in none), and the
// tasks in them. Clients sign in with an app password (HTTP Basic).
void registerCalDavRoutes(Router& router);

// The parts of it, by file.
void registerCalDavTaskRoutes(Router& router);
void registerCalDavReportRoutes(Router& router);

// POST, GET /api/app-passwords/ and DELETE /api/app-passwords/ID/.
void registerAppPasswordRoutes(Router& router);
