// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// `brenu-server migrate-to-postgresql --data DIR --database URL`: copies a SQLite data folder
// (database and attachment files) into an empty PostgreSQL database, ids and all, so that the
// same accounts, tokens, tasks, shares, links and files are there afterwards.
int runMigrateToPostgres(const std::vector<std::string>& args);
