// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/share.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The wording and the small decisions of the share screen, apart from any window so that each
// rule can be checked on its own.

// A past moment as a short relative text: "just now", "5m ago", "3h ago", "12d ago", "2mo ago".
// Units are whole and truncated; moments in the future read "just now".
QString agoText(const QDateTime& moment, const QDateTime& now);

// The person's display name, or the address when the account has none.
QString shareName(const Share& share);
// The first two characters of the address in capitals, for the round badge.
QString shareBadge(const Share& share);
// The muted line under the name: why the person cannot see it yet, when they last opened it, or
// the address.
QString shareStatusLine(const Share& share, const QDateTime& now);
// "Copy invite link" is offered until the person accepts, when the service gave a link.
bool offersInviteLink(const Share& share);

// "1 view", "0 views", "12 views · last opened 3d ago".
QString viewCountLine(const PublicLink& link, const QDateTime& now);

// The address to invite, without surrounding white space; none when it is empty or has no "@".
std::optional<QString> inviteAddress(const QString& typed);

// "Can view" for "read", "Can edit" for "write".
QString accessChoiceLabel(const QString& access);

// Which of the three states the body shows.
enum class ShareBody { Loading, Error, Content };
ShareBody shareBody(bool loading, bool hasError);
