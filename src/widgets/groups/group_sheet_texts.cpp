// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "group_sheet_texts.h"

#include "models/text/visible_text.h"

// Builds the short sentences about sharing and rights from a single group record and keeps no
// state. groupSharingLine() picks between the cases and hands a group shared with the user on to
// sharedByLine(). Where the owner's name is missing, neutral words take its place.
QString sharedByLine(const Category& group) {
    const QString owner = group.ownerName() ? isolated(*group.ownerName()) : QStringLiteral("someone");
    const QString access = group.canEdit() ? QStringLiteral("you can edit") : QStringLiteral("view only");
    // Both values go in with one arg() call, so a "%2" inside the owner's name is not replaced by
    // the access text.
    return QStringLiteral("Shared by %1 · %2").arg(owner, access);
}

QString groupSharingLine(const Category& group) {
    if (group.sharedWithMe())
        return sharedByLine(group);
    const int people = group.shareCount();
    if (people < 1)
        return QStringLiteral("Only you");
    // 1 gives "Shared with 1 person", 3 gives "Shared with 3 persons".
    return QStringLiteral("Shared with %1 person%2").arg(people).arg(people == 1 ? "" : "s");
}

QString groupAccessTitle(const Category& group) {
    return group.canEdit() ? QStringLiteral("You can add and tick off tasks")
                           : QStringLiteral("You can only look at this list");
}

QString groupAccessHint(const Category& group) {
    return QStringLiteral("Ask %1 to change your access.")
        .arg(group.ownerName() ? isolated(*group.ownerName()) : QStringLiteral("the owner"));
}
