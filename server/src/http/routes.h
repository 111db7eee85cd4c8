// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Router;
class App;

// Each route module registers its endpoints on the server.
void registerAccountRoutes(Router& router);
void registerTodoRoutes(Router& router);
void registerCategoryRoutes(Router& router);
void registerShareRoutes(Router& router);
void registerInvitationRoutes(Router& router);
void registerPublicLinkRoutes(Router& router);
void registerChangeRoutes(Router& router);

// Everything above plus the modules that live in their own files (calendar, attachments).
void registerAllRoutes(Router& router, App& app);
