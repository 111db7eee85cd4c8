// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The people card's first row: an address, view or edit, and "Invite". Return in the field
// invites too. The chosen access stays for the next invitation.
ColumnLayout {
    id: row

    property bool busy: false
    property string access: "read"
    // The typed text, unchecked, and the chosen access.
    signal inviteRequested(string typed, string access)

    function submit() {
        row.inviteRequested(field.text, row.access)
    }

    // An invitation was answered: the field empties when it went through, and takes the keyboard
    // again for the next address (the cards were hidden while the screen fetched).
    function finish(succeeded: bool) {
        if (succeeded)
            field.clear()
        field.forceActiveFocus()
    }

    spacing: 10

    AppTextField {
        id: field
        objectName: "shareInviteField"
        Layout.fillWidth: true
        placeholderText: "name@example.com"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        Accessible.name: "Email address to invite"
        onAccepted: row.submit()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10

        Rectangle {
            implicitWidth: segments.implicitWidth
            implicitHeight: segments.implicitHeight
            radius: 12
            color: "transparent"
            border.color: Theme.palette.border

            Row {
                id: segments
                objectName: "shareInviteAccess"
                spacing: 2
                padding: 3
                Accessible.role: Accessible.Grouping
                Accessible.name: "Access for the invited person"

                Repeater {
                    model: [{
                            "label": "Can view",
                            "value": "read"
                        }, {
                            "label": "Can edit",
                            "value": "write"
                        }]
                    delegate: AbstractButton {
                        id: segment
                        required property var modelData
                        required property int index
                        readonly property bool chosen: row.access === modelData.value
                        objectName: "shareInviteAccess_" + modelData.value
                        text: modelData.label
                        focusPolicy: Qt.StrongFocus
                        leftPadding: 14
                        rightPadding: 14
                        topPadding: 9
                        bottomPadding: 9
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: chosen ? Font.DemiBold : Font.Normal
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: text
                        Accessible.checked: chosen
                        onClicked: row.access = modelData.value
                        Keys.onSpacePressed: row.access = modelData.value
                        contentItem: Text {
                            textFormat: Text.PlainText
                            text: segment.text
                            font: segment.font
                            color: segment.chosen ? Theme.palette.text : Theme.palette.muted
                            horizontalAlignment: Text.AlignHCenter
                        }
                        background: Rectangle {
                            radius: 9
                            color: segment.chosen ? Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.16) : "transparent"
                            border.width: segment.visualFocus ? 2 : 0
                            border.color: Theme.palette.accent
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
        }

        PrimaryButton {
            objectName: "shareInviteButton"
            text: "Invite"
            enabled: !row.busy
            topPadding: 10
            bottomPadding: 10
            focusPolicy: Qt.StrongFocus
            Accessible.name: "Invite"
            onClicked: row.submit()
        }
    }
}
