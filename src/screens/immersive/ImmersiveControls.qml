// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The floating bar of the immersive timeline. It fades out when the screen says so and then takes
// no taps, so a tap on its empty place only wakes the screen.
Rectangle {
    id: bar

    required property ImmersiveController controller
    property real maxWidth: 560
    signal undatedRequested
    signal leaveRequested

    readonly property real rowWidth: {
        let total = 0
        let shown = 0
        for (let i = 0; i < pills.children.length; ++i) {
            const pill = pills.children[i]
            if (pill.visible) {
                total += pill.implicitWidth
                shown += 1
            }
        }
        return total + Math.max(0, shown - 1) * pills.spacing
    }

    objectName: "immersiveControls"
    width: pills.width + 16
    height: pills.height + 12
    radius: Math.min(height / 2, 25)
    color: "#eb0f1222"
    opacity: controller.controlsShown ? 1 : 0
    enabled: controller.controlsShown
    visible: opacity > 0
    Accessible.role: Accessible.ToolBar
    Accessible.name: "Timeline controls"

    Behavior on opacity {
        NumberAnimation {
            duration: 180
        }
    }

    // The bar takes the presses that land on it: the pills' taps would otherwise also reach a
    // block lying under the bar and open it.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onClicked: bar.controller.wake()
    }

    Flow {
        id: pills
        x: 8
        y: 6
        width: Math.min(bar.rowWidth, bar.maxWidth - 16)
        spacing: 4

        ImmersivePill {
            objectName: "pillBack"
            glyph: "\ue5cb" // chevron_left
            label: bar.controller.singleDay ? "Previous day" : "Previous week"
            onTapped: bar.controller.step(-1)
        }
        ImmersivePill {
            objectName: "pillForward"
            glyph: "\ue5cc" // chevron_right
            label: bar.controller.singleDay ? "Next day" : "Next week"
            onTapped: bar.controller.step(1)
        }
        ImmersivePill {
            objectName: "pillDay"
            text: "Day"
            selected: bar.controller.singleDay
            onTapped: bar.controller.setSpan(true)
        }
        ImmersivePill {
            objectName: "pillWeek"
            text: "Week"
            selected: !bar.controller.singleDay
            onTapped: bar.controller.setSpan(false)
        }
        ImmersivePill {
            objectName: "pillShorter"
            glyph: "\ue15b" // remove
            label: "Shorter hours"
            onTapped: {
                bar.controller.zoomBy(0.7142857142857143)
                bar.controller.wake()
            }
        }
        ImmersivePill {
            objectName: "pillTaller"
            glyph: "\ue145" // add
            label: "Taller hours"
            onTapped: {
                bar.controller.zoomBy(1.4)
                bar.controller.wake()
            }
        }
        ImmersivePill {
            objectName: "pillNow"
            text: "Now"
            selected: bar.controller.follow
            onTapped: bar.controller.followNow()
        }
        ImmersivePill {
            objectName: "pillUndated"
            visible: bar.controller.undatedCount > 0
            text: "Undated " + bar.controller.undatedCount
            onTapped: bar.undatedRequested()
        }
        ImmersivePill {
            objectName: "pillLeave"
            text: "Leave"
            leave: true
            onTapped: bar.leaveRequested()
        }
    }
}
