// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Templates as T

// A dialog or sheet built the first time it is asked for: a start pays for none of the ones the
// user never opens. Until then `popup` is null and the popup counts as closed.
QtObject {
    id: lazy

    required property Component component
    // The item the popup opens over, unless the popup names a parent of its own.
    required property Item owner
    // Templates' type, which the styled popups and dialogs alike derive from.
    property T.Popup popup: null
    readonly property bool visible: lazy.popup !== null && lazy.popup.visible
    readonly property bool opened: lazy.popup !== null && lazy.popup.opened

    function get(): T.Popup {
        if (lazy.popup !== null)
            return lazy.popup
        const made = lazy.component.createObject(lazy.owner) as T.Popup
        // Made this way a popup has an owner but no item to open over yet.
        if (made.parent === null)
            made.parent = lazy.owner
        lazy.popup = made
        return made
    }
}
