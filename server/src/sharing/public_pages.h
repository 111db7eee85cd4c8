// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

class Router;
class App;

// The absolute address of a public link's page.
std::string publicLinkUrl(const std::string& publicBase, const std::string& token);

// GET /p/{token}/ (a group's or task's tasks, read-only) and GET /invite/{token} (what a person
// without an account was invited to). Both are plain HTML for anyone holding the address.
void registerPublicPages(Router& router);
