// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "palette_ranking.h"

#include "fuzzy_match.h"

#include <QHash>
#include <algorithm>

namespace {

// The last choice adds this much to a match's score, older ones less.
constexpr int recencyBonus = 20;

} // namespace

QList<RankedPaletteItem> rankPaletteItems(const QString& query, const QList<PaletteItem>& items,
                                          const QStringList& recent, int limit) {
    QList<RankedPaletteItem> ranked;
    if (query.trimmed().isEmpty()) {
        QHash<QString, const PaletteItem*> byKey;
        // The hash points into the caller's list, which outlives it. If two items share a key, the
        // later one is found.
        for (const PaletteItem& item : items)
            byKey.insert(item.key, &item);
        for (const QString& key : recent) {
            // A recent key without a matching item yields null and is skipped.
            if (const PaletteItem* item = byKey.value(key))
                ranked.append({*item, {}});
        }
        for (const PaletteItem& item : items) {
            // Groups and tasks appear here only through recency; commands already listed above are
            // not repeated.
            if (item.kind == PaletteItem::Kind::Command && !recent.contains(item.key))
                ranked.append({item, {}});
        }
        return ranked.mid(0, limit);
    }

    struct Scored {
        int score;
        int order;
        RankedPaletteItem ranked;
    };
    QList<Scored> scored;
    for (int i = 0; i < items.size(); ++i) {
        const PaletteItem& item = items.at(i);
        const std::optional<FuzzyMatch> match = fuzzyMatch(query, item.text);
        if (!match)
            continue;
        int score = match->score;
        // The bonus shrinks by 2 per step of age: 20 for the latest choice, 18 for the next, and
        // from the eleventh on a constant 1, so a recent item still wins a tie.
        if (const qsizetype age = recent.indexOf(item.key); age >= 0)
            score += std::max(1, recencyBonus - int(age) * 2);
        scored.append({score, i, {item, match->positions}});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score)
            return a.score > b.score;
        // Compares the enum's declaration order, so reordering Kind changes the ranking.
        if (a.ranked.item.kind != b.ranked.item.kind)
            return a.ranked.item.kind < b.ranked.item.kind;
        return a.order < b.order;
    });
    // The cut comes after sorting, so a strong match late in the given list is kept.
    for (const Scored& entry : scored.mid(0, limit))
        ranked.append(entry.ranked);
    return ranked;
}
