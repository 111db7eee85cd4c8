// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/share_requests.h"

namespace share_requests {

// The group is tested first, as in targetBody(); the two must choose alike, or listing and
// creating would speak of different things. With neither id set, the query names task 0 instead of
// reading an empty optional.
QString targetQuery(const ShareTarget& target) {
    if (target.categoryId)
        return QStringLiteral("?category=%1").arg(*target.categoryId);
    return QStringLiteral("?todo=%1").arg(target.todoId.value_or(0));
}

JsonBody targetBody(const ShareTarget& target) {
    JsonBody body;
    if (target.categoryId)
        body.add(QStringLiteral("category"), *target.categoryId);
    else
        body.add(QStringLiteral("todo"), target.todoId.value_or(0));
    return body;
}

// Listing puts the target in the query; creating posts to the bare path and names the target in
// the body.
QString sharesPath(const ShareTarget& target) {
    return sharesPath() + targetQuery(target);
}

QString publicLinksPath(const ShareTarget& target) {
    return publicLinksPath() + targetQuery(target);
}

QString sharesPath() {
    return QStringLiteral("/shares/");
}

QString sharePath(int shareId) {
    // One path serves both changing a share's access and revoking it; the HTTP method tells them
    // apart.
    return QStringLiteral("/shares/%1/").arg(shareId);
}

QString publicLinksPath() {
    return QStringLiteral("/public-links/");
}

QString publicLinkPath(int linkId) {
    return QStringLiteral("/public-links/%1/").arg(linkId);
}

QString rotatePath(int linkId) {
    return QStringLiteral("/public-links/%1/rotate/").arg(linkId);
}

QString invitationsPath() {
    return QStringLiteral("/invitations/");
}

QString claimInvitationPath() {
    return QStringLiteral("/invitations/claim/");
}

QString acceptInvitationPath(int invitationId) {
    return QStringLiteral("/invitations/%1/accept/").arg(invitationId);
}

QString declineInvitationPath(int invitationId) {
    return QStringLiteral("/invitations/%1/decline/").arg(invitationId);
}

JsonBody inviteBody(const QString& email, const QString& access, const ShareTarget& target) {
    JsonBody body;
    body.add(QStringLiteral("email"), email).add(QStringLiteral("access"), access);
    return body.append(targetBody(target));
}

JsonBody setAccessBody(const QString& access) {
    // add() returns a reference to the temporary; returning JsonBody by value copies it before the
    // temporary dies. A reference as return type would dangle.
    return JsonBody().add(QStringLiteral("access"), access);
}

JsonBody setShowCompletedBody(bool showCompleted) {
    return JsonBody().add(QStringLiteral("show_completed"), showCompleted);
}

} // namespace share_requests
