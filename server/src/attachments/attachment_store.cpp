// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachments/attachment_store.h"

#include "attachments/attachment_files.h"
#include "attachments/attachment_names.h"
#include "http/json_writer.h"
#include "http/server_log.h"
#include "storage/clock.h"
#include "storage/database.h"

#include <set>

namespace {

// Keeps the attachment rows, turns them into JSON for clients, and brings the files on disk back
// in line with the rows. Queries that return whole records share one column list and one row
// reader. Deleting is done in two steps: the row goes inside a transaction, and
// removeDeletedAttachmentFiles() later works through a table of file names.
// sweepAttachmentFolder() handles what interrupted uploads left behind. Both file steps return at
// once unless the database is SQLite.
constexpr const char* kColumns = "id, todo_id, name, stored_name, content_type, size_bytes";

// The indexes follow the order of kColumns, and the values fill AttachmentRecord by position, so
// all three must change together.
AttachmentRecord recordFrom(const Statement& row) {
    return AttachmentRecord{row.int64(0), row.int64(1), row.text(2), row.text(3), row.text(4), row.int64(5)};
}

} // namespace

// Must match the download pattern in registerAttachmentRoutes().
std::string attachmentUrl(const std::string& publicBase, std::int64_t attachmentId) {
    return publicBase + "/api/attachments/" + std::to_string(attachmentId) + "/download/";
}

nlohmann::json attachmentJson(const AttachmentRecord& attachment, const std::string& publicBase) {
    return {
        {"id", attachment.id},
        {"name", attachment.name},
        {"size_bytes", attachment.sizeBytes},
        {"size_label", sizeLabel(attachment.sizeBytes)},
        {"content_type", attachment.contentType},
        {"url", attachmentUrl(publicBase, attachment.id)},
    };
}

// Indexing the result is enough, because the call below makes an entry for each id it is given.
nlohmann::json attachmentsJson(Database& db, const std::string& publicBase, std::int64_t todoId) {
    return attachmentsJsonForTodos(db, publicBase, {todoId})[todoId];
}

std::map<std::int64_t, nlohmann::json> attachmentsJsonForTodos(Database& db, const std::string& publicBase,
                                                               const std::vector<std::int64_t>& todoIds) {
    std::map<std::int64_t, nlohmann::json> result;
    if (todoIds.empty())
        return result;
    nlohmann::json ids = nlohmann::json::array();
    for (const std::int64_t id : todoIds) {
        // Filled in before the query, so a task without attachments still gets an empty list. A
        // repeated id merely resets the same empty list.
        result[id] = nlohmann::json::array();
        ids.push_back(id);
    }
    // The ids travel as one bound JSON text, so the SQL stays the same however many there are.
    auto rows =
        db.query(std::string("SELECT ") + kColumns + " FROM attachments WHERE todo_id IN (" + db.jsonIds(1) +
                     ")"
                     " ORDER BY todo_id, id",
                 ids.dump());
    // Rows come sorted by id within a task, so appending keeps each list in that order.
    while (rows.step()) {
        const AttachmentRecord attachment = recordFrom(rows);
        result[attachment.todoId].push_back(attachmentJson(attachment, publicBase));
    }
    return result;
}

void writeAttachmentJson(JsonWriter& out, const AttachmentRecord& attachment, const std::string& publicBase) {
    // The same members, in the same order, as attachmentJson() dumps them.
    out.beginObject();
    // nlohmann::json sorts object members by key, so these calls must stay in alphabetical order
    // to give the same text. A new member has to be added in both functions.
    out.member("content_type", attachment.contentType);
    out.member("id", attachment.id);
    out.member("name", attachment.name);
    out.member("size_bytes", attachment.sizeBytes);
    out.member("size_label", sizeLabel(attachment.sizeBytes));
    out.member("url", attachmentUrl(publicBase, attachment.id));
    out.endObject();
}

std::optional<AttachmentRecord> findAttachment(Database& db, std::int64_t attachmentId) {
    auto row = db.query(std::string("SELECT ") + kColumns + " FROM attachments WHERE id = ?1", attachmentId);
    if (!row.step())
        return std::nullopt;
    return recordFrom(row);
}

// SUM over no rows is NULL, which COALESCE turns into 0 for an account without uploads. The upload
// route adds the new file's size to this before comparing it with the quota.
std::int64_t bytesUploadedBy(Database& db, std::int64_t uploaderId) {
    return db.scalar("SELECT COALESCE(SUM(size_bytes), 0) FROM attachments WHERE uploaded_by = ?", uploaderId)
        .value_or(0);
}

AttachmentRecord insertAttachment(Database& db, std::int64_t todoId, std::int64_t uploaderId,
                                  const std::string& name, const std::string& storedName,
                                  const std::string& contentType, std::int64_t sizeBytes) {
    const auto id =
        db.insert("INSERT INTO attachments (todo_id, uploaded_by, name, stored_name, content_type, "
                  "size_bytes, created_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                  todoId, uploaderId, name, storedName, contentType, sizeBytes, nowMs());
    // Built from the arguments and the new id, without reading the row back.
    return AttachmentRecord{id, todoId, name, storedName, contentType, sizeBytes};
}

void deleteAttachmentRow(Database& db, std::int64_t attachmentId) {
    db.run("DELETE FROM attachments WHERE id = ?1", attachmentId);
}

// Must not run beside uploads: the temporary file of one still in progress would be taken for an
// abandoned one and removed.
void sweepAttachmentFolder(Database& db, const std::string& dataDir) {
    if (db.dialect() != Dialect::SQLite)
        return; // the bytes are rows of their own, removed with their attachment
    const AttachmentFolder folder = listAttachmentFolder(dataDir);
    for (const std::string& name : folder.temporaryFiles) {
        if (!removeTemporaryFile(dataDir, name))
            logLine(LogLevel::Warning, "attachments", "Could not remove an unfinished upload: %s",
                    name.c_str());
    }
    // All names are loaded once, so each file needs a set lookup and not a query of its own.
    std::set<std::string> named;
    {
        auto rows = db.query("SELECT stored_name FROM attachments");
        while (rows.step())
            named.insert(rows.text(0));
    }
    int removed = 0;
    for (const std::string& name : folder.storedNames) {
        if (named.count(name))
            continue;
        if (removeAttachmentFile(dataDir, name))
            ++removed;
        else
            logLine(LogLevel::Warning, "attachments", "Could not remove an attachment file: %s",
                    name.c_str());
    }
    if (removed > 0 || !folder.temporaryFiles.empty())
        logLine(LogLevel::Info, "attachments",
                "Removed %d attachment files without a row and %zu unfinished uploads", removed,
                folder.temporaryFiles.size());
    for (const std::string& name : folder.unknown)
        logLine(LogLevel::Warning, "attachments", "Left alone an unknown file in the attachment folder: %s",
                name.c_str());
}

// Running this before the deletion is committed could remove the file of a row that a rollback
// then keeps.
void removeDeletedAttachmentFiles(Database& db, const std::string& dataDir) {
    if (db.dialect() != Dialect::SQLite)
        return;
    // The names are collected first, so the query is finished before the loop deletes from the
    // table it reads.
    std::vector<std::string> names;
    {
        auto rows = db.query("SELECT stored_name FROM attachment_files_to_remove");
        while (rows.step())
            names.push_back(rows.text(0));
    }
    for (const std::string& name : names) {
        // A name the server did not make is dropped from the list without touching the disk.
        if (isStoredName(name) && !removeAttachmentFile(dataDir, name)) {
            logLine(LogLevel::Warning, "attachments", "Could not remove an attachment file: %s",
                    name.c_str());
            continue; // kept on the list: the next call tries again
        }
        // The entry goes after the file. If the process stops in between, the next call finds the
        // file already gone, which removeAttachmentFile() counts as success, and then clears the
        // entry.
        db.run("DELETE FROM attachment_files_to_remove WHERE stored_name = ?1", name);
    }
}
