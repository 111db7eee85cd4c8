// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sharing/share_store.h"

#include "accounts/auth_tokens.h"
#include "accounts/users.h"
#include "http/http_error.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

#include <vector>

namespace {

// Stores shares and moves them through their states, and writes them as JSON for the owner and for
// the invited person. insertShare starts a share as "invited" when the address has an account and
// as "waiting" when it has none. claimInvitationByToken ties a waiting share to the account
// holding the link and makes it "invited"; acceptInvitation makes it "active", and declining
// deletes it. Owner-side reads go through readShares and shareFrom into a ShareRecord, which
// shareJson then turns into the client's form.
constexpr const char* kShareColumns =
    "id, email, access, status, user_id, invite_token, last_seen_at, category_id, todo_id, owner_id, version";

// Column numbers follow the order in kShareColumns, so a new column belongs at the end or every
// number after it shifts. The person's name is looked up only for an active share: an invited one
// already has a user_id, and showing the name would tell the owner that the address has an
// account.
ShareRecord shareFrom(Database& db, Statement& row) {
    ShareRecord share;
    share.id = row.int64(0);
    share.email = row.text(1);
    share.access = row.text(2);
    share.status = row.text(3);
    const auto userId = row.optInt64(4);
    if (userId && share.status == "active")
        share.person = displayName(db, *userId);
    share.inviteToken = row.text(5);
    share.lastSeenAt = row.optInt64(6);
    share.categoryId = row.optInt64(7);
    share.todoId = row.optInt64(8);
    share.ownerId = row.int64(9);
    share.version = row.int64(10);
    return share;
}

// `where` is pasted into the SQL as a column name, so it must come from the code, as "id",
// "owner_id" and target.column() do. Only `value` is bound as a parameter.
std::vector<ShareRecord> readShares(Database& db, const std::string& where, std::int64_t value) {
    auto rows = db.query(
        std::string("SELECT ") + kShareColumns + " FROM shares WHERE " + where + " = ? ORDER BY id", value);
    std::vector<ShareRecord> shares;
    while (rows.step())
        shares.push_back(shareFrom(db, rows));
    return shares;
}

nlohmann::json listJson(const std::vector<ShareRecord>& shares, const std::string& publicBase) {
    auto list = nlohmann::json::array();
    for (const ShareRecord& share : shares)
        list.push_back(shareJson(share, publicBase));
    return list;
}

} // namespace

// Turns "waiting" into "invited" for the reader, while the record keeps the real status. The
// invitation address is left empty once the share is active; before that it is given in both
// states, so its presence gives nothing away either.
nlohmann::json shareJson(const ShareRecord& share, const std::string& publicBase) {
    const auto orNull = [](const auto& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    };
    return {{"id", share.id},
            {"email", share.email},
            {"access", share.access},
            // Whether the address has an account is the addressee's business: until they accept, a
            // share to an address with an account reads exactly like one to an address without.
            {"status", share.status == "waiting" ? std::string("invited") : share.status},
            {"person", orNull(share.person)},
            {"invite_url",
             share.status == "active" ? std::string() : publicBase + "/invite/" + share.inviteToken},
            {"last_seen_at",
             share.lastSeenAt ? nlohmann::json(formatInstant(*share.lastSeenAt)) : nlohmann::json(nullptr)},
            {"category", orNull(share.categoryId)},
            {"todo", orNull(share.todoId)},
            {"version", share.version}};
}

std::optional<ShareRecord> findShare(Database& db, std::int64_t shareId) {
    auto shares = readShares(db, "id", shareId);
    if (shares.empty())
        return std::nullopt;
    // The move is needed to avoid a copy, since an element of a local vector is not moved from by
    // itself on return.
    return std::move(shares.front());
}

nlohmann::json shareJsonById(Database& db, const std::string& publicBase, std::int64_t shareId) {
    const auto share = findShare(db, shareId);
    if (!share)
        throw notFound();
    return shareJson(*share, publicBase);
}

nlohmann::json sharesJson(Database& db, const std::string& publicBase, const ShareTarget& target) {
    return listJson(readShares(db, target.column(), target.id), publicBase);
}

nlohmann::json ownedSharesJson(Database& db, const std::string& publicBase, std::int64_t ownerId) {
    return listJson(readShares(db, "owner_id", ownerId), publicBase);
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
    // The lookup decides two columns together: with an account, user_id is set and the status is
    // "invited"; without one, user_id stays empty and the status is "waiting". A token is made in
    // both cases, because shareJson builds an address from it for both.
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

// Here u is the owner who sent the invitation, while s.user_id is the person asked. Invitations to
// a deleted group or task are left out, though their rows remain.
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

// acceptInvitation and declineInvitation find the share by id alone, so this is the test that ties
// it to the user and to the "invited" state. Call it before either of them.
bool isOpenInvitation(Database& db, std::int64_t userId, std::int64_t shareId) {
    return db
        .scalar("SELECT 1 FROM shares WHERE id = ? AND user_id = ? AND status = 'invited'", shareId, userId)
        .has_value();
}

void acceptInvitation(Database& db, std::int64_t shareId) {
    db.transaction([&] { db.run("UPDATE shares SET status = 'active' WHERE id = ?", shareId); });
}

void declineInvitation(Database& db, std::int64_t shareId) {
    // The row goes away instead of being marked, so hasShareFor no longer finds it and the owner
    // can invite the address again.
    db.transaction([&] { db.run("DELETE FROM shares WHERE id = ?", shareId); });
}

// Lookup, checks and update share one transaction, so the state cannot change between them. Each
// return leaves only the lambda; the outcome reaches the caller through result, which stays
// NotOpen for an unknown token.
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
        // A share already tied to an account is "invited" or "active", so its link cannot be
        // claimed a second time or by someone else.
        if (row.text(2) != "waiting")
            return;
        // Looks for another share of the same group or task that already belongs to this user, in
        // any state. A NULL never equals a NULL in SQL, so two task shares do not match through
        // their empty category_id columns.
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

// The status is reported but not filtered on, so the address still finds the share after it has
// been claimed or accepted. It stops working when the share is deleted or its group or task is.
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
