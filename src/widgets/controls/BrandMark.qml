// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Shapes
import Brenu

// The word mark: our square mark, the word "brenu" and the service's domain suffix.
Row {
    id: brand

    property real size: 26

    spacing: 0.4 * size

    // A rounded teal square with a tick, drawn here so it stays sharp at every size.
    Rectangle {
        id: mark
        anchors.verticalCenter: parent.verticalCenter
        width: 1.5 * brand.size
        height: width
        radius: width * 0.28
        gradient: Gradient {
            GradientStop { position: 0; color: "#14b8a6" }
            GradientStop { position: 1; color: "#0f766e" }
        }

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: "white"
                strokeWidth: Math.max(2, mark.width * 0.11)
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: mark.width * 0.28; startY: mark.height * 0.53
                PathLine { x: mark.width * 0.44; y: mark.height * 0.69 }
                PathLine { x: mark.width * 0.74; y: mark.height * 0.34 }
            }
        }
    }

    Row {
        anchors.verticalCenter: parent.verticalCenter

        Text {
            id: word
            textFormat: Text.PlainText
            text: "brenu"
            color: Theme.palette.text
            font.family: Theme.fontFamily
            font.pixelSize: brand.size
            font.weight: Font.ExtraBold
            font.letterSpacing: -0.5
        }

        Text {
            textFormat: Text.PlainText
            anchors.baseline: word.baseline
            text: Theme.domainSuffix
            color: Theme.palette.faint
            font.family: Theme.fontFamily
            font.pixelSize: 0.6 * brand.size
            font.weight: Font.DemiBold
        }
    }
}
