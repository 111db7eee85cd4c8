// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// "New group": a name, a colour and an optional parent. The choices live only while the dialog
// is open; the groups offered as parents are those known when it opened. The same dialog edits
// an own group ("Edit group"), offering as parents the other own top-level groups.
Dialog {
    id: dialog

    // Category values of the store, taken when the dialog opens.
    property var groups: []
    property var parentLabels: []
    property string chosenColor: Theme.groupColors[0]
    // The group being edited; -1 while adding a new one.
    property int editingId: -1
    signal addRequested(string name, string color, var parentId)
    signal saveRequested(int groupId, string name, string color, var parentId)

    function offer(parents: var) {
        groups = parents
        const labels = ["No parent (top level)"]
        for (let i = 0; i < parents.length; ++i)
            labels.push(parents[i].pathLabel)
        parentLabels = labels
    }

    function prepare(currentGroups: var) {
        editingId = -1
        offer(currentGroups)
        nameField.text = ""
        chosenColor = Theme.groupColors[0]
        parentBox.currentIndex = 0
    }

    function prepareEdit(group: var, currentGroups: var) {
        editingId = group.id
        const parents = []
        for (let i = 0; i < currentGroups.length; ++i) {
            const candidate = currentGroups[i]
            if (candidate.isMine && candidate.parent === null && candidate.id !== group.id)
                parents.push(candidate)
        }
        offer(parents)
        nameField.text = group.name
        chosenColor = group.color
        let chosen = 0
        for (let j = 0; j < parents.length; ++j) {
            if (parents[j].id === group.parent)
                chosen = j + 1
        }
        parentBox.currentIndex = chosen
    }

    objectName: "newGroupDialog"
    title: editingId >= 0 ? "Edit group" : "New group"
    modal: true
    width: Math.min(420, parent ? parent.width - 32 : 420)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 20
    onOpened: nameField.forceActiveFocus()

    background: Rectangle {
        color: Theme.palette.surface
        radius: 16
    }

    header: Text {
        textFormat: Text.PlainText
        padding: 20
        bottomPadding: 0
        text: dialog.title
        color: Theme.palette.text
        font.family: Theme.fontFamily
        font.pixelSize: 19
        font.bold: true
    }

    ColumnLayout {
        spacing: 14

        AppTextField {
            id: nameField
            objectName: "newGroupName"
            Layout.fillWidth: true
            placeholderText: "e.g. Shopping"
            onAccepted: dialog.accept()
        }

        Row {
            objectName: "newGroupColors"
            spacing: 10

            Repeater {
                model: Theme.groupColors
                delegate: Rectangle {
                    id: swatch
                    required property string modelData
                    objectName: "swatch_" + modelData
                    width: 30
                    height: 30
                    radius: 15
                    color: "transparent"
                    border.width: dialog.chosenColor === modelData ? 2 : 0
                    border.color: Theme.palette.text

                    Rectangle {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        radius: 11
                        color: swatch.modelData
                    }

                    TapHandler {
                        onTapped: dialog.chosenColor = swatch.modelData
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: dialog.groups.length > 0
            spacing: 0

            FieldLabel {
                text: "Parent group (optional)"
            }

            ComboBox {
                id: parentBox
                objectName: "newGroupParent"
                Layout.fillWidth: true
                model: dialog.parentLabels
                delegate: ItemDelegate {
                    id: choice
                    required property int index
                    required property string modelData
                    width: ListView.view ? ListView.view.width : implicitWidth
                    highlighted: parentBox.highlightedIndex === index
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: choice.modelData
                        elide: Text.ElideRight
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                    }
                }
                contentItem: Text {
                    textFormat: Text.PlainText
                    leftPadding: 12
                    rightPadding: parentBox.indicator.width
                    verticalAlignment: Text.AlignVCenter
                    text: parentBox.displayText
                    elide: Text.ElideRight
                    color: Theme.palette.text
                    font.family: Theme.fontFamily
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 8

        Item {
            Layout.fillWidth: true
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            objectName: "newGroupCancel"
            Layout.bottomMargin: 16
            text: "Cancel"
            flat: true
            onClicked: dialog.reject()
        }

        Button {
            Accessible.onPressAction: if (enabled) clicked()
            Accessible.name: text
            objectName: "newGroupAdd"
            Layout.bottomMargin: 16
            Layout.rightMargin: 16
            text: dialog.editingId >= 0 ? "Save" : "Add"
            onClicked: dialog.accept()
        }
    }

    onAccepted: {
        const parentIndex = parentBox.currentIndex - 1
        const parentId = parentIndex >= 0 && parentIndex < groups.length ? groups[parentIndex].id : null
        if (editingId >= 0)
            saveRequested(editingId, nameField.text, chosenColor, parentId)
        else
            addRequested(nameField.text, chosenColor, parentId)
    }
}
