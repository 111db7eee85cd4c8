// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/sharing/share_screen_rules.h"

// Turns a share or public link, plus the caller's current time, into the texts and small choices
// the share screen shows. These are free functions that keep no state, so they can be called in
// any order. The status line and the view count both pass their timestamps through the
// relative-time function, after checking that the timestamp is valid.
QString agoText(const QDateTime& moment, const QDateTime& now) {
    const qint64 seconds = moment.toLocalTime().secsTo(now);
    if (seconds < 60)
        return QStringLiteral("just now");
    // Each unit is divided down from the previous truncated one: 5400 seconds give 90 minutes,
    // then 1 hour, so "1h ago".
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1m ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days < 30)
        return QStringLiteral("%1d ago").arg(days);
    // A month counts as 30 days and there is no larger unit, so 400 days read "13mo ago".
    return QStringLiteral("%1mo ago").arg(days / 30);
}

QString shareName(const Share& share) {
    return share.person().value_or(share.email());
}

QString shareBadge(const Share& share) {
    return share.email().left(2).toUpper();
}

// The order decides: a waiting or invited share never reaches the last-opened test, even if it has
// such a time.
QString shareStatusLine(const Share& share, const QDateTime& now) {
    if (share.isWaiting())
        return QStringLiteral("No brenu account on that address yet");
    if (share.isInvited())
        return QStringLiteral("Waiting for them to accept");
    if (share.lastSeenAt().isValid())
        return QStringLiteral("Last opened ") + agoText(share.lastSeenAt(), now);
    return share.email();
}

bool offersInviteLink(const Share& share) {
    return (share.isWaiting() || share.isInvited()) && !share.inviteUrl().isEmpty();
}

QString viewCountLine(const PublicLink& link, const QDateTime& now) {
    QString line = QStringLiteral("%1 view").arg(link.viewCount());
    if (link.viewCount() != 1)
        line += QLatin1Char('s');
    if (link.lastViewedAt().isValid())
        line += QStringLiteral(" · last opened ") + agoText(link.lastViewedAt(), now);
    return line;
}

std::optional<QString> inviteAddress(const QString& typed) {
    const QString address = typed.trimmed();
    if (address.isEmpty() || !address.contains(QLatin1Char('@')))
        return std::nullopt;
    return address;
}

// Any value other than "write", an unknown one included, reads "Can view".
QString accessChoiceLabel(const QString& access) {
    return access == u"write" ? QStringLiteral("Can edit") : QStringLiteral("Can view");
}

// Loading wins over an error, so a load started after a failure hides the old error while it runs.
ShareBody shareBody(bool loading, bool hasError) {
    if (loading)
        return ShareBody::Loading;
    return hasError ? ShareBody::Error : ShareBody::Content;
}
