// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/move_to_postgres.h"

#include "attachments/attachment_chunks.h"
#include "attachments/attachment_files.h"
#include "http/config.h"
#include "storage/database.h"
#include "storage/migrations.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace {

// One table to copy: its columns and what each holds ('i' number, 't' text, 'b' bytes), in an
// order that puts every row after the rows it refers to.
struct TableCopy {
    const char* table;
    const char* columns;
    std::string_view kinds;
    const char* order;
    bool hasIdentity;
};

constexpr TableCopy kTables[] = {
    {"users",
     "id, email, username, name, password_hash, week_starts_on, show_weekend, created_at, change_count, "
     "email_confirmed",
     "ittttiiiii", "id", true},
    {"auth_tokens", "token_hash, kind, user_id, expires_at, family, spent_at", "btiiti",
     "user_id, expires_at", false},
    // Top-level groups before their subgroups.
    {"categories",
     "id, owner_id, name, color, parent_id, created_at, deleted_at, deleted_with, dav_name, version",
     "iittiiiiti", "parent_id IS NOT NULL, id", true},
    {"todos",
     "id, owner_id, category_id, title, notes, priority, due_date, due_time, due_at, estimated_minutes, "
     "auto_complete, auto_completed, completed, created_at, updated_at, recurrence, recurrence_from, "
     "time_zone, "
     "recurrence_start, series_date, occurrences_done, deleted_at, deleted_with, dav_uid, dav_name, "
     "dav_extra, version, series_index, dav_priority, dav_completed, dav_due, dav_due_read_as, "
     "dav_timezones, "
     "dav_instances, dav_status_written",
     "iiittittiiiiiiitttttiiitttiiittttti", "id", true},
    {"reminders", "id, todo_id, remind_at, dav_block, due_offset_ms", "iiiti", "id", true},
    {"completions", "id, todo_id, occurrence, completed_at", "iiti", "id", true},
    {"shares",
     "id, owner_id, category_id, todo_id, email, user_id, access, status, invite_token, last_seen_at, "
     "created_at, version",
     "iiiititttiii", "id", true},
    {"public_links",
     "id, owner_id, category_id, todo_id, token, show_completed, view_count, last_viewed_at, created_at",
     "iiiitiiii", "id", true},
    {"calendar_feeds", "id, owner_id, name, colour, imported_at", "iitti", "id", true},
    {"calendar_events",
     "id, feed_id, owner_id, uid, summary, location, time_zone, all_day, floating, starts_at, ends_at",
     "iiittttiiii", "id", true},
    {"attachments", "id, todo_id, uploaded_by, name, stored_name, content_type, size_bytes, created_at",
     "iiitttii", "id", true},
    {"app_passwords", "id, user_id, name, secret_digest, created_at, last_used_at", "iittii", "id", true},
    {"sign_in_windows", "kind, subject, attempts, started_at", "ttii", "kind, subject", false},
    {"email_confirmations", "token_hash, user_id, email, expires_at", "biti", "user_id", false},
    {"idempotency_keys", "user_id, key, fingerprint, status, headers, body, created_at, withheld", "ittittii",
     "user_id, key", false},
};

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "brenu-server migrate-to-postgresql: %s\n"
                 "usage: brenu-server migrate-to-postgresql --data DIR --database postgresql://...\n"
                 "       (the URL may also come from BRENU_DATABASE)\n",
                 problem.c_str());
    return 2;
}

std::string placeholders(std::size_t count) {
    std::string text;
    for (std::size_t i = 1; i <= count; ++i)
        text += (i > 1 ? ", ?" : "?") + std::to_string(i);
    return text;
}

// Copies one table row by row; returns how many rows.
int copyTable(Database& from, Database& to, const TableCopy& table) {
    auto rows = from.query(std::string("SELECT ") + table.columns + " FROM " + table.table + " ORDER BY " +
                           table.order);
    const std::string insert = std::string("INSERT INTO ") + table.table + " (" + table.columns +
                               ") VALUES (" + placeholders(table.kinds.size()) + ")";
    int count = 0;
    while (rows.step()) {
        auto out = to.query(insert);
        for (std::size_t i = 0; i < table.kinds.size(); ++i) {
            const int column = static_cast<int>(i);
            const int parameter = column + 1;
            if (rows.isNull(column))
                out.bind(parameter, nullptr);
            else if (table.kinds[i] == 'i')
                out.bind(parameter, rows.int64(column));
            else if (table.kinds[i] == 'b') {
                const std::string bytes = rows.blob(column);
                out.bind(parameter, Blob{bytes});
            } else
                out.bind(parameter, rows.text(column));
        }
        out.run();
        ++count;
    }
    return count;
}

// The bytes of every attachment, from its file into the database. A file that went missing is
// reported; its attachment stays listed and answers "no longer available", as it did before.
int copyAttachmentFiles(Database& from, Database& to, const std::string& dataDir) {
    auto rows = from.query("SELECT id, stored_name FROM attachments ORDER BY id");
    int count = 0;
    while (rows.step()) {
        const auto storedName = rows.text(1);
        const auto bytes = isStoredName(storedName) ? readAttachmentFile(dataDir, storedName) : std::nullopt;
        if (!bytes) {
            std::fprintf(stderr, "Attachment %lld has no file in the data folder; copied without its bytes\n",
                         static_cast<long long>(rows.int64(0)));
            continue;
        }
        insertAttachmentChunks(to, rows.int64(0), *bytes);
        ++count;
    }
    return count;
}

// A task's reminders, ticks and files move its version as they arrive; the copies keep the
// versions clients already hold.
void keepTaskVersions(Database& from, Database& to) {
    auto rows = from.query("SELECT id, version FROM todos");
    while (rows.step())
        to.run("UPDATE todos SET version = ?2 WHERE id = ?1 AND version <> ?2", rows.int64(0), rows.int64(1));
}

// Cursors handed out before the move keep their meaning: the log goes on after the last of them
// and its floor sits there, so a client that had seen everything carries on and any other loads
// everything again. What the copy itself logged is nothing a client has not seen.
void continueChangeLog(Database& from, Database& to) {
    const auto last =
        std::max(from.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'change_log'").value_or(0),
                 from.scalar("SELECT seq FROM change_log_floor").value_or(0));
    to.run("DELETE FROM change_log");
    to.run("UPDATE change_log_floor SET seq = ?", last);
    to.exec("SELECT setval(pg_get_serial_sequence('change_log', 'seq'), " + std::to_string(last + 1) +
            ", false)");
}

void requireEmpty(Database& to) {
    for (const TableCopy& table : kTables) {
        if (to.scalar(std::string("SELECT 1 FROM ") + table.table + " LIMIT 1"))
            throw std::runtime_error(std::string("the PostgreSQL database already holds data (table ") +
                                     table.table + "); migrate into an empty database");
    }
}

} // namespace

int runMigrateToPostgres(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    std::string url;
    try {
        parsed = parseOptions(args, {"--data", "--database"});
        url = databaseUrlFrom(parsed.value("--database"));
    } catch (const std::invalid_argument& error) {
        return usage(error.what());
    }
    const auto dataDir = parsed.value("--data");
    if (!dataDir || dataDir->empty())
        return usage("--data DIR is required");
    if (url.empty())
        return usage("--database URL is required");
    if (!parsed.positional.empty())
        return usage("unexpected argument " + parsed.positional.front());

    try {
        Config config;
        config.dataDir = *dataDir;
        if (!std::filesystem::exists(config.databasePath())) {
            std::fprintf(stderr, "brenu-server migrate-to-postgresql: %s holds no brenu-server data\n",
                         dataDir->c_str());
            return 1;
        }
        Database from(config.databasePath());
        // The SQLite side is brought up to this version's schema first, so the columns match.
        applyMigrations(from);
        auto to = openDatabase(url);
        applyMigrations(*to);
        requireEmpty(*to);

        std::fprintf(stderr, "Copying %s into %s\n", dataDir->c_str(), redactedDatabaseUrl(url).c_str());
        // One transaction on each side: a snapshot of the folder, and all of it or nothing.
        from.exec("BEGIN");
        try {
            to->transaction([&] {
                for (const TableCopy& table : kTables)
                    std::fprintf(stderr, "  %s: %d rows\n", table.table, copyTable(from, *to, table));
                std::fprintf(stderr, "  attachment files: %d\n", copyAttachmentFiles(from, *to, *dataDir));
                // New rows continue after the copied ids.
                for (const TableCopy& table : kTables) {
                    if (table.hasIdentity)
                        to->exec(std::string("SELECT setval(pg_get_serial_sequence('") + table.table +
                                 "', 'id'), COALESCE((SELECT MAX(id) FROM " + table.table +
                                 "), 0) + 1, false)");
                }
                keepTaskVersions(from, *to);
                continueChangeLog(from, *to);
            });
        } catch (...) {
            from.exec("ROLLBACK");
            throw;
        }
        from.exec("COMMIT");
        std::printf("Copied %s into PostgreSQL; start the nodes with --database\n", dataDir->c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brenu-server migrate-to-postgresql: %s\n", error.what());
        return 1;
    }
}
