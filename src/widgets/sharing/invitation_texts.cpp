// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "invitation_texts.h"

#include "models/text/visible_text.h"

InvitationSentence invitationSentence(const Invitation& invitation) {
    // The record already reads a null or absent kind as "list", the service's word for what the
    // app calls a group; any other text, even an empty one, is shown as the service sent it.
    const QString kind =
        invitation.targetKind() == u"list" ? QStringLiteral("group") : invitation.targetKind();
    return {isolated(invitation.fromName()), QStringLiteral(" shared the %1 ").arg(kind),
            isolated(invitation.targetName()),
            QStringLiteral(" with you. You can %1.").arg(invitation.accessLabel())};
}

QString acceptedToast(const Invitation& invitation) {
    return QStringLiteral("%1 is now in your groups.").arg(isolated(invitation.targetName()));
}

QString answerFailedToast(const QString& reason) {
    return QStringLiteral("Could not answer the invite: ") + reason;
}

QString sharedBannerText(const Category& group) {
    const QString owner = group.ownerName() ? isolated(*group.ownerName()) : QStringLiteral("Someone");
    const QString ending =
        group.canEdit() ? QStringLiteral(". You can add and tick off tasks.") : QStringLiteral(" to view.");
    return owner + QStringLiteral(" shared this group with you") + ending;
}
