// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"

#include <QList>
#include <QString>

// Finds tasks by the words of their titles and notes, done ones included. Every word of the query
// must appear (case and accents aside) in the title or the notes; tasks with all words in the title
// come first, open before done, newer before older.
class TaskSearchIndex {
public:
    struct Range {
        int start = 0;
        int length = 0;
        bool operator==(const Range&) const = default;
    };
    struct Hit {
        int todoId = 0;
        QString title;
        QString notes;
        bool completed = false;
        QList<Range> titleRanges; // every place a query word stands in the title
        QList<Range> noteRanges;
    };

    void rebuild(const QList<Todo>& todos);
    int size() const { return int(m_entries.size()); }
    // At most `limit` hits, best first; none for a blank query.
    QList<Hit> search(const QString& query, int limit) const;

private:
    struct Entry {
        int id = 0;
        QString title;
        QString notes;
        QString foldedTitle;
        QString foldedNotes;
        bool completed = false;
    };
    QList<Entry> m_entries;
};

// The text as StyledText with `ranges` in bold and everything else escaped.
QString markedRanges(const QString& text, const QList<TaskSearchIndex::Range>& ranges);

// A line of `notes` around its first range, cut at about `width` characters with "…", with the
// ranges that fall inside it marked.
QString markedSnippet(const QString& notes, const QList<TaskSearchIndex::Range>& ranges, int width = 90);
