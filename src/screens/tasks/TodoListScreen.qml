// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// tasks/: the signed-in home screen in its compact and wide layouts, and what it opens.

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brenu

// The home screen of a signed-in user: the compact layout below 900 pixels, the wide one from 900
// up. Screens opened from here are pushed as pages over it. The keyboard goes down a chain of
// focus scopes to the task list, so the arrow keys work without a click.
FocusScope {
    id: screen

    property alias pollIntervalMs: listController.pollIntervalMs
    readonly property bool wide: listController.isWide(width)

    objectName: "todoListScreen"

    TodoListController {
        id: listController
        objectName: "todoListController"
        onToastRequested: message => toast.show(message)
    }

    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            // Just after the frame rather than inside it, as a render thread would deliver it:
            // the frame is on screen before the work of the first round begins. (Qt 6.4 tells the
            // tooling only that callLater is a property.)
            Qt.callLater(listController.firstFrameShown) // qmllint disable
        }
    }

    // Sheets open over the list (editor, detail); while one is open the list's own keys rest.
    property int openSheets: 0
    // The same for the dialogs and sheets of this screen.
    readonly property bool noDialogOpen: !groupSheet.visible && !newGroup.visible && !confirmDelete.visible
                                         && !recentlyDeleted.visible && !confirmSignOut.visible

    // Signing out removes the account's copy from this computer, and with it any change that has
    // not reached the server yet: always ask first, saying what goes.
    function signOut() {
        const waiting = TodoProvider.waitingChanges
        const others = AccountSwitcher.count > 1 ? " Your other accounts stay signed in." : ""
        const dialog = confirmSignOut.get() as ConfirmDialog
        if (waiting === 0) {
            const email = listController.userEmail
            dialog.ask(email !== "" ? "Sign out of " + email + "?" : "Sign out?",
                       "Its tasks and groups leave this computer; they stay on the server." + others,
                       "Sign out", () => AuthProvider.requestLogout())
            return
        }
        const changes = waiting === 1
                ? "1 change made on this computer has not reached the server yet. Signing out now loses it."
                : waiting + " changes made on this computer have not reached the server yet. Signing out now loses them."
        dialog.ask("Sign out with changes waiting?", changes + others, "Sign out anyway", () => AuthProvider.requestLogout())
    }

    function openPage(title: string) {
        pages.push(placeholder, { title: title })
    }

    function openSettings() {
        if (pages.currentItem.objectName !== "settingsScreen")
            screen.pushPage("../settings/SettingsScreen.qml", {}, "closeRequested")
    }

    // A clicked reminder names its task; it opens as soon as the store holds it, with the list
    // filter and the chosen group widened when they would hide it.
    function openPendingTask() {
        const todoId = AppActivation.pendingTask
        if (todoId <= 0 || !listController.knowsTask(todoId))
            return
        // Taken first: widening the filter below changes the store, which comes back here.
        AppActivation.taskOpened()
        const todo = listController.revealTask(todoId)
        const window = screen.Window.window
        if (window) {
            window.raise()
            window.requestActivate()
        }
        if (screen.wide)
            listController.selectTask(todoId)
        else
            TaskScreens.showTaskDetail(todo)
    }

    Connections {
        target: AppActivation
        function onOpenTaskRequested() {
            screen.openPendingTask()
        }
    }

    Connections {
        target: TodoProvider
        function onChanged() {
            screen.openPendingTask()
        }
    }

    // A task opens in the detail sheet, or in the wide layout beside the list.
    function openTask(todoId: int) {
        if (screen.wide) {
            listController.selectTask(todoId)
            return
        }
        const row = listController.visibleTodos.rowOf(todoId)
        if (row >= 0)
            TaskScreens.showTaskDetail(listController.visibleTodos.todoAt(row))
    }

    // The sheets and pages this screen opens come from their files the first time they are asked
    // for, so that a start compiles the list and not the editor, the settings or the share screen.
    // A file's name is relative to this one's folder.
    // Handlers connected this way outlive the screen's ids: a sheet that closes as the screen goes
    // away finds no screen to count on, and nothing to do.
    function openSheet(file: string, properties: var) {
        const sheet = Qt.createComponent(file).createObject(screen, properties) as T.Popup
        sheet.aboutToShow.connect(() => {
            if (screen)
                screen.openSheets += 1
        })
        sheet.aboutToHide.connect(() => {
            if (screen)
                screen.openSheets -= 1
        })
        sheet.open()
    }

    // The page's `closing` signal takes it off the stack again.
    function pushPage(file: string, properties: var, closing: string) {
        const page = pages.push(Qt.resolvedUrl(file), properties)
        page[closing].connect(() => {
            if (pages)
                pages.pop()
        })
    }

    function showTodoEditor(todo: var) {
        screen.openSheet("../editor/TodoEditorSheet.qml", { todo: todo === undefined ? null : todo })
    }

    function showTodoDraft(draft: var) {
        screen.openSheet("../editor/TodoEditorSheet.qml", { todo: null, draft: draft })
    }

    function showTaskDetail(todo: var) {
        screen.openSheet("TaskDetailSheet.qml", { todo: todo })
    }

    // The one way to the share screen of a task, from the detail and the editor.
    function openShareScreen(title: string, todoId: int) {
        screen.openShare(title, null, todoId)
    }

    Connections {
        target: TaskScreens
        function onTodoEditorRequested(todo) {
            screen.showTodoEditor(todo)
        }
        function onTodoDraftRequested(draft) {
            screen.showTodoDraft(draft)
        }
        function onTaskDetailRequested(todo) {
            screen.showTaskDetail(todo)
        }
        function onShareScreenRequested(title, todoId) {
            screen.openShareScreen(title, todoId)
        }
    }

    // The stack builds its pages in a context of its own (Qt 6.4), so the pages and sheets below
    // reach this screen's ids by the dynamic scope, which qmllint cannot follow.
    // qmllint disable unqualified
    // The share screen for a group (categoryId) or a task (todoId); the other id is null.
    function openShare(title: string, categoryId: var, todoId: var) {
        screen.pushPage("../sharing/ShareScreen.qml", { title: title, categoryId: categoryId, todoId: todoId },
                        "closeRequested")
    }

    function openImmersive(singleDay: bool) {
        screen.pushPage("../immersive/ImmersiveScreen.qml", { singleDay: singleDay }, "leaveRequested")
    }

    function openRecentlyDeleted() {
        recentlyDeleted.get().open()
    }

    function openGroupSheet(group: var) {
        fillGroupSheet(group)
        groupSheet.get().open()
    }

    // The sheet shows what the store holds now: a poll that brings a new share count or owner
    // name while it is open updates it in place.
    function fillGroupSheet(group: var) {
        const texts = listController.groupSheetTexts(group)
        const sheet = groupSheet.get() as GroupSheet
        sheet.groupId = group.id
        sheet.name = group.name
        sheet.dotColor = group.colorValue
        sheet.mine = group.isMine
        sheet.canEdit = group.canEdit
        sheet.sharingLine = texts.sharingLine
        sheet.accessTitle = texts.accessTitle
        sheet.accessHint = texts.accessHint
    }

    Connections {
        target: listController
        enabled: groupSheet.opened
        function onGroupsChanged() {
            const groups = listController.groups
            const shownId = (groupSheet.popup as GroupSheet).groupId
            for (let i = 0; i < groups.length; ++i) {
                if (groups[i].id === shownId) {
                    screen.fillGroupSheet(groups[i])
                    return
                }
            }
        }
    }

    function openNewGroup() {
        const dialog = newGroup.get() as NewGroupDialog
        dialog.prepare(listController.groups)
        dialog.open()
    }

    StackView {
        id: pages
        objectName: "listPages"
        anchors.fill: parent
        focus: true
        initialItem: layouts
    }

    Component {
        id: layouts
        Loader {
            focus: true
            // Nothing until the screen has its size: before it, every screen would count as
            // narrow, and the compact layout would be built only to be replaced at once. The width
            // is read here rather than through `wide`, which may learn of it a moment later.
            sourceComponent: screen.width <= 0 ? null
                                               : listController.isWide(screen.width) ? wideLayout : compactLayout
        }
    }

    Component {
        id: compactLayout
        TodoListCompact {
            controller: listController
            onOpenTask: id => screen.openTask(id)
            onNewTaskRequested: TaskScreens.showTodoEditor()
            onImmersiveRequested: singleDay => screen.openImmersive(singleDay)
            onSettingsRequested: screen.openSettings()
            onGroupSheetRequested: group => screen.openGroupSheet(group)
            onNewGroupRequested: screen.openNewGroup()
        }
    }

    Component {
        id: wideLayout
        TodoListWide {
            controller: listController
            detailKeysEnabled: screen.openSheets === 0 && pages.depth === 1 && screen.noDialogOpen
                               && !screen.finderOpen && !screen.typing
            onNewTaskRequested: TaskScreens.showTodoEditor()
            onImmersiveRequested: singleDay => screen.openImmersive(singleDay)
            onSettingsRequested: screen.openSettings()
            onGroupSheetRequested: group => screen.openGroupSheet(group)
            onNewGroupRequested: screen.openNewGroup()
        }
    }

    Component {
        id: placeholder
        PlaceholderPage {
            onCloseRequested: pages.pop()
        }
    }

    // The dialogs and sheets of this screen, each built when first opened.
    LazyPopup {
        id: groupSheet
        owner: screen
        component: Component {
            GroupSheet {
                id: sheet
                onShareRequested: screen.openShare(sheet.name, sheet.groupId, null)
                onEditRequested: {
                    const group = screen.groupById(sheet.groupId)
                    if (group) {
                        const dialog = newGroup.get() as NewGroupDialog
                        dialog.prepareEdit(group, listController.groups)
                        dialog.open()
                    }
                }
                onDeleteRequested: {
                    const group = screen.groupById(sheet.groupId)
                    if (!group)
                        return
                    const question = listController.deleteGroupQuestion(group)
                    const dialog = confirmDelete.get() as ConfirmDialog
                    dialog.ask(question.title, question.message, "Delete",
                               () => listController.deleteGroup(group.id, group.name))
                }
            }
        }
    }

    LazyPopup {
        id: newGroup
        owner: screen
        component: Component {
            NewGroupDialog {
                onAddRequested: (name, color, parentId) => listController.addGroup(name, color, parentId)
                onSaveRequested: (groupId, name, color, parentId) => listController.editGroup(groupId, name, color,
                                                                                              parentId)
            }
        }
    }

    LazyPopup {
        id: confirmDelete
        owner: screen
        component: Component {
            ConfirmDialog {
                objectName: "deleteGroupDialog"
            }
        }
    }

    LazyPopup {
        id: confirmSignOut
        owner: screen
        component: Component {
            ConfirmDialog {
                objectName: "signOutDialog"
            }
        }
    }

    LazyPopup {
        id: recentlyDeleted
        owner: screen
        component: Component {
            RecentlyDeletedSheet {}
        }
    }

    // Every change the store records can be taken back from the toast that follows it. The share
    // screen reports its own changes.
    Connections {
        target: TodoProvider.history
        enabled: pages.currentItem.objectName !== "shareScreen"
        function onRecorded(text) {
            toast.showWithAction(text, "Undo", () => TodoProvider.history.undo())
        }
        function onReported(sentence) {
            toast.show(sentence)
        }
    }

    Toast {
        id: toast
    }

    // The finders lie over the list without counting as sheets: what they offer is what the list
    // in front can do. While one is open the window's keys rest.
    readonly property bool finderOpen: palette.visible || searchSheet.visible || shortcutSheet.visible

    LazyPopup {
        id: palette
        owner: screen
        component: Component {
            CommandPalette {
                // After the palette has closed, so the command sees the list in front again.
                onChosen: (kind, id) => Qt.callLater(screen.runChoice, kind, id)
            }
        }
    }

    LazyPopup {
        id: searchSheet
        owner: screen
        component: Component {
            SearchSheet {
                onOpenRequested: todoId => Qt.callLater(screen.revealAndOpen, todoId)
            }
        }
    }

    LazyPopup {
        id: shortcutSheet
        owner: screen
        component: Component {
            ShortcutSheet {}
        }
    }
    // qmllint enable unqualified

    // What the command list's rules need to know about the window.
    Binding {
        target: CommandList
        property: "context"
        value: ({
            listOnTop: screen.openSheets === 0 && pages.depth === 1 && screen.noDialogOpen,
            canAdd: listController.canAdd,
            groupChosen: screen.activeGroup() !== null,
            groupShareable: screen.activeGroup() !== null && screen.activeGroup().isMine,
            canUndo: TodoProvider.history.canUndo,
            canRedo: TodoProvider.history.canRedo,
            noSheet: screen.openSheets === 0 && screen.noDialogOpen,
            typing: screen.typing
        })
    }

    // A key typed into a field is a letter, not a command.
    readonly property bool typing: screen.Window.activeFocusItem instanceof TextInput
                                   || screen.Window.activeFocusItem instanceof TextEdit

    // Every key of the window, bound from the command list.
    Repeater {
        model: CommandList.windowKeys
        delegate: Item {
            id: binding
            required property var modelData

            Shortcut {
                sequences: binding.modelData.keys
                enabled: CommandList.revision >= 0 && CommandList.isEnabled(binding.modelData.id)
                         && !screen.finderOpen && !(screen.typing && binding.modelData.keys[0].length === 1)
                onActivated: CommandList.trigger(binding.modelData.id)
            }
        }
    }

    // Ctrl+1..9: the accounts signed in on this computer, in the order they were added.
    Repeater {
        model: 9
        delegate: Item {
            id: accountKey
            required property int index

            Shortcut {
                sequence: "Ctrl+" + (accountKey.index + 1)
                enabled: accountKey.index < AccountSwitcher.count && !screen.finderOpen // qmllint disable unqualified
                onActivated: AccountSwitcher.switchToPosition(accountKey.index)
            }
        }
    }

    Connections {
        target: CommandList
        function onTriggered(action) {
            screen.runCommand(action)
        }
    }

    function groupById(groupId: int): var {
        const groups = listController.groups
        for (let i = 0; i < groups.length; ++i) {
            if (groups[i].id === groupId)
                return groups[i]
        }
        return null
    }

    function activeGroup() {
        const groupId = listController.activeGroupId
        return typeof groupId === "number" ? screen.groupById(groupId) : null
    }

    // A task chosen in the palette or in search: the filter and the group widen when they would
    // hide it, as for a clicked reminder.
    function revealAndOpen(todoId: int) {
        if (!listController.knowsTask(todoId))
            return
        const todo = listController.revealTask(todoId)
        if (screen.wide)
            listController.selectTask(todoId)
        else
            TaskScreens.showTaskDetail(todo)
    }

    function runChoice(kind: string, id: var) {
        if (kind === "command")
            CommandList.trigger(id)
        else if (kind === "group")
            listController.chooseGroup(id)
        else if (kind === "task")
            screen.revealAndOpen(id)
    }

    function runCommand(action: int) {
        switch (action) {
        case CommandList.ViewAutomatic:
            listController.chooseView(Choices.Auto)
            break
        case CommandList.ViewList:
            listController.chooseView(Choices.List)
            break
        case CommandList.ViewWeek:
            listController.chooseView(Choices.Week)
            break
        case CommandList.ViewDay:
            listController.chooseView(Choices.Day)
            break
        case CommandList.ShowAll:
            listController.showAllTasks()
            break
        case CommandList.ShowToday:
            listController.chooseFilter(TodoFilters.Today)
            break
        case CommandList.ShowActive:
            listController.chooseFilter(TodoFilters.Active)
            break
        case CommandList.ShowCompleted:
            listController.chooseFilter(TodoFilters.Completed)
            break
        case CommandList.NewTask:
            TaskScreens.showTodoEditor()
            break
        case CommandList.QuickAdd: {
            const layout = pages.get(0)
            if (layout && layout.item)
                layout.item.focusQuickAdd()
            break
        }
        case CommandList.Search:
            searchSheet.get().open()
            break
        case CommandList.Refresh:
            listController.refresh()
            break
        case CommandList.Immersive:
            screen.openImmersive(false)
            break
        case CommandList.NewGroup:
            screen.openNewGroup()
            break
        case CommandList.Undo:
            TodoProvider.history.undo()
            break
        case CommandList.Redo:
            TodoProvider.history.redo()
            break
        case CommandList.RecentlyDeleted:
            screen.openRecentlyDeleted()
            break
        case CommandList.GroupOptions: {
            const group = screen.activeGroup()
            if (group)
                screen.openGroupSheet(group)
            break
        }
        case CommandList.ShareGroup: {
            const group = screen.activeGroup()
            if (group)
                screen.openShare(group.name, group.id, null)
            break
        }
        case CommandList.Palette:
            palette.get().open()
            break
        case CommandList.Shortcuts:
            shortcutSheet.get().open()
            break
        case CommandList.Settings:
            screen.openSettings()
            break
        case CommandList.ToggleDark:
            SettingsProvider.appTheme = Theme.dark ? Choices.Light : Choices.Dark
            break
        case CommandList.FullScreen: {
            const window = screen.Window.window
            if (window)
                window.visibility = window.visibility === Window.FullScreen ? Window.Windowed : Window.FullScreen
            break
        }
        case CommandList.Logout:
            screen.signOut()
            break
        }
    }
}
