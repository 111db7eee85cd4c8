#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// The file's bytes, or nothing when it is missing or unreadable.
std::optional<std::string> readAttachmentFile(const std::string& dataDir, const std::string& storedName);

// Removes the file; true when it is gone afterwards (also when it never existed).
bool removeAttachmentFile(const std::string& dataDir, const std::string& storedName);
