// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzzy_match.h"

#include <algorithm>

QChar foldedForSearch(QChar c) {
    if (c.unicode() < 128)
        return c.toLower();
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? c.toLower() : decomposed.at(0).toLower();
}

QString foldedForSearch(const QString& text) {
    // Most text is plain ASCII, which only needs lower case.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; }))
        return text.toLower();
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldedForSearch(text.at(i));
    return out;
}

namespace {

QChar folded(QChar c) {
    return foldedForSearch(c);
}

bool startsWord(const QString& text, int at) {
    if (at == 0)
        return true;
    const QChar before = text.at(at - 1);
    const QChar here = text.at(at);
    return !before.isLetterOrNumber() || (before.isLower() && here.isUpper());
}

} // namespace

std::optional<FuzzyMatch> fuzzyMatch(const QString& query, const QString& text) {
    QString wanted;
    for (const QChar c : query) {
        if (!c.isSpace())
            wanted.append(folded(c));
    }
    if (wanted.isEmpty())
        return FuzzyMatch{};

    // Greedy from the left, preferring a word start when one comes before the next plain match
    // would make the run longer: simple, and it gives what people expect of a palette.
    FuzzyMatch match;
    int at = 0;
    for (int i = 0; i < wanted.size(); ++i) {
        int found = -1;
        int wordStart = -1;
        for (int k = at; k < text.size(); ++k) {
            if (folded(text.at(k)) != wanted.at(i))
                continue;
            if (found < 0)
                found = k;
            if (startsWord(text, k)) {
                wordStart = k;
                break;
            }
        }
        if (found < 0)
            return std::nullopt;
        // Keep a run going rather than jump to a later word start.
        const bool continuesRun = !match.positions.isEmpty() && found == match.positions.last() + 1;
        const int chosen = wordStart >= 0 && !continuesRun ? wordStart : found;
        match.positions.append(chosen);
        at = chosen + 1;
    }

    int score = 0;
    for (int i = 0; i < match.positions.size(); ++i) {
        const int position = match.positions.at(i);
        score += 10;
        if (startsWord(text, position))
            score += 15;
        if (i > 0 && position == match.positions.at(i - 1) + 1)
            score += 12;
        else if (i > 0)
            score -= std::min(10, position - match.positions.at(i - 1) - 1);
    }
    score -= std::min(15, int(match.positions.first()));
    // A whole, short text named exactly ranks first.
    if (match.positions.size() == text.size())
        score += 30;
    match.score = score;
    return match;
}

QString markedText(const QString& text, const QList<int>& positions) {
    QString out;
    bool open = false;
    for (int i = 0; i < text.size(); ++i) {
        const bool marked = positions.contains(i);
        if (marked != open) {
            out += marked ? QStringLiteral("<b>") : QStringLiteral("</b>");
            open = marked;
        }
        out += QString(text.at(i)).toHtmlEscaped();
    }
    if (open)
        out += QStringLiteral("</b>");
    return out;
}
