#include "attachments/attachment_files.h"

#include <sodium.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStoredNameBytes = 16;

fs::path pathOf(const std::string& dataDir, const std::string& storedName) {
    if (!isStoredName(storedName))
        throw std::invalid_argument("not a stored attachment name");
    return attachmentDirectory(dataDir) / storedName;
}

} // namespace

fs::path attachmentDirectory(const std::string& dataDir) {
    return fs::path(dataDir) / "attachments";
}

std::string newStoredName() {
    unsigned char random[kStoredNameBytes];
    randombytes_buf(random, sizeof random);
    char hex[kStoredNameBytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, random, sizeof random);
    return hex;
}

bool isStoredName(std::string_view name) {
    return name.size() == kStoredNameBytes * 2 && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

void writeAttachmentFile(const std::string& dataDir, const std::string& storedName, std::string_view bytes) {
    const fs::path target = pathOf(dataDir, storedName);
    fs::create_directories(target.parent_path());
    const fs::path partial = target.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(partial, ignored);
            throw std::runtime_error("could not write an attachment file");
        }
    }
    std::error_code error;
    fs::rename(partial, target, error);
    if (error) {
        fs::remove(partial, error);
        throw std::runtime_error("could not store an attachment file");
    }
}

std::optional<std::string> readAttachmentFile(const std::string& dataDir, const std::string& storedName) {
    std::ifstream in(pathOf(dataDir, storedName), std::ios::binary);
    if (!in)
        return std::nullopt;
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
