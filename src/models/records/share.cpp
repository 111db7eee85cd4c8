// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "share.h"
#include "models/text/visible_text.h"

#include "iso_date_time.h"
#include "json_reader.h"
#include "optional_variant.h"

namespace {

// Sharing times are shown only as "last seen" hints, so an unreadable text is no value rather than
// a broken answer; a non-text is still a broken answer.
QDateTime readLenientMoment(const JsonReader& reader, const char* key) {
    const std::optional<QString> text = reader.optionalText(key);
    if (!text)
        return {};
    const QDateTime moment = parseIsoDateTime(*text);
    // Unreadable text ends as the same default QDateTime as missing text, so callers have a single
    // test, isValid(). Readable moments are turned to local time here, which is what the header
    // promises for lastSeenAt() and lastViewedAt().
    return moment.isValid() ? moment.toLocalTime() : QDateTime();
}

} // namespace

Share Share::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Share");
    Share share;
    share.m_id = reader.requiredInt("id");
    share.m_email = withoutHiddenControls(reader.requiredText("email"));
    // The fallbacks for access and status repeat the member initialisers in share.h, so change
    // both places together. Without a status the share reads as "waiting", which makes isWaiting()
    // true and isInvited() false.
    share.m_access = reader.textOr("access", QStringLiteral("read"));
    share.m_status = reader.textOr("status", QStringLiteral("waiting"));
    share.m_person = reader.optionalText("person");
    share.m_inviteUrl = reader.textOr("invite_url", QString());
    share.m_lastSeenAt = readLenientMoment(reader, "last_seen_at");
    return share;
}

// Reader for the `person` property: the optional goes out as a QVariant, while C++ callers use
// person().
QVariant Share::personOrNull() const {
    return variantOrNull(m_person);
}

Invitation Invitation::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "Invitation");
    Invitation invitation;
    invitation.m_id = reader.requiredInt("id");
    invitation.m_targetKind = reader.textOr("target_kind", QStringLiteral("list"));
    invitation.m_targetName = withoutHiddenControls(reader.textOr("target_name", QString()));
    invitation.m_access = reader.textOr("access", QStringLiteral("read"));
    invitation.m_fromName = withoutHiddenControls(reader.textOr("from_name", QString()));
    invitation.m_fromEmail = reader.textOr("from_email", QString());
    return invitation;
}

QString Invitation::accessLabel() const {
    // canEdit() matches exactly "write", so an access word this code does not know is worded as
    // "view", the lesser right.
    return canEdit() ? QStringLiteral("add and tick off tasks") : QStringLiteral("view");
}

PublicLink PublicLink::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "PublicLink");
    PublicLink link;
    link.m_id = reader.requiredInt("id");
    link.m_url = reader.textOr("url", QString());
    link.m_showCompleted = reader.boolOr("show_completed", true);
    link.m_viewCount = reader.intOr("view_count", 0);
    link.m_lastViewedAt = readLenientMoment(reader, "last_viewed_at");
    // Called for its type check alone: a value of the wrong type still fails the answer, but the
    // flag itself is not kept in PublicLink.
    reader.checkOptionalBool("is_active");
    return link;
}

SharingInfo SharingInfo::fromAnswers(const QJsonValue& sharesAnswer, const QJsonValue& linksAnswer) {
    QList<Share> shares = recordsFromJsonArray<Share>(sharesAnswer, "share");
    if (!linksAnswer.isArray())
        throw ParseException(QStringLiteral("Expected a list of public links"));
    // A thing has at most one public link; anything after the first is not looked at.
    const QJsonArray links = linksAnswer.toArray();
    std::optional<PublicLink> link;
    // An empty array is a normal answer and leaves `link` unset, which link() reports as not
    // published.
    if (!links.isEmpty()) {
        if (!links.first().isObject())
            throw ParseException(QStringLiteral("Expected every public link to be an object"));
        // A malformed first link throws out of here, so the shares already read are dropped with
        // it and no partly filled SharingInfo is returned.
        link = PublicLink::fromJson(links.first().toObject());
    }
    return SharingInfo(std::move(shares), std::move(link));
}

QVariantList SharingInfo::shareList() const {
    return variantList(m_shares);
}

QVariant SharingInfo::linkOrNull() const {
    return variantOrNull(m_link);
}
