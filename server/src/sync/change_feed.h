// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The changes an account can see since a cursor, for clients that keep a copy of their own:
// {"changes": [...], "cursor": "..."}. Each change is the record as it is now,
// {"kind": "todo", "id": 12, "item": {...}}, or a tombstone for something the account can no
// longer see (deleted, trashed, unshared), {"kind": "todo", "id": 12, "deleted": true}. Kinds:
// "category", "todo", "share" (what the account shares), "invitation" (what waits for its answer),
// "event". Groups come before tasks, so that a client meets a task's group first.

#include <cstdint>
#include <optional>
#include <string>

class Database;

// How long the log behind the feed is kept; an older cursor is answered with 410.
inline constexpr std::int64_t kChangeLogKeepMs = 30LL * 24 * 60 * 60 * 1000;
// How long the first answer to an Idempotency-Key is kept.
inline constexpr std::int64_t kIdempotencyKeepMs = 24LL * 60 * 60 * 1000;

// The cursor's text as sent; nullopt when it is no cursor at all (400 for the caller).
std::optional<std::int64_t> parsedCursor(const std::string& text);

// Everything since `since`, or everything the account can see when there is no cursor. 410 when
// the cursor names changes no longer kept (or never handed out).
std::string changesJsonText(Database& db, const std::string& publicBase, std::int64_t userId,
                            std::optional<std::int64_t> since);

// Drops log rows and idempotency answers that are past their time.
void forgetOldSyncRecords(Database& db, std::int64_t nowMs);
