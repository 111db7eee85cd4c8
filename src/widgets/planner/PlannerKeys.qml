// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import Brenu

// The planner's keyboard: Left and Right (or Page Up and Page Down) page, T goes back to now,
// Ctrl+plus and Ctrl+minus zoom.
QtObject {
    property WeekViewState viewState
    property WeekGrid grid

    function handle(event): bool {
        const control = (event.modifiers & Qt.ControlModifier) !== 0
        if (control && (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal)) {
            grid.zoom(1.4)
            return true
        }
        if (control && (event.key === Qt.Key_Minus || event.key === Qt.Key_Underscore)) {
            grid.zoom(0.7142857142857143)
            return true
        }
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return false
        switch (event.key) {
        case Qt.Key_Left:
        case Qt.Key_PageUp:
            viewState.step(-1)
            return true
        case Qt.Key_Right:
        case Qt.Key_PageDown:
            viewState.step(1)
            return true
        case Qt.Key_T:
            viewState.today()
            return true
        }
        return false
    }
}
