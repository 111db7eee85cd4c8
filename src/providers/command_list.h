// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>

// Every command of the app, declared once: its text, its keys and when it can run. The window binds
// the keys from here, the command palette lists the commands from here and the shortcut sheet shows
// them from here, so a key is written in one place. What a command does is the window's business:
// trigger() hands the command's action to whoever listens to `triggered`.
class CommandList : public QObject {
    Q_OBJECT
    // What the window knows and the rules need: listOnTop (the task list is the page in front and no
    // sheet covers it), canAdd, groupChosen, groupShareable (the chosen group is the user's own),
    // canUndo and canRedo (from the store's change history), noSheet, typing.
    Q_PROPERTY(QVariantMap context READ context WRITE setContext NOTIFY changed)
    // The keys the window binds, one map per command: id, keys. The list never changes, so the
    // bound keys live as long as the window; whether each may run follows `revision`.
    Q_PROPERTY(QVariantList windowKeys READ windowKeys CONSTANT)
    // Raised whenever what may run changes.
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    // The shortcut sheet: one map per section, {title, entries: [{text, shortcut}]}.
    Q_PROPERTY(QVariantList sheet READ sheet CONSTANT)

public:
    // When a command may run, beyond being on the signed-in screen.
    enum Need {
        Always = 0,
        ListOnTop = 1,   // the task list is in front, with no sheet over it
        CanAdd = 2,      // the current list takes new tasks
        OwnGroup = 4,    // a group of the user's own is chosen
        GroupChosen = 8, // the list shows one group
        CanUndo = 16,    // a change of this session can be taken back
        CanRedo = 32,    // a change taken back can be made again
        NoSheet = 64,    // no sheet or dialog lies over the page in front
        NotTyping = 128, // no text field has the keyboard: there the key edits the text
    };

    // What a command does, for the window that runs it. A command's text id stays what the
    // shortcuts, the palette and its list of recent picks name it by.
    enum class Action {
        NewTask,
        QuickAdd,
        Search,
        Refresh,
        EditTask,
        DeleteTask,
        MoveInList,
        TickTask,
        OpenTask,
        SaveEditor,
        Undo,
        Redo,
        RecentlyDeleted,
        ShowAll,
        ShowToday,
        ShowActive,
        ShowCompleted,
        ViewAutomatic,
        ViewList,
        ViewWeek,
        ViewDay,
        Immersive,
        PlannerToday,
        PlannerZoom,
        NewGroup,
        GroupOptions,
        ShareGroup,
        Palette,
        Shortcuts,
        Settings,
        ToggleDark,
        FullScreen,
        CloseSheet,
        Logout
    };
    Q_ENUM(Action)

    struct Command {
        Action action;
        QString id;
        QString text;
        QString section;
        QStringList keys;
        int needs = Always;
        bool inPalette = true;
    };

    explicit CommandList(QObject* parent = nullptr);

    static const QList<Command>& all();
    static const Command* find(const QString& id);

    QVariantMap context() const { return m_context; }
    void setContext(const QVariantMap& context);
    QVariantList sheet() const;
    QVariantList windowKeys() const;
    int revision() const { return m_revision; }

    Q_INVOKABLE bool isEnabled(const QString& id) const;
    // The keys of a command bound where it acts (the task detail's E and Delete).
    // A list of key strings, as a Shortcut's `sequences` takes them.
    Q_INVOKABLE QVariantList keysOf(const QString& id) const;
    // "Ctrl+K" as this desktop writes it.
    Q_INVOKABLE static QString shortcutText(const QString& id);
    // Runs the command when it may run now: `triggered` goes to the window.
    Q_INVOKABLE bool trigger(const QString& id);

    // What the palette chose lately, most recent first: "command:settings", "group:3", "task:12".
    Q_INVOKABLE void noteUsed(const QString& key);
    QStringList recent() const { return m_recent; }
    // At sign-out: the next account sees nothing of what this one opened.
    void forgetRecent() { m_recent.clear(); }

signals:
    void changed();
    void triggered(CommandList::Action action);

private:
    QVariantMap m_context;
    int m_revision = 0;
    QStringList m_recent;
};
