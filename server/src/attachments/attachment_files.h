// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The bytes of attachments live in DATA/attachments/, each under a random name the server chose.
// Nothing a user sends ever becomes part of a path.

std::filesystem::path attachmentDirectory(const std::string& dataDir);

// A fresh random stored name (32 hex digits).
std::string newStoredName();

// True only for names newStoredName() could have made; anything else is never turned into a path.
bool isStoredName(std::string_view name);

// Writes the whole file or nothing: a half-written file never appears under its final name.
// Throws std::runtime_error when the disk refuses.
void writeAttachmentFile(const std::string& dataDir, const std::string& storedName, std::string_view bytes);

// The two halves of the above for an upload whose row is inserted in between: the bytes go to a
// temporary file beside the final one (flushed to disk), and are renamed into place once the row
// is in. Both throw std::runtime_error when the disk refuses.
void writeTemporaryAttachmentFile(const std::string& dataDir, const std::string& storedName,
                                  std::string_view bytes);
void moveAttachmentFileIntoPlace(const std::string& dataDir, const std::string& storedName);
void removeTemporaryAttachmentFile(const std::string& dataDir, const std::string& storedName);

// What the attachment folder holds: files under stored names, and temporary files left by an
// upload that never finished. Anything else is listed in `unknown` and left alone.
struct AttachmentFolder {
    std::vector<std::string> storedNames;
    std::vector<std::string> temporaryFiles; // file names, ".part" included
    std::vector<std::string> unknown;
};
AttachmentFolder listAttachmentFolder(const std::string& dataDir);
// Removes a temporary file listed by listAttachmentFolder(); true when it is gone.
bool removeTemporaryFile(const std::string& dataDir, const std::string& fileName);

// The file's bytes, or nothing when it is missing or unreadable.
std::optional<std::string> readAttachmentFile(const std::string& dataDir, const std::string& storedName);

// Removes the file; true when it is gone afterwards (also when it never existed).
bool removeAttachmentFile(const std::string& dataDir, const std::string& storedName);
