// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sharing/share_target.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class Database;

// The SQL behind the share and invitation routes. Callers check ownership first.

// A share as the server keeps it; the REST answers and the change feed write it as JSON.
struct ShareRecord {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    std::string email;
    std::string access;                // "read" or "write"
    std::string status;                // "waiting", "invited", "active" or "declined"
    std::optional<std::string> person; // the addressee's name, once they accepted
    std::string inviteToken;
    std::optional<std::int64_t> lastSeenAt;
    std::optional<std::int64_t> categoryId;
    std::optional<std::int64_t> todoId;
    std::int64_t version = 1;
};

std::optional<ShareRecord> findShare(Database& db, std::int64_t shareId);
// The client's share record.
nlohmann::json shareJson(const ShareRecord& share, const std::string& publicBase);
// One share as its owner reads it; 404 when there is no such share.
nlohmann::json shareJsonById(Database& db, const std::string& publicBase, std::int64_t shareId);
// Every share of the target, oldest first.
nlohmann::json sharesJson(Database& db, const std::string& publicBase, const ShareTarget& target);

// Every share the user made, of any target, oldest first.
nlohmann::json ownedSharesJson(Database& db, const std::string& publicBase, std::int64_t ownerId);

// What the share gives access to; 404 when there is no such share.
ShareTarget sharedTarget(Database& db, std::int64_t shareId);

bool isOwnEmail(Database& db, std::int64_t userId, const std::string& email);
bool hasShareFor(Database& db, const ShareTarget& target, const std::string& email);

// A share for `email`: an invitation when the address has an account, else a waiting share with
// a link for signing up. Returns its id.
std::int64_t insertShare(Database& db, std::int64_t ownerId, const ShareTarget& target,
                         const std::string& email, const std::string& access);
void setShareAccess(Database& db, std::int64_t shareId, const std::string& access);
void deleteShare(Database& db, std::int64_t shareId);

// The invitations waiting for the user's answer, as the client reads them.
nlohmann::json invitationsJson(Database& db, std::int64_t userId);
// True when `shareId` is an invitation to the user still waiting for an answer.
bool isOpenInvitation(Database& db, std::int64_t userId, std::int64_t shareId);
void acceptInvitation(Database& db, std::int64_t shareId);
void declineInvitation(Database& db, std::int64_t shareId);

// A share waiting for an address without an account, taken by whoever holds its invitation link
// (the link is the proof, not the address): it becomes that account's invitation.
enum class ClaimResult { Claimed, NotOpen, OwnShare, AlreadyShared };
ClaimResult claimInvitationByToken(Database& db, std::int64_t userId, const std::string& token);

// The share behind an invitation address (/invite/TOKEN), for the page a person without the app sees.
struct InvitationByToken {
    std::int64_t ownerId = 0;
    std::string email;
    bool waiting = false; // no account has the address yet
    ShareTarget target;
};
std::optional<InvitationByToken> findInvitationByToken(Database& db, const std::string& token);
