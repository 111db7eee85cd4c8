// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sharing/: who sees a group or a task, the public link and the invitations sent.

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// Who else sees a group or a task: the public read-only link and the people with access. Pushed
// as a page; Escape or Alt+Left goes back. Every change goes through the controller, which fetches
// the state again afterwards, so the page always shows the service's view.
Page {
    id: page

    // The group's name or the task's title; exactly one of the two ids is set.
    property var categoryId: null
    property var todoId: null
    signal closeRequested

    objectName: "shareScreen"
    focus: true
    // Keys not taken by the control that has the keyboard come up to the page, so Escape and
    // Alt+Left go back from anywhere on it but an open menu or dialog.
    Keys.onEscapePressed: page.closeRequested()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left && event.modifiers === Qt.AltModifier) {
            event.accepted = true
            page.closeRequested()
        }
    }
    Accessible.role: Accessible.Pane
    Accessible.name: "Share " + title

    background: Rectangle {
        color: Theme.palette.background
    }

    ShareController {
        id: controller
        objectName: "shareController"
        title: page.title
        categoryId: page.categoryId
        todoId: page.todoId
        onToastRequested: message => toast.show(message)
        onUndoableToastRequested: message => toast.showWithAction(message, "Undo", () => TodoProvider.history.undo())
        onInviteFinished: succeeded => {
            if (body.item && body.item.inviteRow)
                body.item.inviteRow.finish(succeeded)
        }
    }

    function confirmRevoke(person: var) {
        const question = controller.revokeQuestion(person.id)
        confirm.ask(question.title, question.message, question.action, () => controller.revoke(person.id))
    }

    function confirmRotate() {
        const question = controller.rotateQuestion()
        confirm.ask(question.title, question.message, question.action, () => controller.rotate())
    }

    header: ToolBar {
        leftPadding: 8
        rightPadding: 16
        topPadding: 10
        bottomPadding: 10
        background: Rectangle {
            color: Theme.palette.surface
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.palette.border
            }
        }

        RowLayout {
            anchors.fill: parent
            spacing: 8

            ToolButton {
                id: backButton
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "shareBack"
                focusPolicy: Qt.StrongFocus
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: "Back"
                Accessible.name: "Back"
                Keys.onReturnPressed: clicked()
                onClicked: page.closeRequested()
                contentItem: IconGlyph {
                    text: "\ue5c4" // arrow_back
                    size: 22
                    color: Theme.palette.text
                }
                background: Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: backButton.hovered ? Theme.palette.border : "transparent"
                    border.width: backButton.visualFocus ? 2 : 0
                    border.color: Theme.palette.accent
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    textFormat: Text.PlainText
                    objectName: "shareHeading"
                    text: "Share"
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Font.ExtraBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "shareTitle"
                    Layout.fillWidth: true
                    text: page.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }

    // The cards stay alive while a fetch runs or fails, hidden behind the spinner or the error,
    // so the invite row keeps its access choice and what was typed, and the scroll position holds.
    Loader {
        id: body
        objectName: "shareBody"
        anchors.fill: parent
        focus: controller.body === "content"
        active: controller.hasInfo
        visible: controller.body === "content"
        sourceComponent: contentBody
    }

    Loader {
        anchors.fill: parent
        active: controller.body !== "content"
        focus: controller.body === "error"
        sourceComponent: controller.body === "error" ? errorBody : loadingBody
    }

    // Qt 6.4's Loader builds a component in a context of its own, which a bound component refuses,
    // so what follows reaches this file's ids by the dynamic scope, which qmllint cannot follow.
    // qmllint disable unqualified
    Component {
        id: loadingBody
        Item {
            BusyIndicator {
                objectName: "shareLoading"
                anchors.centerIn: parent
                running: true
                Accessible.name: "Loading"
            }
        }
    }

    Component {
        id: errorBody
        ShareErrorState {
            objectName: "shareError"
            focus: true
            message: controller.error
            onRetryRequested: controller.load()
        }
    }

    Component {
        id: contentBody

        Flickable {
            id: flick
            property alias inviteRow: inviteRow

            objectName: "shareContent"
            contentHeight: cards.implicitHeight + 48
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            focus: true
            onVerticalOvershootChanged: {
                if (verticalOvershoot < -72 && !controller.loading)
                    controller.load()
            }
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: cards
                width: Math.min(680, flick.width - 32)
                x: (flick.width - width) / 2
                y: 24
                spacing: 16

                ShareCard {
                    objectName: "shareLinkCard"
                    Layout.fillWidth: true
                    title: "Anyone with the link"
                    subtitle: "Read-only, no account needed."
                    titleAction: [
                        PrimaryButton {
                            objectName: "shareLinkCreate"
                            visible: !controller.hasLink
                            text: "Create"
                            enabled: !controller.busy
                            topPadding: 9
                            bottomPadding: 9
                            focusPolicy: Qt.StrongFocus
                            Accessible.name: "Create public link"
                            onClicked: controller.publish()
                        },
                        Button {
                            id: turnOff
                            Accessible.onPressAction: if (enabled) clicked()
                            objectName: "shareLinkTurnOff"
                            visible: controller.hasLink
                            text: "Turn off"
                            flat: true
                            enabled: !controller.busy
                            focusPolicy: Qt.StrongFocus
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            Accessible.name: "Turn off public link"
                            Keys.onReturnPressed: clicked()
                            onClicked: controller.unpublish()
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: turnOff.text
                                font: turnOff.font
                                color: Theme.palette.text
                                opacity: turnOff.enabled ? 1 : 0.5
                            }
                            background: Rectangle {
                                radius: 10
                                color: turnOff.hovered ? Theme.palette.border : "transparent"
                                border.width: turnOff.visualFocus ? 2 : 1
                                border.color: turnOff.visualFocus ? Theme.palette.accent : Theme.palette.border
                            }
                        }
                    ]

                    Text {
                        textFormat: Text.PlainText
                        objectName: "shareNoLink"
                        Layout.fillWidth: true
                        visible: !controller.hasLink
                        text: "No public link yet. Create one to share without inviting people."
                        wrapMode: Text.Wrap
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }

                    ShareUrlBox {
                        objectName: "shareUrlBox"
                        Layout.fillWidth: true
                        visible: controller.hasLink
                        url: controller.linkUrl
                        onCopyRequested: controller.copy(controller.linkUrl, "Link")
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        visible: controller.hasLink
                        spacing: 8

                        IconGlyph {
                            text: "\ue8f4" // visibility
                            size: 16
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "shareViewCount"
                            Layout.fillWidth: true
                            text: controller.viewLine
                            elide: Text.ElideRight
                            color: Theme.palette.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }

                    Switch {
                        id: showFinished
                        objectName: "shareShowFinished"
                        Layout.fillWidth: true
                        visible: controller.hasLink && controller.isList
                        text: "Show finished tasks"
                        checked: controller.showCompleted
                        enabled: !controller.busy
                        focusPolicy: Qt.StrongFocus
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        Accessible.name: text
                        // A screen reader's Toggle (or Press) flips the switch and runs what a click runs.
                        Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
                        Accessible.onPressAction: if (enabled) { toggle(); toggled() }
                        onToggled: {
                            const wanted = checked
                            // The switch follows the service: it shows the new value once fetched.
                            checked = Qt.binding(() => controller.showCompleted)
                            controller.setShowCompleted(wanted)
                        }
                        indicator: Rectangle {
                            x: showFinished.leftPadding
                            y: (showFinished.height - height) / 2
                            implicitWidth: 44
                            implicitHeight: 24
                            radius: 12
                            color: showFinished.checked ? "#14b8a6" : Theme.palette.border
                            opacity: showFinished.enabled ? 1 : 0.5
                            border.width: showFinished.visualFocus ? 2 : 0
                            border.color: Theme.palette.text

                            Rectangle {
                                x: showFinished.checked ? parent.width - width - 3 : 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                radius: 9
                                color: "white"
                                Behavior on x {
                                    NumberAnimation {
                                        duration: 120
                                    }
                                }
                            }
                        }
                        contentItem: Text {
                            textFormat: Text.PlainText
                            leftPadding: showFinished.indicator.width + showFinished.spacing
                            text: showFinished.text
                            font: showFinished.font
                            color: Theme.palette.text
                            verticalAlignment: Text.AlignVCenter
                        }
                    }

                    Button {
                        id: resetLink
                        Accessible.onPressAction: if (enabled) clicked()
                        objectName: "shareLinkReset"
                        visible: controller.hasLink
                        text: "Reset link"
                        flat: true
                        enabled: !controller.busy
                        focusPolicy: Qt.StrongFocus
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        Accessible.name: text
                        Keys.onReturnPressed: clicked()
                        onClicked: page.confirmRotate()
                        contentItem: RowLayout {
                            spacing: 6
                            opacity: resetLink.enabled ? 1 : 0.5
                            IconGlyph {
                                text: "\ue5d5" // refresh
                                size: 18
                                color: Theme.palette.text
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: resetLink.text
                                font: resetLink.font
                                color: Theme.palette.text
                            }
                        }
                        background: Rectangle {
                            radius: 10
                            color: resetLink.hovered ? Theme.palette.border : "transparent"
                            border.width: resetLink.visualFocus ? 2 : 0
                            border.color: Theme.palette.accent
                        }
                    }
                }

                ShareCard {
                    objectName: "sharePeopleCard"
                    Layout.fillWidth: true
                    title: "People with access"
                    subtitle: "They sign in to their own brenu account to see it."

                    ShareInviteRow {
                        id: inviteRow
                        Layout.fillWidth: true
                        busy: controller.busy
                        onInviteRequested: (typed, access) => controller.invite(typed, access)
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "shareNobody"
                        visible: controller.people.count === 0
                        text: "Nobody else yet."
                        color: Theme.palette.muted
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }

                    Repeater {
                        model: controller.people
                        delegate: SharePersonRow {
                            required property var modelData
                            objectName: "sharePerson_" + modelData.email
                            Layout.fillWidth: true
                            person: modelData
                            busy: controller.busy
                            onAccessChosen: access => controller.setAccess(modelData.id, access)
                            onRemoveRequested: page.confirmRevoke(modelData)
                            onCopyInviteRequested: controller.copy(modelData.inviteUrl, "Invite link")
                        }
                    }
                }
            }
        }
    }

    ConfirmDialog {
        id: confirm
    }

    // What became of an undo or redo while this screen is in front.
    Connections {
        target: TodoProvider.history
        function onReported(sentence) {
            toast.show(sentence)
        }
    }

    Toast {
        id: toast
    }


    Shortcut {
        sequences: CommandList.keysOf("refresh")
        enabled: page.visible && page.StackView.status === StackView.Active
        onActivated: controller.load()
    }
}
