// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>
#include <optional>

// Reads one typed line ("Call Ana tomorrow 3pm #Home !2 ~30m") as a task: its title and the fields
// the words name. The rules keep titles intact rather than guess: a sigil (#, !, ~) counts only at
// the start of a word; date and time words count only as one run at the start or the end of the
// line; a bare number is never a date or a time; text in double quotes is always title.

// A group the line may name with #: `name` is matched, `label` is what the chip shows.
struct QuickAddGroup {
    int id = 0;
    QString name;
    QString label;
};

// One field the line sets, and the words that set it.
struct QuickAddPiece {
    enum class Kind { Date, Time, Group, Priority, Estimate, Repeat };

    Kind kind = Kind::Date;
    // What the chip shows: "Fri, Apr 16", "9:00 AM", "Home", "High priority", "2h", "Every week on Mon".
    QString label;
    int start = 0; // the words' place in the line
    int length = 0;
    QString words; // the words as typed

    // "date", "time", "group", "priority", "estimate", "repeat".
    QString kindName() const;
};

// A piece the user took back into the title: the same words for the same field stay title.
struct QuickAddRelease {
    QuickAddPiece::Kind kind;
    QString words;
    bool operator==(const QuickAddRelease&) const = default;
};

struct QuickAddDraft {
    QString title;
    std::optional<QDate> dueDate;
    std::optional<QTime> dueTime;
    std::optional<int> categoryId;
    std::optional<int> priority; // 1 low, 2 medium, 3 high
    std::optional<int> estimatedMinutes;
    std::optional<QString> recurrence; // a repeat rule's text
    QList<QuickAddPiece> pieces;       // in the order of the line
};

class QuickAddParser {
public:
    // `now` places relative words (tomorrow, friday, 3pm); `locale` orders numeric dates (15/4 or
    // 4/15) and starts its weeks for "next friday"; `groups` are those a # may name.
    QuickAddParser(QDateTime now, QLocale locale, QList<QuickAddGroup> groups);

    QuickAddDraft parse(const QString& line, const QList<QuickAddRelease>& released = {}) const;

private:
    QDateTime m_now;
    QLocale m_locale;
    QList<QuickAddGroup> m_groups;
};
