// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "services/net/json_body.h"

#include <QString>
#include <optional>

// The thing being shared: a group or a single task. When both ids are given the group wins, so a
// caller that knows a task's group never shares the task alone by accident of argument order.
struct ShareTarget {
    std::optional<int> categoryId;
    std::optional<int> todoId;

    static ShareTarget group(int id) { return {id, std::nullopt}; }
    static ShareTarget task(int id) { return {std::nullopt, id}; }
};

// Paths and bodies of the sharing endpoints, kept apart from sending so that what goes on the wire
// can be checked byte for byte.
namespace share_requests {

// "?category=12" or "?todo=7"
QString targetQuery(const ShareTarget& target);
// {"category":12} or {"todo":7}
JsonBody targetBody(const ShareTarget& target);

QString sharesPath(const ShareTarget& target);
QString publicLinksPath(const ShareTarget& target);
QString sharesPath();
QString sharePath(int shareId);
QString publicLinksPath();
QString publicLinkPath(int linkId);
QString rotatePath(int linkId);
QString invitationsPath();
QString acceptInvitationPath(int invitationId);
QString declineInvitationPath(int invitationId);
QString claimInvitationPath();

// {"email":...,"access":...} followed by the target's key.
JsonBody inviteBody(const QString& email, const QString& access, const ShareTarget& target);
JsonBody setAccessBody(const QString& access);
JsonBody setShowCompletedBody(bool showCompleted);

} // namespace share_requests
