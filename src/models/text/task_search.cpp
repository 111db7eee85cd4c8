// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_search.h"

#include "fuzzy_match.h"

#include <algorithm>

namespace {

using Range = TaskSearchIndex::Range;

// Each word is searched from the end of its last hit, so "aa" in "aaaa" gives starts 0 and 2, not
// 1. Hits of different words may still overlap, as "plan" and "plane" do. No word may be empty: it
// would match at the same place for ever. `*all` stays true when each word was found at least
// once.
QList<Range> occurrences(const QString& folded, const QStringList& words, bool* all) {
    QList<Range> ranges;
    *all = true;
    for (const QString& word : words) {
        bool found = false;
        for (qsizetype at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + word.size())) {
            ranges.append({int(at), int(word.size())});
            found = true;
        }
        *all = *all && found;
    }
    // Hits were gathered word by word; markedSnippet() takes the first range as the earliest one.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    return ranges;
}

} // namespace

// Folds both texts once here, so a search folds only its query. The entries are copies: a changed
// task is found by its new words only after another rebuild.
void TaskSearchIndex::rebuild(const QList<Todo>& todos) {
    m_entries.clear();
    m_entries.reserve(todos.size());
    for (const Todo& todo : todos) {
        m_entries.append({todo.id(), todo.title(), todo.notes(), foldedForSearch(todo.title()),
                          foldedForSearch(todo.notes()), todo.completed()});
    }
}

QList<TaskSearchIndex::Hit> TaskSearchIndex::search(const QString& query, int limit) const {
    const QStringList words = foldedForSearch(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || limit <= 0)
        return {};

    struct Ranked {
        // Points into m_entries, which this const method leaves alone, so nothing moves while the
        // hits are ranked.
        const Entry* entry;
        bool allInTitle;
    };
    QList<Ranked> found;
    for (const Entry& entry : m_entries) {
        bool everyWord = true;
        bool allInTitle = true;
        for (const QString& word : words) {
            const bool inTitle = entry.foldedTitle.contains(word);
            allInTitle = allInTitle && inTitle;
            // The words may be spread over both texts: one in the title and another in the notes
            // is still a hit.
            if (!inTitle && !entry.foldedNotes.contains(word)) {
                everyWord = false;
                break;
            }
        }
        if (everyWord)
            found.append({&entry, allInTitle});
    }
    const auto better = [](const Ranked& a, const Ranked& b) {
        if (a.allInTitle != b.allInTitle)
            return a.allInTitle;
        if (a.entry->completed != b.entry->completed)
            return !a.entry->completed;
        // Unique ids settle the order last; the higher id counts as newer.
        return a.entry->id > b.entry->id;
    };
    const qsizetype kept = std::min<qsizetype>(limit, found.size());
    // Only the part that is returned gets sorted: with 200 matches and a limit of 20, the other
    // 180 stay in no set order.
    std::partial_sort(found.begin(), found.begin() + kept, found.end(), better);

    QList<Hit> hits;
    for (qsizetype i = 0; i < kept; ++i) {
        const Entry& entry = *found.at(i).entry;
        bool all = false;
        hits.append({entry.id, entry.title, entry.notes, entry.completed,
                     occurrences(entry.foldedTitle, words, &all),
                     occurrences(entry.foldedNotes, words, &all)});
    }
    return hits;
}

QString markedRanges(const QString& text, const QList<Range>& ranges) {
    QList<int> positions;
    for (const Range& range : ranges) {
        for (int i = range.start; i < range.start + range.length; ++i)
            positions.append(i);
    }
    return markedText(text, positions);
}

QString markedSnippet(const QString& notes, const QList<Range>& ranges, int width) {
    // One character replaces one, so the ranges still point at the right places.
    const QString flat = QString(notes).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (ranges.isEmpty())
        return markedText(flat.left(width), {}) + (flat.size() > width ? QStringLiteral("…") : QString());
    // About a third of the width goes before the first match: at width 90 a match at 100 opens the
    // cut at 70 and ends it at 160, or at the end of the text.
    const int start = std::max(0, ranges.first().start - width / 3);
    const int end = std::min(int(flat.size()), start + width);
    QList<Range> inside;
    for (const Range& range : ranges) {
        // A range that crosses the cut's edge stays as plain text; the others are shifted to count
        // from the cut.
        if (range.start >= start && range.start + range.length <= end)
            inside.append({range.start - start, range.length});
    }
    return (start > 0 ? QStringLiteral("…") : QString()) +
           markedRanges(flat.mid(start, end - start), inside) +
           (end < flat.size() ? QStringLiteral("…") : QString());
}
