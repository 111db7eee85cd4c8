#pragma once

class Database;

// Applies every embedded schema migration not yet recorded in schema_migrations, in name order,
// each in its own transaction. Returns how many were applied.
int applyMigrations(Database& db);
