// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Router;

// What an app asks before it signs in, to know it has found a brenu server:
// GET /.well-known/brenu and GET /api/server/ answer
// {"service": "brenu", "version": ..., "api": ..., "sign_up": ..., "name": ...}.
void registerDiscoveryRoutes(Router& router);
