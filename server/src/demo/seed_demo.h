// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Database;
struct Config;

// Creates the demo account (config.demoEmail / config.demoPassword, user name "demo", name
// "Demo User") with groups, tasks around the current week, reminders, attachments and a calendar
// feed. Does nothing when an account with that address already exists, so every later start keeps
// what the demo user changed.
void seedDemo(Database& db, const Config& config);
