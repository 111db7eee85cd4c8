// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class Database;
class JsonWriter;

struct AttachmentRecord {
    std::int64_t id = 0;
    std::int64_t todoId = 0;
    std::string name;
    std::string storedName;
    std::string contentType;
    std::int64_t sizeBytes = 0;
};

// The address from which a holder of a token with access to the task downloads the file.
std::string attachmentUrl(const std::string& publicBase, std::int64_t attachmentId);

// {"id", "name", "size_bytes", "size_label", "content_type", "url"} as the client reads it.
nlohmann::json attachmentJson(const AttachmentRecord& attachment, const std::string& publicBase);

// The task's attachments in the order they were added, as a JSON list.
nlohmann::json attachmentsJson(Database& db, const std::string& publicBase, std::int64_t todoId);

// The same for many tasks with one query; every id asked for has an entry (an empty list at least).
std::map<std::int64_t, nlohmann::json> attachmentsJsonForTodos(Database& db, const std::string& publicBase,
                                                               const std::vector<std::int64_t>& todoIds);

// attachmentJson() written straight into a JSON text.
void writeAttachmentJson(JsonWriter& out, const AttachmentRecord& attachment, const std::string& publicBase);

std::optional<AttachmentRecord> findAttachment(Database& db, std::int64_t attachmentId);

// Records a file already written under `storedName`.
// The bytes of every file the account has uploaded, wherever they are attached now.
std::int64_t bytesUploadedBy(Database& db, std::int64_t uploaderId);

AttachmentRecord insertAttachment(Database& db, std::int64_t todoId, std::int64_t uploaderId,
                                  const std::string& name, const std::string& storedName,
                                  const std::string& contentType, std::int64_t sizeBytes);

// Removes the row; its file goes with the next removeDeletedAttachmentFiles().
void deleteAttachmentRow(Database& db, std::int64_t attachmentId);

// Deletes from disk the file of every attachment row that is gone, however it went (the attachment
// itself, its task, group or account). Call after the deleting transaction has committed.
void removeDeletedAttachmentFiles(Database& db, const std::string& dataDir);

// At start-up, before any request: removes temporary files of uploads that never finished and
// every file that no attachment row names (an upload that died between the rename and the
// commit). Afterwards the folder holds exactly the files its rows name.
void sweepAttachmentFolder(Database& db, const std::string& dataDir);
