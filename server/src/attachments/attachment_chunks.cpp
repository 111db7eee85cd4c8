// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachments/attachment_chunks.h"

#include "storage/database.h"

void insertAttachmentChunks(Database& db, std::int64_t attachmentId, std::string_view bytes) {
    std::int64_t part = 0;
    // 2.5 MiB gives parts 0, 1 and 2, the last holding 512 KiB.
    for (std::size_t offset = 0; offset < bytes.size() || part == 0; offset += kAttachmentChunkBytes) {
        db.run("INSERT INTO attachment_chunks (attachment_id, part, bytes) VALUES (?1, ?2, ?3)", attachmentId,
               part++, Blob{bytes.substr(offset, kAttachmentChunkBytes)});
        if (bytes.empty())
            break;
    }
}

std::optional<std::string> readAttachmentChunks(Database& db, std::int64_t attachmentId) {
    auto rows =
        db.query("SELECT bytes FROM attachment_chunks WHERE attachment_id = ?1 ORDER BY part", attachmentId);
    std::optional<std::string> bytes;
    while (rows.step()) {
        if (!bytes)
            bytes.emplace();
        bytes->append(rows.blob(0));
    }
    return bytes;
}
