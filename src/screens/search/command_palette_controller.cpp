// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_palette_controller.h"

#include "brenu_app.h"
#include "models/text/fuzzy_match.h"
#include "models/text/palette_ranking.h"
#include "providers/command_list.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"

namespace {

// Gathers commands, groups and tasks into one list, ranks it against the query and publishes the
// result as row maps. rebuild does this from scratch after a new query, on opening, and when a
// store signals while the palette is active. choose reads a row back from the last published
// m_rows and reports its key to the command list, whose recent keys feed the next ranking.
constexpr int shownRows = 50;

} // namespace

CommandPaletteController::CommandPaletteController(QObject* parent)
    : CommandPaletteController(BrenuApp::current() ? BrenuApp::current()->todoProvider() : nullptr,
                               BrenuApp::current() ? BrenuApp::current()->groupStore() : nullptr,
                               BrenuApp::current() ? BrenuApp::current()->commandList() : nullptr, parent) {}

CommandPaletteController::CommandPaletteController(TodoProvider* store, GroupStore* groups,
                                                   CommandList* commands, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_groups(groups)
    , m_commands(commands) {
    // One handler serves all three sources. Signals that arrive while closed are dropped without a
    // mark.
    const auto followIfShown = [this] {
        if (m_active)
            rebuild();
    };
    if (m_store)
        connect(m_store, &TodoProvider::changed, this, followIfShown);
    if (m_groups)
        connect(m_groups, &GroupStore::groupsChanged, this, followIfShown);
    if (m_commands)
        connect(m_commands, &CommandList::changed, this, followIfShown);
}

void CommandPaletteController::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    // Opening rebuilds unconditionally, which makes up for the signals ignored while closed.
    // Closing keeps the old rows.
    if (m_active)
        rebuild();
    else
        emit changed();
}

void CommandPaletteController::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    // Unlike the store signals, a new query rebuilds even while the palette is inactive.
    rebuild();
}

void CommandPaletteController::rebuild() {
    using Kind = PaletteItem::Kind;
    QList<PaletteItem> items;
    // Holds one string per key: the shortcut for a command, the describing word for a group or
    // task. The row loop below decides which column it fills.
    QHash<QString, QString> details;
    if (m_commands) {
        for (const CommandList::Command& command : CommandList::all()) {
            if (!command.inPalette || !m_commands->isEnabled(command.id))
                continue;
            // The prefix keeps ids of different kinds apart, as in "group:7" and "task:7", and is
            // later split off as the row's kind.
            const QString key = QStringLiteral("command:") + command.id;
            items.append({Kind::Command, key, command.text});
            details.insert(key, CommandList::shortcutText(command.id));
        }
    }
    if (m_groups) {
        for (const Category& group : m_groups->categories()) {
            const QString key = QStringLiteral("group:%1").arg(group.id());
            items.append({Kind::Group, key, group.pathLabel()});
            details.insert(key, QStringLiteral("Group"));
        }
    }
    if (m_store) {
        // Every task of the account, not only the chosen group's: taking one widens the list.
        for (const Todo& todo : m_store->allTodos()) {
            const QString key = QStringLiteral("task:%1").arg(todo.id());
            items.append({Kind::Task, key, todo.title()});
            details.insert(key, todo.completed() ? QStringLiteral("Done task") : QStringLiteral("Task"));
        }
    }

    QVariantList rows;
    const QStringList recent = m_commands ? m_commands->recent() : QStringList();
    for (const RankedPaletteItem& entry : rankPaletteItems(m_query, items, recent, shownRows)) {
        const QString key = entry.item.key;
        // Splits at the first colon only, so an id with a colon of its own stays whole:
        // "command:a:b" gives "command" and "a:b".
        const qsizetype colon = key.indexOf(QLatin1Char(':'));
        const QString kind = key.left(colon);
        const QString id = key.mid(colon + 1);
        const bool isCommand = entry.item.kind == Kind::Command;
        rows.append(QVariantMap{{QStringLiteral("kind"), kind},
                                {QStringLiteral("key"), key},
                                {QStringLiteral("id"), isCommand ? QVariant(id) : QVariant(id.toInt())},
                                {QStringLiteral("text"), markedText(entry.item.text, entry.positions)},
                                {QStringLiteral("name"), entry.item.text},
                                {QStringLiteral("detail"), isCommand ? QString() : details.value(key)},
                                {QStringLiteral("shortcut"), isCommand ? details.value(key) : QString()}});
    }
    m_rows = rows;
    emit changed();
}

QVariant CommandPaletteController::choose(int row) {
    if (row < 0 || row >= m_rows.size())
        return {};
    // Copied before noteUsed: if the command list signals a change while the palette is active,
    // rebuild replaces m_rows.
    const QVariantMap chosen = m_rows.at(row).toMap();
    // The whole prefixed key is recorded, because the ranking compares recent entries with keys in
    // that form.
    if (m_commands)
        m_commands->noteUsed(chosen.value(QStringLiteral("key")).toString());
    return chosen;
}
