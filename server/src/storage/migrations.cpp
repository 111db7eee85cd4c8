#include "storage/migrations.h"

#include "migrations_data.h"
#include "storage/database.h"

#include <string>

int applyMigrations(Database& db) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations (name TEXT PRIMARY KEY, applied_at INTEGER NOT NULL)");
    int applied = 0;
    for (const auto& [name, sql] : kMigrations) {
        if (db.scalar("SELECT 1 FROM schema_migrations WHERE name = ?", name))
            continue;
        db.transaction([&] {
            db.exec(sql);
            db.run("INSERT INTO schema_migrations (name, applied_at) VALUES (?, strftime('%s', 'now'))",
                   name);
        });
        ++applied;
    }
    return applied;
}
