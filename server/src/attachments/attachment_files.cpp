// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachments/attachment_files.h"

#include <sodium.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStoredNameBytes = 16;

constexpr std::string_view kTemporarySuffix = ".part";

fs::path pathOf(const std::string& dataDir, const std::string& storedName) {
    // Checked before joining, because a name such as "../x" would lead out of the folder.
    if (!isStoredName(storedName))
        throw std::invalid_argument("not a stored attachment name");
    return attachmentDirectory(dataDir) / storedName;
}

fs::path temporaryPathOf(const std::string& dataDir, const std::string& storedName) {
    // The suffix makes the name fail isStoredName(), so an unfinished file is not taken for a
    // finished one. Staying in the same folder lets the later rename replace the name in one step.
    return pathOf(dataDir, storedName).string() + std::string(kTemporarySuffix);
}

} // namespace

fs::path attachmentDirectory(const std::string& dataDir) {
    return fs::path(dataDir) / "attachments";
}

std::string newStoredName() {
    unsigned char random[kStoredNameBytes];
    // 128 random bits make a clash with an existing name practically impossible, so none is looked
    // for.
    randombytes_buf(random, sizeof random);
    // Two digits for each byte and the terminating zero: 33 characters for 16 bytes.
    char hex[kStoredNameBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return hex;
}

bool isStoredName(std::string_view name) {
    // Lower case only, as sodium_bin2hex() writes it; "AB..." is refused.
    return name.size() == kStoredNameBytes * 2 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void writeAttachmentFile(const std::string& dataDir, const std::string& storedName, std::string_view bytes) {
    writeTemporaryAttachmentFile(dataDir, storedName, bytes);
    try {
        moveAttachmentFileIntoPlace(dataDir, storedName);
    } catch (...) {
        removeTemporaryAttachmentFile(dataDir, storedName);
        throw;
    }
}

void writeTemporaryAttachmentFile(const std::string& dataDir, const std::string& storedName,
                                  std::string_view bytes) {
    const fs::path partial = temporaryPathOf(dataDir, storedName);
    fs::create_directories(partial.parent_path());
    // O_TRUNC empties a leftover file of the same name, and 0600 keeps the file to the server's
    // own user.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("could not create an attachment file");
    bool written = true;
    while (written && !bytes.empty()) {
        // write() may take fewer bytes than asked, so the view moves on by what was taken and the
        // rest is tried again. An interrupted call is repeated; a count of zero ends the loop as a
        // failure.
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        written = count > 0;
        if (written)
            bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    // On disk before the row that names it is committed, so that a power cut cannot leave a row
    // pointing at an empty file.
    written = written && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when writing has already
    // failed.
    written = ::close(fd) == 0 && written;
    if (!written) {
        removeTemporaryAttachmentFile(dataDir, storedName);
        throw std::runtime_error("could not write an attachment file");
    }
}

void moveAttachmentFileIntoPlace(const std::string& dataDir, const std::string& storedName) {
    std::error_code error;
    fs::rename(temporaryPathOf(dataDir, storedName), pathOf(dataDir, storedName), error);
    if (error)
        throw std::runtime_error("could not store an attachment file");
}

void removeTemporaryAttachmentFile(const std::string& dataDir, const std::string& storedName) {
    std::error_code ignored;
    fs::remove(temporaryPathOf(dataDir, storedName), ignored);
}

AttachmentFolder listAttachmentFolder(const std::string& dataDir) {
    AttachmentFolder folder;
    std::error_code error;
    // A folder that does not exist yet sets the error and yields an end iterator, so all three
    // lists stay empty.
    for (const auto& entry : fs::directory_iterator(attachmentDirectory(dataDir), error)) {
        const std::string name = entry.path().filename().string();
        const std::string_view view(name);
        if (isStoredName(view))
            folder.storedNames.push_back(name);
        else if (view.size() > kTemporarySuffix.size() && view.ends_with(kTemporarySuffix) &&
                 isStoredName(view.substr(0, view.size() - kTemporarySuffix.size())))
            folder.temporaryFiles.push_back(name);
        else
            folder.unknown.push_back(name);
    }
    return folder;
}

bool removeTemporaryFile(const std::string& dataDir, const std::string& fileName) {
    // The name already carries its suffix, so temporaryPathOf() would add a second one; the same
    // check is made here on the part before it.
    const std::string_view view(fileName);
    if (!view.ends_with(kTemporarySuffix) ||
        !isStoredName(view.substr(0, view.size() - kTemporarySuffix.size())))
        throw std::invalid_argument("not a temporary attachment file");
    std::error_code error;
    fs::remove(attachmentDirectory(dataDir) / fileName, error);
    return !error;
}

std::optional<std::string> readAttachmentFile(const std::string& dataDir, const std::string& storedName) {
    std::ifstream in(pathOf(dataDir, storedName), std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, which callers can tell from the nothing of a missing
    // one.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool removeAttachmentFile(const std::string& dataDir, const std::string& storedName) {
    std::error_code error;
    fs::remove(pathOf(dataDir, storedName), error);
    return !error;
}
