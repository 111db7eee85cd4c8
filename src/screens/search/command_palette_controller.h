// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class CommandList;
class GroupStore;
class TodoProvider;

// The command palette (Ctrl+K): what was typed, matched against the commands that can run now,
// the groups and the tasks, best first.
class CommandPaletteController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    // One map per row: kind ("command", "group", "task"), id, text (StyledText, matches in bold),
    // name (plain, for a screen reader), detail, shortcut.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // Set while the palette shows: a closed palette does not follow the store's polls.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)

public:
    explicit CommandPaletteController(QObject* parent = nullptr);
    // For tests: stores other than the app's.
    CommandPaletteController(TodoProvider* store, GroupStore* groups, CommandList* commands,
                             QObject* parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QVariantList rows() const { return m_rows; }
    bool active() const { return m_active; }
    void setActive(bool active);

    // Remembers the row as chosen, for the next opening's order, and returns it: a map with its
    // kind and id, empty for no row.
    Q_INVOKABLE QVariant choose(int row);

signals:
    void changed();

private:
    void rebuild();

    QPointer<TodoProvider> m_store;
    QPointer<GroupStore> m_groups;
    QPointer<CommandList> m_commands;
    QString m_query;
    QVariantList m_rows;
    bool m_active = false;
};
