// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Router;
struct Config;

// POST /api/todos/{id}/attachments/, DELETE /api/attachments/{id}/ and the download address.
void registerAttachmentRoutes(Router& router, const Config& config);
