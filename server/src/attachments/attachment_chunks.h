// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Database;

// With PostgreSQL an attachment's bytes live in the database (attachment_chunks), so that every
// node serves every file and none keeps a folder of its own. They are stored in pieces, so that no
// single value approaches PostgreSQL's field limits and a download is read piece by piece.
constexpr std::size_t kAttachmentChunkBytes = 1024 * 1024;

// Stores `bytes` as the attachment's pieces; call in the transaction that inserts its row.
void insertAttachmentChunks(Database& db, std::int64_t attachmentId, std::string_view bytes);

// The attachment's bytes, or nothing when it has none stored.
std::optional<std::string> readAttachmentChunks(Database& db, std::int64_t attachmentId);
