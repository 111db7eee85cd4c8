// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// account/: signing in, signing up, and the dialogs that change the account itself.

import QtQuick
import QtQuick.Controls.Basic
import Brenu

// The home screen: waiting while the session is checked, then the sign-in screen or the signed-in
// screen, swapped whenever the sign-in state changes. Screens pushed above it close themselves.
FocusScope {
    id: gate
    objectName: "authGate"

    AuthGateController {
        id: controller
    }

    Connections {
        target: gate.Window.window
        function onFrameSwapped() {
            controller.frameShown()
        }
    }

    Loader {
        id: screen
        objectName: "gateScreen"
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (AuthProvider.status) {
            case AuthProvider.Authenticated:
                return signedIn
            case AuthProvider.Unauthenticated:
                return signIn
            default:
                return waiting
            }
        }
    }

    Component {
        id: waiting
        Rectangle {
            objectName: "waitingScreen"
            color: Theme.palette.background
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    // The stack builds its pages in a context of its own (Qt 6.4), so a page reaches this file's
    // ids by the dynamic scope, which qmllint cannot follow.
    // qmllint disable unqualified
    Component {
        id: signIn
        LoginScreen {
            onCreateAccountRequested: gate.StackView.view.push(signup)
        }
    }

    Component {
        id: signup
        SignupScreen {}
    }
    // qmllint enable unqualified

    Component {
        id: signedIn
        TodoListScreen {
            focus: true
        }
    }
}
