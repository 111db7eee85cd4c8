// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "quick_add_parser.h"

#include "date_format.h"
#include "models/planning/schedule_duration.h"
#include "quick_add_phrases.h"

#include <algorithm>

namespace {

using Kind = QuickAddPiece::Kind;

// A date or time run is looked for among at most this many words at either end of the line.
constexpr int longestRun = 8;

struct Token {
    int start = 0;
    int end = 0;
    QString text;            // as typed, or the inside of quotes
    bool quoted = false;     // "..." or #"...": never a date or a time, and loses its quotes
    bool groupSigil = false; // #"Two words": `text` is the name
    bool taken = false;
    // A sigil the user gave back to the title: title text, but no barrier to a date run around it.
    bool givenBack = false;
};

QList<Token> tokensOf(const QString& line) {
    QList<Token> tokens;
    int at = 0;
    const int size = int(line.size());
    while (at < size) {
        if (line.at(at).isSpace()) {
            ++at;
            continue;
        }
        Token token;
        token.start = at;
        const bool groupQuote =
            line.at(at) == QLatin1Char('#') && at + 1 < size && line.at(at + 1) == QLatin1Char('"');
        const int quoteAt = groupQuote ? at + 1 : at;
        if (line.at(quoteAt) == QLatin1Char('"')) {
            const int close = int(line.indexOf(QLatin1Char('"'), quoteAt + 1));
            if (close > quoteAt) {
                token.end = close + 1;
                token.text = line.mid(quoteAt + 1, close - quoteAt - 1);
                token.quoted = true;
                token.groupSigil = groupQuote;
                tokens.append(token);
                at = token.end;
                continue;
            }
            // An open quote is still being typed: the word stays as it is.
        }
        while (at < size && !line.at(at).isSpace())
            ++at;
        token.end = at;
        token.text = line.mid(token.start, at - token.start);
        tokens.append(token);
    }
    return tokens;
}

// The title words a token gives back.
QString titleText(const Token& token) {
    return token.groupSigil ? QLatin1Char('#') + token.text : token.text;
}

std::optional<int> priorityOf(const QString& word) {
    const QString lower = word.toLower();
    if (lower == QLatin1String("!1") || lower == QLatin1String("!low"))
        return 1;
    if (lower == QLatin1String("!2") || lower == QLatin1String("!medium"))
        return 2;
    if (lower == QLatin1String("!3") || lower == QLatin1String("!high"))
        return 3;
    return std::nullopt;
}

QString priorityLabel(int priority) {
    switch (priority) {
    case 1:
        return QStringLiteral("Low priority");
    case 3:
        return QStringLiteral("High priority");
    default:
        return QStringLiteral("Medium priority");
    }
}

// "~30m", "~1h", "~1h30m": from a minute to a week, as the editor's estimate field takes them.
std::optional<int> estimateOf(const QString& word) {
    if (word.size() < 2 || word.at(0) != QLatin1Char('~') || !word.at(1).isDigit())
        return std::nullopt;
    try {
        return parseDuration(word.mid(1));
    } catch (const DurationFormatException&) {
        return std::nullopt;
    }
}

QString dateLabel(QDate date, QDate today) {
    if (date == today)
        return QStringLiteral("Today");
    if (date == today.addDays(1))
        return QStringLiteral("Tomorrow");
    return formatDate(date, date.year() == today.year() ? u"EEE, MMM d" : u"EEE, MMM d, yyyy");
}

} // namespace

QString QuickAddPiece::kindName() const {
    switch (kind) {
    case Kind::Date:
        return QStringLiteral("date");
    case Kind::Time:
        return QStringLiteral("time");
    case Kind::Group:
        return QStringLiteral("group");
    case Kind::Priority:
        return QStringLiteral("priority");
    case Kind::Estimate:
        return QStringLiteral("estimate");
    case Kind::Repeat:
        return QStringLiteral("repeat");
    }
    return {};
}

QuickAddParser::QuickAddParser(QDateTime now, QLocale locale, QList<QuickAddGroup> groups)
    : m_now(std::move(now))
    , m_locale(std::move(locale))
    , m_groups(std::move(groups)) {}

QuickAddDraft QuickAddParser::parse(const QString& line, const QList<QuickAddRelease>& released) const {
    QuickAddDraft draft;
    QList<Token> tokens = tokensOf(line);
    const QDate today = m_now.date();

    // Takes tokens [first, last] for a piece, unless the user gave these words back to the title.
    const auto take = [&](Kind kind, QString label, int first, int last) {
        const int start = tokens[first].start;
        const QString words = line.mid(start, tokens[last].end - start);
        if (released.contains(QuickAddRelease{kind, words})) {
            for (int i = first; i <= last; ++i)
                tokens[i].givenBack = true;
            return false;
        }
        for (int i = first; i <= last; ++i)
            tokens[i].taken = true;
        draft.pieces.append({kind, std::move(label), start, int(words.size()), words});
        return true;
    };

    // Sigils first, anywhere in the line; the first of each kind counts, a later one is title.
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.taken || (token.quoted && !token.groupSigil))
            continue;
        if (token.text.startsWith(QLatin1Char('#')) || token.groupSigil) {
            if (draft.categoryId)
                continue;
            const QuickAddGroup* found = nullptr;
            int end = 0;
            if (token.groupSigil) {
                for (const QuickAddGroup& group : m_groups) {
                    if (!found && group.name.compare(token.text, Qt::CaseInsensitive) == 0)
                        found = &group;
                }
                end = token.end;
            } else {
                // The longest group name the words after # begin with, ending at a word's end.
                const QStringView rest = QStringView(line).mid(token.start + 1);
                for (const QuickAddGroup& group : m_groups) {
                    const qsizetype length = group.name.size();
                    if (length == 0 || !rest.startsWith(group.name, Qt::CaseInsensitive))
                        continue;
                    if (rest.size() > length && !rest.at(length).isSpace())
                        continue;
                    if (!found || length > found->name.size())
                        found = &group;
                }
                if (found)
                    end = token.start + 1 + int(found->name.size());
            }
            if (!found)
                continue;
            int last = i;
            while (last + 1 < tokens.size() && tokens[last + 1].start < end)
                ++last;
            if (take(Kind::Group, found->label, i, last))
                draft.categoryId = found->id;
        } else if (const std::optional<int> priority = priorityOf(token.text)) {
            if (!draft.priority && take(Kind::Priority, priorityLabel(*priority), i, i))
                draft.priority = priority;
        } else if (const std::optional<int> minutes = estimateOf(token.text)) {
            if (!draft.estimatedMinutes && take(Kind::Estimate, formatDuration(*minutes), i, i))
                draft.estimatedMinutes = minutes;
        }
    }

    // Then one run of date and time words at the end of what is left, or else at its start. Some
    // title must remain, so "Friday" alone is a title.
    QList<int> rest;
    for (int i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].taken && !tokens[i].givenBack)
            rest.append(i);
    }
    const auto runOver = [&](int first, int last, QDate from) -> std::optional<WhenRun> {
        QStringList words;
        for (int k = first; k < last; ++k) {
            const Token& token = tokens[rest[k]];
            if (token.quoted)
                return std::nullopt;
            words.append(token.text.toLower());
        }
        return readWhenRun(words, from, m_locale);
    };
    const int count = int(rest.size());
    std::optional<WhenRun> run;
    int runFirst = 0;
    for (int first = std::max(1, count - longestRun); first < count && !run; ++first) {
        run = runOver(first, count, today);
        runFirst = first;
    }
    if (!run)
        runFirst = 0;
    int runLast = count;
    for (int last = std::min(count - 1, longestRun); last >= 1 && !run; --last) {
        run = runOver(0, last, today);
        runLast = last;
    }
    // "every weekday 9am" typed after nine starts tomorrow rather than with an occurrence already late.
    if (run && run->repeat && !run->date && run->time && *run->time <= m_now.time()) {
        if (const std::optional<WhenRun> fromTomorrow = runOver(runFirst, runLast, today.addDays(1))) {
            run->repeat = fromTomorrow->repeat;
            run->repeatStart = fromTomorrow->repeatStart;
            run->repeatDayNamed = fromTomorrow->repeatDayNamed;
        }
    }
    if (run) {
        if (run->date && take(Kind::Date, dateLabel(*run->date, today), rest[runFirst + run->dateWords.first],
                              rest[runFirst + run->dateWords.last - 1]))
            draft.dueDate = run->date;
        // A repeating task needs a date: the first day of the rule unless the line names one.
        if (run->repeat) {
            RepeatRule rule = *run->repeat;
            // "every month" keeps the day of the date the line names, not today's.
            if (draft.dueDate && !run->repeatDayNamed && rule.monthlyDay() == run->repeatStart.day())
                rule.setMonthlyOn(draft.dueDate->day());
            if (take(Kind::Repeat, rule.description(), rest[runFirst + run->repeatWords.first],
                     rest[runFirst + run->repeatWords.last - 1])) {
                draft.recurrence = rule.toText();
                if (!draft.dueDate)
                    draft.dueDate = run->repeatStart;
            }
        }
        if (run->time) {
            // A time alone is the next such time: today while it is still ahead, else tomorrow.
            const bool dateImplied = !draft.dueDate;
            const QDate day = today.addDays(*run->time > m_now.time() ? 0 : 1);
            QString label = formatShortTime(*run->time);
            if (dateImplied)
                label += day == today ? QStringLiteral(" today") : QStringLiteral(" tomorrow");
            if (take(Kind::Time, label, rest[runFirst + run->timeWords.first],
                     rest[runFirst + run->timeWords.last - 1])) {
                draft.dueTime = run->time;
                if (dateImplied)
                    draft.dueDate = day;
            }
        }
    }
    std::sort(draft.pieces.begin(), draft.pieces.end(),
              [](const QuickAddPiece& a, const QuickAddPiece& b) { return a.start < b.start; });

    QStringList title;
    for (const Token& token : tokens) {
        if (!token.taken)
            title.append(titleText(token));
    }
    draft.title = title.join(QLatin1Char(' '));
    return draft;
}
