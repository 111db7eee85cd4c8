// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_list.h"

#include <QKeySequence>

namespace {

constexpr int recentKept = 20;

QString nativeText(const QStringList& keys) {
    QStringList shown;
    for (const QString& key : keys)
        shown.append(QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::NativeText));
    return shown.join(QStringLiteral(" or "));
}

} // namespace

CommandList::CommandList(QObject* parent)
    : QObject(parent) {}

const QList<CommandList::Command>& CommandList::all() {
    static const QList<Command> commands = {
        // Tasks
        {"newTask", "New task", "Tasks", {"Ctrl+N"}, ListOnTop | CanAdd},
        {"quickAdd", "Quick add", "Tasks", {"Q"}, ListOnTop | CanAdd},
        {"search", "Search tasks", "Tasks", {"Ctrl+F"}, ListOnTop},
        {"refresh", "Refresh", "Tasks", {"F5", "Ctrl+R"}, ListOnTop},
        {"editTask", "Edit the selected task", "Tasks", {"E"}, Always, false},
        {"deleteTask", "Delete the selected task", "Tasks", {"Del"}, Always, false},
        {"moveInList", "Move through the list", "Tasks", {"Up", "Down"}, Always, false},
        {"tickTask", "Tick the task in focus", "Tasks", {"Space"}, Always, false},
        {"openTask", "Open the task in focus", "Tasks", {"Return"}, Always, false},
        {"saveEditor", "Save the task being edited", "Tasks", {"Ctrl+Return"}, Always, false},
        {"undo", "Undo", "Tasks", {"Ctrl+Z"}, CanUndo | NoSheet | NotTyping},
        {"redo", "Redo", "Tasks", {"Ctrl+Shift+Z", "Ctrl+Y"}, CanRedo | NoSheet | NotTyping},
        {"recentlyDeleted", "Recently deleted", "Tasks", {}, ListOnTop},
        // Views
        {"showAll", "Show all tasks", "Views", {}, ListOnTop},
        {"showToday", "Show today's tasks", "Views", {}, ListOnTop},
        {"showActive", "Show active tasks", "Views", {}, ListOnTop},
        {"showCompleted", "Show completed tasks", "Views", {}, ListOnTop},
        {"viewAutomatic", "Choose the view automatically", "Views", {}, ListOnTop},
        {"viewList", "Show as a list", "Views", {}, ListOnTop},
        {"viewWeek", "Open planner", "Views", {}, ListOnTop},
        {"viewDay", "Open day plan", "Views", {}, ListOnTop},
        {"immersive", "Open immersive view", "Views", {}, ListOnTop},
        {"plannerToday", "Planner: go to today", "Views", {"T"}, Always, false},
        {"plannerZoom", "Planner: zoom in or out", "Views", {"Ctrl++", "Ctrl+-"}, Always, false},
        // Groups
        {"newGroup", "New group…", "Groups", {}, ListOnTop},
        {"groupOptions", "Group options…", "Groups", {}, ListOnTop | GroupChosen},
        {"shareGroup", "Share group…", "Groups", {}, ListOnTop | OwnGroup},
        // App
        {"palette", "Command palette", "App", {"Ctrl+K"}, ListOnTop},
        {"shortcuts", "Keyboard shortcuts", "App", {"?", "Ctrl+/"}, ListOnTop},
        {"settings", "Settings", "App", {"Ctrl+,"}, ListOnTop},
        {"toggleDark", "Toggle dark mode", "App", {}, Always},
        {"fullScreen", "Full screen", "App", {"F11"}, Always},
        {"closeSheet", "Close a sheet, leave a field", "App", {"Esc"}, Always, false},
        {"logout", "Log out", "App", {}, ListOnTop},
    };
    return commands;
}

const CommandList::Command* CommandList::find(const QString& id) {
    for (const Command& command : all()) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

void CommandList::setContext(const QVariantMap& context) {
    if (context == m_context)
        return;
    m_context = context;
    ++m_revision;
    emit changed();
}

bool CommandList::isEnabled(const QString& id) const {
    const Command* command = find(id);
    if (!command)
        return false;
    const auto holds = [this](const char* fact) { return m_context.value(QLatin1String(fact)).toBool(); };
    if ((command->needs & ListOnTop) && !holds("listOnTop"))
        return false;
    if ((command->needs & CanAdd) && !holds("canAdd"))
        return false;
    if ((command->needs & OwnGroup) && !holds("groupShareable"))
        return false;
    if ((command->needs & GroupChosen) && !holds("groupChosen"))
        return false;
    if ((command->needs & CanUndo) && !holds("canUndo"))
        return false;
    if ((command->needs & CanRedo) && !holds("canRedo"))
        return false;
    if ((command->needs & NoSheet) && !holds("noSheet"))
        return false;
    if ((command->needs & NotTyping) && holds("typing"))
        return false;
    return true;
}

QVariantList CommandList::sheet() const {
    QVariantList sections;
    QString current;
    QVariantList entries;
    const auto close = [&] {
        if (!entries.isEmpty())
            sections.append(
                QVariantMap{{QStringLiteral("title"), current}, {QStringLiteral("entries"), entries}});
        entries.clear();
    };
    for (const Command& command : all()) {
        if (command.keys.isEmpty())
            continue;
        if (command.section != current) {
            close();
            current = command.section;
        }
        entries.append(QVariantMap{{QStringLiteral("text"), command.text},
                                   {QStringLiteral("shortcut"), nativeText(command.keys)}});
    }
    close();
    return sections;
}

QVariantList CommandList::windowKeys() const {
    QVariantList rows;
    for (const Command& command : all()) {
        if (command.inPalette && !command.keys.isEmpty())
            rows.append(
                QVariantMap{{QStringLiteral("id"), command.id}, {QStringLiteral("keys"), command.keys}});
    }
    return rows;
}

QVariantList CommandList::keysOf(const QString& id) const {
    QVariantList keys;
    if (const Command* command = find(id))
        for (const QString& key : command->keys)
            keys.append(key);
    return keys;
}

QString CommandList::shortcutText(const QString& id) {
    const Command* command = find(id);
    return command ? nativeText(command->keys) : QString();
}

bool CommandList::trigger(const QString& id) {
    if (!isEnabled(id))
        return false;
    emit triggered(id);
    return true;
}

void CommandList::noteUsed(const QString& key) {
    m_recent.removeAll(key);
    m_recent.prepend(key);
    while (m_recent.size() > recentKept)
        m_recent.removeLast();
}
