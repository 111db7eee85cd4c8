// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "attachments/attachment_routes.h"

#include "attachments/attachment_chunks.h"
#include "attachments/attachment_files.h"
#include "attachments/attachment_names.h"
#include "attachments/attachment_store.h"
#include "http/app.h"
#include "http/byte_range.h"
#include "http/http_error.h"
#include "http/multipart.h"
#include "http/server_log.h"
#include "sharing/access.h"

#include <cstdlib>
#include <string_view>

namespace {

// Fault injection for the upload tests (--crash-during-upload): dies as a power cut would, with
// no clean-up and no answer.
void crashIfAsked(const Config& config, std::string_view point) {
    if (config.crashDuringUpload != point)
        return;
    logLine(LogLevel::Warning, "attachments", "Stopping mid-upload (%s), as --crash-during-upload asks",
            config.crashDuringUpload.c_str());
    std::_Exit(70);
}

// Every account's files together may take up only so much of the server's disk.
void requireRoomFor(Database& db, const Config& config, std::int64_t userId, std::int64_t bytes) {
    if (bytesUploadedBy(db, userId) + bytes > config.storageQuotaBytes)
        throw payloadTooLarge("This file does not fit in the " + sizeLabel(config.storageQuotaBytes) +
                              " an account may keep for its files. Remove some to make room.");
}

// The upload's row, inside the caller's transaction. The task may have gone, or the share been
// withdrawn, while the bytes came in; the account's other uploads may have used up its room.
AttachmentRecord insertCheckedAttachment(Database& db, const Config& config, std::int64_t userId,
                                         std::int64_t todoId, const std::string& name,
                                         const std::string& storedName, const std::string& contentType,
                                         std::int64_t size) {
    requireTodoWrite(db, userId, todoId);
    requireRoomFor(db, config, userId, size);
    return insertAttachment(db, todoId, userId, name, storedName, contentType, size);
}

void uploadAttachment(RequestContext& ctx) {
    const std::int64_t todoId = ctx.pathId();
    {
        // Refuse before the bytes touch the disk.
        auto db = ctx.app.db();
        requireTodoWrite(*db, ctx.userId, todoId);
    }
    const std::optional<FormFile> upload = multipartFile(ctx.req, "file");
    if (!upload)
        throw fieldError("file", "Choose a file to attach.");
    const FormFile& part = *upload;
    const std::int64_t limit = ctx.app.config().maxUploadBytes;
    if (static_cast<std::int64_t>(part.content.size()) > limit)
        throw payloadTooLarge("This file is larger than the " + sizeLabel(limit) + " limit.");

    {
        auto db = ctx.app.db();
        requireRoomFor(*db, ctx.app.config(), ctx.userId, static_cast<std::int64_t>(part.content.size()));
    }

    const std::string name = reduceFileName(part.fileName);
    const std::string contentType = contentTypeFor(name, part.contentType);
    const std::string storedName = newStoredName();
    const Config& config = ctx.app.config();
    const auto size = static_cast<std::int64_t>(part.content.size());
    if (config.usesPostgres()) {
        nlohmann::json answer;
        auto db = ctx.app.db();
        db->transaction([&] {
            const AttachmentRecord record =
                insertCheckedAttachment(*db, config, ctx.userId, todoId, name, storedName, contentType, size);
            insertAttachmentChunks(*db, record.id, part.content);
            answer = attachmentJson(record, ctx.app.publicBase());
            crashIfAsked(config, "after-write");
            crashIfAsked(config, "after-rename");
        });
        ctx.sendJson(answer, 201);
        return;
    }
    // The file takes its final name only inside the transaction that inserts its row, as the last
    // step before the commit. A crash before the rename leaves a temporary file, one after it a
    // file without a row; the start-up sweep removes both, so an upload is all there or not at all.
    writeTemporaryAttachmentFile(config.dataDir, storedName, part.content);
    crashIfAsked(config, "after-write");

    nlohmann::json answer;
    try {
        auto db = ctx.app.db();
        db->transaction([&] {
            const AttachmentRecord record =
                insertCheckedAttachment(*db, config, ctx.userId, todoId, name, storedName, contentType, size);
            answer = attachmentJson(record, ctx.app.publicBase());
            moveAttachmentFileIntoPlace(config.dataDir, storedName);
            crashIfAsked(config, "after-rename");
        });
    } catch (...) {
        removeTemporaryAttachmentFile(config.dataDir, storedName);
        removeAttachmentFile(config.dataDir, storedName);
        throw;
    }
    ctx.sendJson(answer, 201);
}

void deleteAttachment(RequestContext& ctx) {
    auto db = ctx.app.db();
    db->transaction([&] {
        const auto attachment = findAttachment(*db, ctx.pathId());
        if (!attachment || !canReadTodo(*db, ctx.userId, attachment->todoId))
            throw notFound();
        requireTodoWrite(*db, ctx.userId, attachment->todoId);
        deleteAttachmentRow(*db, attachment->id);
    });
    removeDeletedAttachmentFiles(*db, ctx.app.config().dataDir);
    ctx.sendNoContent();
}

void downloadAttachment(RequestContext& ctx) {
    std::optional<AttachmentRecord> attachment;
    std::optional<std::string> bytes;
    {
        auto db = ctx.app.db();
        attachment = findAttachment(*db, ctx.pathId());
        if (!attachment || !canReadTodo(*db, ctx.userId, attachment->todoId))
            throw notFound();
        if (ctx.app.config().usesPostgres())
            bytes = readAttachmentChunks(*db, attachment->id);
    }
    if (!ctx.app.config().usesPostgres())
        bytes = readAttachmentFile(ctx.app.config().dataDir, attachment->storedName);
    if (!bytes) {
        logLine(LogLevel::Error, "attachments", "Attachment %lld has no file on disk",
                static_cast<long long>(attachment->id));
        throw notFound("That file is no longer available.");
    }
    auto& res = ctx.res;
    // Always a download, never a page: an uploaded HTML or SVG file must not run in a browser
    // under this server's origin.
    res.setHeader("Content-Disposition", attachmentDisposition(attachment->name));
    res.setHeader("X-Content-Type-Options", "nosniff");
    res.setHeader("Content-Security-Policy", "sandbox; default-src 'none'");
    res.setHeader("Cache-Control", "private, no-store");
    // One range, when asked for, is honoured: a download that broke off picks up where it stopped.
    setBodyForRange(res, std::move(*bytes), attachment->contentType, ctx.req.header("Range"));
}

} // namespace

void registerAttachmentRoutes(Router& router, const Config& config) {
    // Room for a file of the largest allowed size plus its multipart framing.
    const std::int64_t limit = config.maxUploadBytes;
    addRoute(router, "POST", R"(/api/todos/(\d+)/attachments/)", Auth::Required, uploadAttachment,
             BodyLimit{static_cast<std::size_t>(limit) + 64 * 1024,
                       "This file is larger than the " + sizeLabel(limit) + " limit."});
    addRoute(router, "DELETE", R"(/api/attachments/(\d+)/)", Auth::Required, deleteAttachment);
    addRoute(router, "GET", R"(/api/attachments/(\d+)/download/)", Auth::Required, downloadAttachment);
}
