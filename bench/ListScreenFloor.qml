// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The wide task list's shape built from the same Qt Quick Controls, with nothing of the app behind
// it: no stores, no fonts of its own, no data. Its start is the least any start of the real list
// can cost on this toolkit (see BM_ProcessListScreenFloor).
ApplicationWindow {
    width: 1100
    height: 720
    visible: true

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.preferredWidth: 256
            Layout.fillHeight: true
            color: "#f1f5f9"

            Column {
                anchors.fill: parent
                anchors.margins: 12
                spacing: 4

                Label {
                    text: "brenu"
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }

                Repeater {
                    model: ["All tasks", "Today", "Active", "Completed"]
                    delegate: ItemDelegate {
                        required property string modelData
                        width: 232
                        text: modelData
                    }
                }

                Repeater {
                    model: 6
                    delegate: ItemDelegate {
                        required property int index
                        width: 232
                        text: "Group " + index
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 24
            spacing: 8

            RowLayout {
                Layout.fillWidth: true

                ColumnLayout {
                    Layout.fillWidth: true
                    Label {
                        text: "All tasks"
                        font.pixelSize: 24
                        font.weight: Font.DemiBold
                    }
                    Label {
                        text: "1000 open"
                    }
                }

                Button {
                    text: "New task"
                }
            }

            RowLayout {
                Repeater {
                    model: ["All", "Today", "Active", "Completed", "Automatic", "List", "Week", "Day"]
                    delegate: Button {
                        required property string modelData
                        text: modelData
                        flat: true
                    }
                }
            }

            TextField {
                Layout.fillWidth: true
                placeholderText: "Add a task"
            }

            ListView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 10
                model: 1000

                delegate: SwipeDelegate {
                    id: row
                    required property int index
                    width: ListView.view.width
                    padding: 0
                    background: Item {}

                    contentItem: Rectangle {
                        implicitHeight: facts.implicitHeight + 28
                        radius: 14
                        border.width: 1
                        border.color: "#e2e8f0"

                        RowLayout {
                            id: facts
                            anchors.fill: parent
                            anchors.margins: 14
                            spacing: 12

                            CheckBox {
                                Layout.alignment: Qt.AlignTop
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 6

                                Text {
                                    Layout.fillWidth: true
                                    text: "Task number " + row.index
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                }

                                Flow {
                                    Layout.fillWidth: true
                                    spacing: 10

                                    Repeater {
                                        model: ["Medium", "Mon, Jan 4, 17:30", "30 min", "Group 1"]
                                        delegate: Row {
                                            required property string modelData
                                            spacing: 4
                                            Rectangle {
                                                width: 12
                                                height: 12
                                                radius: 6
                                                color: "#94a3b8"
                                            }
                                            Text {
                                                text: parent.modelData
                                                font.pixelSize: 12
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                ScrollBar.vertical: ScrollBar {}
            }

            RowLayout {
                Label {
                    text: "1000 tasks"
                }
                Label {
                    text: "3 due today"
                }
                Label {
                    text: "0 done"
                }
            }
        }
    }
}
