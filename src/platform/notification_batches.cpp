// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/notification_batches.h"

#include <QHash>
#include <algorithm>

namespace {

// Folds reminders that fall in the same local minute into one request. batchedByMinute() groups
// them, passes a group of one through unchanged and gives larger ones to batch(), which merges
// their fields and takes the body from titleDigest(). A request counts as a due notice only when
// its title equals this text exactly.
const QString dueTitle = QStringLiteral("Task due");

// Cuts off seconds and milliseconds in local time: 9:00:05 and 9:00:40 both give 9:00, and a
// moment held in UTC gives the same key as its local equal.
QDateTime minuteOf(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute()));
}

NotificationRequest batch(const QList<NotificationRequest>& members) {
    // The merge starts from a copy of the first member, so `members` must not be empty.
    NotificationRequest folded = members.first();
    QStringList titles;
    bool allDue = true;
    bool allSilent = true;
    bool oneTask = true;
    for (const NotificationRequest& member : members) {
        folded.id = std::min(folded.id, member.id);
        if (member.moment < folded.moment)
            folded.moment = member.moment;
        // Equal titles are listed once, while the count in the title covers every member: three
        // reminders about one task read "3 reminders" above a single line.
        if (!titles.contains(member.body))
            titles.append(member.body);
        allDue = allDue && member.title == dueTitle;
        allSilent = allSilent && member.silent;
        oneTask = oneTask && member.taskId == members.first().taskId;
    }
    const QString time = minuteOf(folded.moment).time().toString(QStringLiteral("H:mm"));
    folded.title = allDue ? QStringLiteral("%1 tasks due at %2").arg(members.size()).arg(time)
                          : QStringLiteral("%1 reminders at %2").arg(members.size()).arg(time);
    folded.body = titleDigest(titles);
    folded.silent = allSilent;
    folded.taskId = oneTask ? members.first().taskId : 0;
    return folded;
}

} // namespace

QString titleDigest(const QStringList& titles) {
    QStringList lines = titles.mid(0, titlesPerBatch);
    // Five titles give three lines and "+2 more"; exactly three get no extra line.
    if (titles.size() > titlesPerBatch)
        lines.append(QStringLiteral("+%1 more").arg(titles.size() - titlesPerBatch));
    return lines.join(u'\n');
}

QList<NotificationRequest> batchedByMinute(const QList<NotificationRequest>& requests) {
    QList<QList<NotificationRequest>> minutes;
    // Only finds a minute's index in `minutes`; the list itself keeps the order of first
    // appearance, which a hash would lose.
    QHash<QDateTime, qsizetype> indexOfMinute;
    for (const NotificationRequest& request : requests) {
        const QDateTime minute = minuteOf(request.moment);
        const auto found = indexOfMinute.constFind(minute);
        if (found != indexOfMinute.constEnd()) {
            minutes[*found].append(request);
        } else {
            indexOfMinute.insert(minute, minutes.size());
            minutes.append({request});
        }
    }
    QList<NotificationRequest> out;
    out.reserve(minutes.size());
    for (const QList<NotificationRequest>& members : std::as_const(minutes))
        out.append(members.size() == 1 ? members.first() : batch(members));
    return out;
}
