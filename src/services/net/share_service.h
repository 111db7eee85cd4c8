// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"
#include "services/net/share_requests.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ApiClient;

// One operation per sharing endpoint: people with access, the public link, and the invitations
// addressed to the signed-in user. Stateless besides the client it talks through; catches nothing.
class ShareService {
public:
    explicit ShareService(ApiClient* api)
        : m_api(api) {}

    // The people and the public link of one group or task, asked for at once. Fails as a whole when
    // either request fails.
    QCoro::Task<SharingInfo> fetch(ShareTarget target);
    // `access` is "read" or "write".
    QCoro::Task<Share> invite(QString email, QString access, ShareTarget target);
    QCoro::Task<> revoke(int shareId);
    QCoro::Task<Share> setAccess(int shareId, QString access);

    QCoro::Task<PublicLink> publish(ShareTarget target);
    QCoro::Task<> unpublish(int linkId);
    // The same link under a new address; the old one stops working.
    QCoro::Task<PublicLink> rotate(int linkId);
    QCoro::Task<PublicLink> setShowCompleted(int linkId, bool showCompleted);

    QCoro::Task<QList<Invitation>> fetchInvitations();
    QCoro::Task<> acceptInvitation(int invitationId);
    QCoro::Task<> declineInvitation(int invitationId);
    // Makes the invitation behind a pasted invitation link (or its bare token) this account's.
    QCoro::Task<> claimInvitation(QString link);

private:
    ApiClient* m_api;
};
