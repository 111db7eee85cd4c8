// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_list.h"

#include <QKeySequence>

namespace {

// Holds the fixed table of commands and answers questions about it: which keys to bind, what the
// shortcut sheet shows, and whether a command may run now. The table is shared by every
// CommandList, while the context, the revision and the recent picks belong to each object. The
// context facts decide each answer of isEnabled, and trigger asks isEnabled before it emits the
// command's action. Ids are plain strings, so an unknown one gives a null pointer, false or an
// empty result rather than an error.
constexpr int recentKept = 20;

// Each key is parsed from its portable spelling and written as the platform shows it, then joined:
// "F5" and "Ctrl+R" become "F5 or Ctrl+R" where the native names are the same. No keys give an
// empty string.
QString nativeText(const QStringList& keys) {
    QStringList shown;
    for (const QString& key : keys)
        shown.append(QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::NativeText));
    return shown.join(QStringLiteral(" or "));
}

} // namespace

CommandList::CommandList(QObject* parent)
    : QObject(parent) {}

// Built on the first call and never changed after, so references and pointers into it stay good
// while the program runs. Commands of one section must stay next to each other: sheet() starts a
// new section whenever the name differs from the row before.
const QList<CommandList::Command>& CommandList::all() {
    static const QList<Command> commands = {
        // Tasks
        {Action::NewTask, "newTask", "New task", "Tasks", {"Ctrl+N"}, ListOnTop | CanAdd},
        {Action::QuickAdd, "quickAdd", "Quick add", "Tasks", {"Q"}, ListOnTop | CanAdd},
        {Action::Search, "search", "Search tasks", "Tasks", {"Ctrl+F"}, ListOnTop},
        {Action::Refresh, "refresh", "Refresh", "Tasks", {"F5", "Ctrl+R"}, ListOnTop},
        {Action::EditTask, "editTask", "Edit the selected task", "Tasks", {"E"}, Always, false},
        {Action::DeleteTask, "deleteTask", "Delete the selected task", "Tasks", {"Del"}, Always, false},
        {Action::MoveInList, "moveInList", "Move through the list", "Tasks", {"Up", "Down"}, Always, false},
        {Action::TickTask, "tickTask", "Tick the task in focus", "Tasks", {"Space"}, Always, false},
        {Action::OpenTask, "openTask", "Open the task in focus", "Tasks", {"Return"}, Always, false},
        {Action::SaveEditor,
         "saveEditor",
         "Save the task being edited",
         "Tasks",
         {"Ctrl+Return"},
         Always,
         false},
        {Action::Undo, "undo", "Undo", "Tasks", {"Ctrl+Z"}, CanUndo | NoSheet | NotTyping},
        {Action::Redo, "redo", "Redo", "Tasks", {"Ctrl+Shift+Z", "Ctrl+Y"}, CanRedo | NoSheet | NotTyping},
        {Action::RecentlyDeleted, "recentlyDeleted", "Recently deleted", "Tasks", {}, ListOnTop},
        // Views
        {Action::ShowAll, "showAll", "Show all tasks", "Views", {}, ListOnTop},
        {Action::ShowToday, "showToday", "Show today's tasks", "Views", {}, ListOnTop},
        {Action::ShowActive, "showActive", "Show active tasks", "Views", {}, ListOnTop},
        {Action::ShowCompleted, "showCompleted", "Show completed tasks", "Views", {}, ListOnTop},
        {Action::ViewAutomatic, "viewAutomatic", "Choose the view automatically", "Views", {}, ListOnTop},
        {Action::ViewList, "viewList", "Show as a list", "Views", {}, ListOnTop},
        {Action::ViewWeek, "viewWeek", "Open planner", "Views", {}, ListOnTop},
        {Action::ViewDay, "viewDay", "Open day plan", "Views", {}, ListOnTop},
        {Action::Immersive, "immersive", "Open immersive view", "Views", {}, ListOnTop},
        {Action::PlannerToday, "plannerToday", "Planner: go to today", "Views", {"T"}, Always, false},
        {Action::PlannerZoom,
         "plannerZoom",
         "Planner: zoom in or out",
         "Views",
         {"Ctrl++", "Ctrl+-"},
         Always,
         false},
        // Groups
        {Action::NewGroup, "newGroup", "New group…", "Groups", {}, ListOnTop},
        {Action::GroupOptions, "groupOptions", "Group options…", "Groups", {}, ListOnTop | GroupChosen},
        {Action::ShareGroup, "shareGroup", "Share group…", "Groups", {}, ListOnTop | OwnGroup},
        // App
        {Action::Palette, "palette", "Command palette", "App", {"Ctrl+K"}, ListOnTop},
        {Action::Shortcuts, "shortcuts", "Keyboard shortcuts", "App", {"?", "Ctrl+/"}, ListOnTop},
        {Action::Settings, "settings", "Settings", "App", {"Ctrl+,"}, ListOnTop},
        {Action::ToggleDark, "toggleDark", "Toggle dark mode", "App", {}, Always},
        {Action::FullScreen, "fullScreen", "Full screen", "App", {"F11"}, Always},
        {Action::CloseSheet, "closeSheet", "Close a sheet, leave a field", "App", {"Esc"}, Always, false},
        {Action::Logout, "logout", "Log out", "App", {}, ListOnTop},
    };
    return commands;
}

// The pointer leads into the static table, so callers must not delete it. The first match wins,
// which is why ids have to be unique.
const CommandList::Command* CommandList::find(const QString& id) {
    for (const Command& command : all()) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

void CommandList::setContext(const QVariantMap& context) {
    // An equal map stops here, so writing the same facts again neither raises the revision nor
    // wakes the bindings.
    if (context == m_context)
        return;
    m_context = context;
    // Raised before the signal, so that a listener reading `revision` from its slot already sees
    // the new number.
    ++m_revision;
    emit changed();
}

// The needs are bits, and each one set must hold. Undo carries 16 + 64 + 128 = 208, so it wants
// canUndo and noSheet true and typing false; Always is 0 and passes every test.
bool CommandList::isEnabled(const QString& id) const {
    const Command* command = find(id);
    if (!command)
        return false;
    // A fact absent from the context reads as false. That blocks a command needing it, except for
    // typing, where absent means nobody is typing.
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
    // The one need that is met by a false fact, hence no negation here.
    if ((command->needs & NotTyping) && holds("typing"))
        return false;
    return true;
}

QVariantList CommandList::sheet() const {
    QVariantList sections;
    QString current;
    QVariantList entries;
    // Ends the section being gathered. With no entries it adds nothing, which covers the first
    // row, where no section has begun.
    const auto close = [&] {
        if (!entries.isEmpty())
            sections.append(
                QVariantMap{{QStringLiteral("title"), current}, {QStringLiteral("entries"), entries}});
        entries.clear();
    };
    for (const Command& command : all()) {
        // Skipped before the section is compared, so a section without any keys, as Groups is now,
        // gets no heading.
        if (command.keys.isEmpty())
            continue;
        if (command.section != current) {
            // The gathered entries must be closed before `current` changes, or they would appear
            // under the next section's title.
            close();
            current = command.section;
        }
        entries.append(QVariantMap{{QStringLiteral("text"), command.text},
                                   {QStringLiteral("shortcut"), nativeText(command.keys)}});
    }
    // No section change follows the last row, so the final section is added here.
    close();
    return sections;
}

// Commands kept out of the palette are left out even when they have keys, such as editTask with
// "E". Whether a row may run is not considered here.
QVariantList CommandList::windowKeys() const {
    QVariantList rows;
    for (const Command& command : all()) {
        if (command.inPalette && !command.keys.isEmpty())
            rows.append(
                QVariantMap{{QStringLiteral("id"), command.id}, {QStringLiteral("keys"), command.keys}});
    }
    return rows;
}

// The keys stay in portable spelling, unlike shortcutText, which is meant for reading.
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
    // isEnabled has already found this id, so find cannot return null here.
    emit triggered(find(id)->action);
    return true;
}

void CommandList::noteUsed(const QString& key) {
    // Removing first keeps each key in the list once: with a, b, c, using c again gives c, a, b.
    m_recent.removeAll(key);
    m_recent.prepend(key);
    while (m_recent.size() > recentKept)
        m_recent.removeLast();
}
