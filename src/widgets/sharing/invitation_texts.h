// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/category.h"
#include "models/records/share.h"

#include <QString>

// The sentences of the invitation card and the shared-group banner.

// The four runs of the card's sentence; the first and third are shown in bold.
struct InvitationSentence {
    QString sender;
    QString middle; // " shared the {kind} "
    QString target;
    QString ending; // " with you. You can {access}."
};

InvitationSentence invitationSentence(const Invitation& invitation);

QString acceptedToast(const Invitation& invitation);
QString answerFailedToast(const QString& reason);

// "{owner} shared this group with you. You can add and tick off tasks." or "... with you to view."
QString sharedBannerText(const Category& group);
