// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Router;

// GET and DELETE /api/trash/, and the restore of one task or group.
void registerTrashRoutes(Router& router);
