// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "storage/database.h"

// The database holds a migration this build does not know: a newer brenu-server wrote it. Running
// an older one against it could misread or damage what the newer one stored, so the node stops.
class NewerSchemaError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// Applies every embedded schema migration of the database's dialect (migrations/ for SQLite,
// migrations/postgresql/ for PostgreSQL) not yet recorded in schema_migrations, in name order,
// each in its own transaction. Returns how many were applied. Throws NewerSchemaError, before
// changing anything, when the database has a migration this build does not know.
int applyMigrations(Database& db);
