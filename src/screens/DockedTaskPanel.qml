import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The column on the right of the wide layout that shows the selected task. It names the task until
// the full task detail takes its place.
Rectangle {
    id: panel

    property var todo
    signal closeRequested

    color: Theme.palette.surface

    Rectangle {
        width: 1
        height: parent.height
        color: Theme.palette.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true

            Text {
                objectName: "detailTitle"
                Layout.fillWidth: true
                text: panel.todo ? panel.todo.title : ""
                wrapMode: Text.Wrap
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }

            ToolButton {
                objectName: "detailClose"
                ToolTip.visible: hovered
                ToolTip.text: "Close"
                contentItem: IconGlyph {
                    text: "\ue5cd" // close
                    color: Theme.palette.text
                }
                onClicked: panel.closeRequested()
            }
        }

        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: panel.todo && panel.todo.notes !== "" ? panel.todo.notes : "The task detail is not built yet."
            color: Theme.palette.muted
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }

        Item {
            Layout.fillHeight: true
        }
    }
}
