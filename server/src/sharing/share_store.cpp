// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/share_store.h"

#include "accounts/auth_tokens.h"
#include "accounts/users.h"
#include "http/http_error.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

namespace {

constexpr const char* kShareColumns =
    "id, email, access, status, user_id, invite_token, last_seen_at, category_id, todo_id, owner_id, version";

nlohmann::json shareJson(Database& db, const std::string& publicBase, Statement& row) {
    const auto status = row.text(3);
    const auto userId = row.optInt64(4);
    const auto lastSeen = row.optInt64(6);
    nlohmann::json share = {
        {"id", row.int64(0)},
        {"email", row.text(1)},
        {"access", row.text(2)},
        // Whether the address has an account is the addressee's business: until they accept, a
        // share to an address with an account reads exactly like one to an address without.
        {"status", status == "waiting" ? std::string("invited") : status},
        {"person",
         userId && status == "active" ? nlohmann::json(displayName(db, *userId)) : nlohmann::json(nullptr)},
        {"invite_url", status == "active" ? std::string() : publicBase + "/invite/" + row.text(5)},
        {"last_seen_at", lastSeen ? nlohmann::json(formatInstant(*lastSeen)) : nlohmann::json(nullptr)},
        {"category", row.isNull(7) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(7))},
        {"todo", row.isNull(8) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(8))},
        {"version", row.int64(10)}};
    return share;
}

} // namespace

nlohmann::json shareJsonById(Database& db, const std::string& publicBase, std::int64_t shareId) {
    auto row = db.query(std::string("SELECT ") + kShareColumns + " FROM shares WHERE id = ?", shareId);
    if (!row.step())
        throw notFound();
    return shareJson(db, publicBase, row);
}

nlohmann::json sharesJson(Database& db, const std::string& publicBase, const ShareTarget& target) {
    auto rows = db.query(std::string("SELECT ") + kShareColumns + " FROM shares WHERE " + target.column() +
                             " = ? ORDER BY id",
                         target.id);
    auto list = nlohmann::json::array();
    while (rows.step())
        list.push_back(shareJson(db, publicBase, rows));
    return list;
}

nlohmann::json ownedSharesJson(Database& db, const std::string& publicBase, std::int64_t ownerId) {
    auto rows = db.query(
        std::string("SELECT ") + kShareColumns + " FROM shares WHERE owner_id = ? ORDER BY id", ownerId);
    auto list = nlohmann::json::array();
    while (rows.step())
        list.push_back(shareJson(db, publicBase, rows));
    return list;
}

ShareTarget sharedTarget(Database& db, std::int64_t shareId) {
    auto row = db.query("SELECT category_id, todo_id FROM shares WHERE id = ?", shareId);
    if (!row.step())
        throw notFound();
    return targetOf(row.optInt64(0), row.optInt64(1));
}

bool isOwnEmail(Database& db, std::int64_t userId, const std::string& email) {
    return db.scalar("SELECT 1 FROM users WHERE id = ? AND email = ?", userId, email).has_value();
}

bool hasShareFor(Database& db, const ShareTarget& target, const std::string& email) {
    // The column name comes from the target's kind, never from the request.
    return db
        .scalar(std::string("SELECT 1 FROM shares WHERE ") + target.column() + " = ? AND email = ?",
                target.id, email)
        .has_value();
}

std::int64_t insertShare(Database& db, std::int64_t ownerId, const ShareTarget& target,
                         const std::string& email, const std::string& access) {
    const auto addressee = db.scalar("SELECT id FROM users WHERE email = ?", email);
    std::int64_t shareId = 0;
    db.transaction([&] {
        shareId = db.insert(
            std::string("INSERT INTO shares (owner_id, ") + target.column() +
                ", email, user_id, access, status, invite_token, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            ownerId, target.id, email, addressee, access, addressee ? "invited" : "waiting", randomToken(24),
            nowMs());
    });
    return shareId;
}

void setShareAccess(Database& db, std::int64_t shareId, const std::string& access) {
    db.transaction([&] { db.run("UPDATE shares SET access = ? WHERE id = ?", access, shareId); });
}

void deleteShare(Database& db, std::int64_t shareId) {
    db.transaction([&] { db.run("DELETE FROM shares WHERE id = ?", shareId); });
}

nlohmann::json invitationsJson(Database& db, std::int64_t userId) {
    auto rows = db.query("SELECT s.id, s.category_id, s.todo_id, s.access, s.owner_id, u.email FROM shares s "
                         "JOIN users u ON u.id = s.owner_id "
                         "WHERE s.user_id = ? AND s.status = 'invited' AND " +
                             liveTargetCondition("s") + " ORDER BY s.id",
                         userId);
    auto list = nlohmann::json::array();
    while (rows.step()) {
        const auto target = targetOf(rows.optInt64(1), rows.optInt64(2));
        list.push_back({{"id", rows.int64(0)},
                        {"target_kind", target.kindWord()},
                        {"target_name", targetName(db, target)},
                        {"access", rows.text(3)},
                        {"from_name", displayName(db, rows.int64(4))},
                        {"from_email", rows.text(5)}});
    }
    return list;
}

bool isOpenInvitation(Database& db, std::int64_t userId, std::int64_t shareId) {
    return db
        .scalar("SELECT 1 FROM shares WHERE id = ? AND user_id = ? AND status = 'invited'", shareId, userId)
        .has_value();
}

void acceptInvitation(Database& db, std::int64_t shareId) {
    db.transaction([&] { db.run("UPDATE shares SET status = 'active' WHERE id = ?", shareId); });
}

void declineInvitation(Database& db, std::int64_t shareId) {
    db.transaction([&] { db.run("DELETE FROM shares WHERE id = ?", shareId); });
}

ClaimResult claimInvitationByToken(Database& db, std::int64_t userId, const std::string& token) {
    ClaimResult result = ClaimResult::NotOpen;
    db.transaction([&] {
        auto row = db.query("SELECT id, owner_id, status FROM shares WHERE invite_token = ?", token);
        if (!row.step())
            return;
        const std::int64_t shareId = row.int64(0);
        // The owner is refused whatever the share's state, so that trying one's own link tells
        // nothing about the address it went to.
        if (row.int64(1) == userId) {
            result = ClaimResult::OwnShare;
            return;
        }
        if (row.text(2) != "waiting")
            return;
        if (db.scalar(std::string("SELECT 1 FROM shares s JOIN shares t ON ") +
                          "(s.category_id = t.category_id OR s.todo_id = t.todo_id) "
                          "WHERE s.id = ? AND t.user_id = ?",
                      shareId, userId)) {
            result = ClaimResult::AlreadyShared;
            return;
        }
        db.run("UPDATE shares SET status = 'invited', user_id = ? WHERE id = ?", userId, shareId);
        result = ClaimResult::Claimed;
    });
    return result;
}

std::optional<InvitationByToken> findInvitationByToken(Database& db, const std::string& token) {
    auto row = db.query("SELECT s.owner_id, s.email, s.status, s.category_id, s.todo_id FROM shares s "
                        "WHERE s.invite_token = ? AND " +
                            liveTargetCondition("s"),
                        token);
    if (!row.step())
        return std::nullopt;
    return InvitationByToken{row.int64(0), row.text(1), row.text(2) == "waiting",
                             targetOf(row.optInt64(3), row.optInt64(4))};
}
