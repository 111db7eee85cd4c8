// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class Router;
class App;

// GET /api/calendar-events/?from=YYYY-MM-DD&to=YYYY-MM-DD
void registerCalendarRoutes(Router& router);

// Midnight UTC of a "YYYY-MM-DD" text that names a real day, in seconds since 1970.
std::optional<std::int64_t> parseCalendarDate(std::string_view text);
