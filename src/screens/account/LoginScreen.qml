// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// Sign-in: account name and password, checked on submit; the service's refusal shows in the banner.
Rectangle {
    id: screen
    objectName: "loginScreen"
    color: Theme.palette.background

    // The gate opens the sign-up screen above itself.
    signal createAccountRequested()

    LoginController {
        id: form
        auth: AuthProvider
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(420, parent.width - 48)
            anchors.centerIn: parent
            spacing: 0

            BrandMark {
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 28
                size: 26
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                objectName: "signInHeading"
                // "Welcome back" only to someone who has signed in on this computer before.
                text: AuthProvider.signedInHereBefore ? "Welcome back" : "Sign in to brenu"
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Font.ExtraBold
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.topMargin: 4
                Layout.bottomMargin: 24
                text: "Log in to sync your todos"
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }

            ErrorBanner {
                objectName: "loginErrorBanner"
                Layout.fillWidth: true
                visible: form.error.length > 0
                message: form.error
            }

            ServerField {
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                form: form
                prefix: "login"
                next: accountField
            }

            FieldLabel {
                text: "Email or username"
            }

            AppTextField {
                id: accountField
                objectName: "loginAccountField"
                Layout.fillWidth: true
                focus: true
                placeholderText: "you@example.com or username"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
                onTextChanged: form.account = text
                onAccepted: passwordField.forceActiveFocus()
            }

            FieldError {
                objectName: "loginAccountError"
                Layout.fillWidth: true
                text: form.accountError
            }

            FieldLabel {
                Layout.topMargin: 16
                text: "Password"
            }

            PasswordField {
                id: passwordField
                objectName: "loginPasswordField"
                Layout.fillWidth: true
                placeholderText: "Your password"
                onTextChanged: form.password = text
                onAccepted: form.submit()
            }

            FieldError {
                objectName: "loginPasswordError"
                Layout.fillWidth: true
                text: form.passwordError
            }

            PrimaryButton {
                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: "Log in"
                busy: form.busy
                onClicked: form.submit()
            }

            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20

                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "New here? "
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }

                LinkButton {
                    objectName: "createAccountLink"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Create an account"
                    onClicked: screen.createAccountRequested()
                }
            }

            LinkButton {
                objectName: "cancelAddAccount"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 12
                visible: AccountSwitcher.adding
                text: "Cancel and go back"
                onClicked: AccountSwitcher.cancelAdding()
            }
        }
    }
}
