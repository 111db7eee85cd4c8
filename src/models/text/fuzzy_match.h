// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <optional>

// How well a typed query names a text, for the command palette: the query's characters must appear
// in the text in order (case and accents aside). Matches at word starts, in a row and near the
// beginning score higher, so "ns" ranks "New task" above "Dismiss" and "plan" ranks "Open planner"
// above "Expand all".
// One character as searches compare it: lower case, accents dropped ("É" is "e"). One character
// in, one out, so positions in a folded text are positions in the original.
QChar foldedForSearch(QChar c);
QString foldedForSearch(const QString& text);

struct FuzzyMatch {
    int score = 0;
    QList<int> positions; // the matched characters of the text
};

std::optional<FuzzyMatch> fuzzyMatch(const QString& query, const QString& text);

// The text as StyledText with the characters at `positions` in bold and everything else escaped.
QString markedText(const QString& text, const QList<int>& positions);
