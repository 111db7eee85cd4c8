// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The order of the command palette's rows for what was typed.
struct PaletteItem {
    enum class Kind { Command, Group, Task };
    Kind kind = Kind::Command;
    QString key; // "command:settings", "group:3", "task:12": how recency names it
    QString text;
};

struct RankedPaletteItem {
    PaletteItem item;
    QList<int> positions; // the matched characters of the text
};

// With nothing typed: what was chosen lately, then the commands in their order. Otherwise every item
// whose text the query matches (fuzzyMatch), best first: the match's score, raised for what was
// chosen lately; ties go to commands, then groups, then tasks, then the given order. At most `limit`.
QList<RankedPaletteItem> rankPaletteItems(const QString& query, const QList<PaletteItem>& items,
                                          const QStringList& recent, int limit);
