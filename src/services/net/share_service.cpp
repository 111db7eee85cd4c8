// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/share_service.h"

#include "models/records/json_reader.h"
#include "services/net/api_client.h"

#include <QJsonDocument>
#include <QJsonObject>

// None of these touches `this` after its first co_await, so a service that goes away while a
// request is out leaves nothing dangling.

QCoro::Task<SharingInfo> ShareService::fetch(ShareTarget target) {
    // Both requests are in flight before either is awaited.
    QCoro::Task<QJsonValue> sharesRequest = m_api->get(share_requests::sharesPath(target));
    // A QCoro task starts running when it is created, not when it is awaited. Folding the co_await
    // into these two lines would make the second request wait for the first.
    QCoro::Task<QJsonValue> linksRequest = m_api->get(share_requests::publicLinksPath(target));
    const QJsonValue sharesAnswer = co_await sharesRequest;
    const QJsonValue linksAnswer = co_await linksRequest;
    co_return SharingInfo::fromAnswers(sharesAnswer, linksAnswer);
}

// Strings and targets are taken by value throughout, since a reference held by a suspended
// coroutine could outlive the caller's object.
QCoro::Task<Share> ShareService::invite(QString email, QString access, ShareTarget target) {
    const QJsonValue answer = co_await m_api->post(
        share_requests::sharesPath(), share_requests::inviteBody(email, access, target).toJson());
    co_return Share::fromJson(requireObject(answer, "the new share"));
}

QCoro::Task<> ShareService::revoke(int shareId) {
    // The answer is dropped; a failure reaches the caller as the exception the client throws.
    co_await m_api->del(share_requests::sharePath(shareId));
}

QCoro::Task<Share> ShareService::setAccess(int shareId, QString access) {
    const QJsonValue answer = co_await m_api->patch(share_requests::sharePath(shareId),
                                                    share_requests::setAccessBody(access).toJson());
    // The result is built from the server's answer, not from the arguments, so it shows what the
    // server stored.
    co_return Share::fromJson(requireObject(answer, "the changed share"));
}

QCoro::Task<PublicLink> ShareService::publish(ShareTarget target) {
    const QJsonValue answer =
        co_await m_api->post(share_requests::publicLinksPath(), share_requests::targetBody(target).toJson());
    // The body must be an object before it is read as a link; rotate() and setShowCompleted() read
    // theirs the same way.
    co_return PublicLink::fromJson(requireObject(answer, "the new public link"));
}

QCoro::Task<> ShareService::unpublish(int linkId) {
    co_await m_api->del(share_requests::publicLinkPath(linkId));
}

QCoro::Task<PublicLink> ShareService::rotate(int linkId) {
    // Posted without a body, as the id in the path says everything. The caller must replace the
    // link it holds with the one returned, since that carries the new address.
    const QJsonValue answer = co_await m_api->post(share_requests::rotatePath(linkId));
    co_return PublicLink::fromJson(requireObject(answer, "the new public link"));
}

QCoro::Task<PublicLink> ShareService::setShowCompleted(int linkId, bool showCompleted) {
    const QJsonValue answer = co_await m_api->patch(
        share_requests::publicLinkPath(linkId), share_requests::setShowCompletedBody(showCompleted).toJson());
    co_return PublicLink::fromJson(requireObject(answer, "the public link"));
}

QCoro::Task<QList<Invitation>> ShareService::fetchInvitations() {
    const QJsonValue answer = co_await m_api->get(share_requests::invitationsPath());
    co_return recordsFromJsonArray<Invitation>(answer, "invitation");
}

QCoro::Task<> ShareService::acceptInvitation(int invitationId) {
    // Nothing comes back, so a caller that shows the list has to call fetchInvitations() again or
    // drop the entry itself; the same goes for declining.
    co_await m_api->post(share_requests::acceptInvitationPath(invitationId));
}

QCoro::Task<> ShareService::claimInvitation(QString link) {
    // With a single key there is no order to keep, so a plain QJsonObject does instead of
    // JsonBody. The pasted text travels in the body, where JSON escaping copes with any character;
    // in a path it would need its own encoding.
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("link"), link}}).toJson(QJsonDocument::Compact);
    co_await m_api->post(share_requests::claimInvitationPath(), body);
}

QCoro::Task<> ShareService::declineInvitation(int invitationId) {
    co_await m_api->post(share_requests::declineInvitationPath(invitationId));
}
