// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

class App;
class Database;
class Router;

// Mails a one-time link for the account's address `email`, when the server sends mail at all.
void mailConfirmationLink(App& app, Database& db, std::int64_t userId, const std::string& email);

// GET /confirm/{token} (the mailed link, a plain page) and POST /api/auth/confirm-email/ (a new link
// for the signed-in account's address).
void registerConfirmationRoutes(Router& router);
