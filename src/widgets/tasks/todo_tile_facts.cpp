// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_tile_facts.h"

#include "models/planning/schedule_deadlines.h"
#include "models/planning/schedule_duration.h"
#include "models/text/date_format.h"

namespace {
// Works out once what a task row displays and the sentence that is read aloud for it. The visible
// facts are filled first, and the spoken summary is then joined from them and from the task, so
// both tell the same state. Lateness is decided a single time against the given moment. The colour
// helpers give opaque colours, whatever text or priority number comes in.
constexpr QRgb defaultGroupColor = 0x14B8A6;
}

QColor priorityColorFor(int priority) {
    // The literals carry FF in their top byte because fromRgba() takes the alpha from there;
    // without it the colour would be fully transparent.
    if (priority == 3)
        return QColor::fromRgba(0xFFF43F5E);
    if (priority == 2)
        return QColor::fromRgba(0xFFF59E0B);
    return QColor::fromRgba(0xFF10B981);
}

QColor groupColorFromText(const std::optional<QString>& text) {
    QString digits = text.value_or(QStringLiteral("#14b8a6"));
    // Only the first "#" is removed, wherever it stands. A second one makes the parse fail and
    // leads to the default colour.
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    // The mask keeps the lowest six hexadecimal digits, so "#8014b8a6" becomes 14B8A6 and a
    // leading alpha has no effect.
    const QRgb rgb = ok ? QRgb(value & 0xFFFFFF) : defaultGroupColor;
    return QColor::fromRgba(0xFF000000 | rgb);
}

TileFacts TileFacts::of(const Todo& todo, const QDateTime& now) {
    TileFacts facts;
    facts.priorityLabel = todo.priorityLabel();
    facts.priorityColor = ::priorityColorFor(todo.priority());
    if (todo.hasDueDate()) {
        facts.late = isLate(todo, now);
        facts.dueText = formatDate(todo.dueDate(), u"MMM d");
        if (const std::optional<QString> time = todo.dueTimeLabel())
            facts.dueText += QStringLiteral(" · ") + *time;
        if (facts.late)
            facts.dueText += QStringLiteral(" · late");
    }
    facts.hasEstimate = todo.estimatedMinutes().has_value();
    facts.durationText = formatDuration(todo.estimatedMinutes());
    // Without a group name the colour stays an invalid QColor, so a reader should look at the name
    // first.
    if (const std::optional<QString> name = todo.categoryName()) {
        facts.groupName = *name;
        facts.groupColor = groupColorFromText(todo.categoryColor());
    }
    facts.hasNotes = !todo.notes().isEmpty();
    facts.fileCount = int(todo.attachments().size());
    facts.repeatText = todo.repeatLabel();
    // The owner's name is tried first, so "Shared" appears only for a shared task that names no
    // owner.
    if (const std::optional<QString> owner = todo.ownerName()) {
        facts.ownerText = *owner;
        facts.ownedByOther = true;
    } else if (todo.isShared()) {
        facts.ownerText = QStringLiteral("Shared");
    }
    facts.readOnly = !todo.canEdit();

    QStringList spoken{todo.title(), todo.completed() ? QStringLiteral("done") : QStringLiteral("open")};
    if (facts.late)
        spoken.append(QStringLiteral("late"));
    if (todo.hasDueDate()) {
        // The due text is built again because facts.dueText may already end in the late mark,
        // which the summary has said as a part of its own.
        QString due = formatDate(todo.dueDate(), u"MMM d");
        if (const std::optional<QString> time = todo.dueTimeLabel())
            due += QStringLiteral(" · ") + *time;
        spoken.append(QStringLiteral("due ") + due);
    }
    // Only the first letter is lowered, so "Every 2 weeks on Mon" is read as "repeats every 2
    // weeks on Mon" and the day keeps its capital.
    if (todo.repeats())
        spoken.append(QStringLiteral("repeats ") + facts.repeatText.left(1).toLower() +
                      facts.repeatText.mid(1));
    if (facts.fileCount > 0)
        spoken.append(facts.fileCount == 1 ? QStringLiteral("1 file")
                                           : QStringLiteral("%1 files").arg(facts.fileCount));
    if (facts.readOnly)
        spoken.append(QStringLiteral("view only"));
    facts.spokenSummary = spoken.join(QStringLiteral(", "));
    return facts;
}
