// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// Account creation, opened above the sign-in screen. It closes itself once the account exists, so
// the signed-in screen the gate now shows beneath comes into view.
Page {
    id: screen
    objectName: "signupScreen"

    function close() {
        if (StackView.view)
            StackView.view.pop()
    }

    background: Rectangle {
        color: Theme.palette.background
    }

    Keys.onEscapePressed: close()

    SignupController {
        id: form
        auth: AuthProvider
        onSucceeded: screen.close()
    }

    header: ToolBar {
        background: Rectangle {
            color: Theme.palette.surface
        }

        ToolButton {
            Accessible.onPressAction: if (enabled) clicked()
            objectName: "signupBackButton"
            text: "\ue5c4" // arrow_back
            font.family: Theme.iconFontFamily
            font.pixelSize: 24
            palette.buttonText: Theme.palette.text
            Accessible.name: "Back"
            onClicked: screen.close()
        }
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
                text: "Create your account"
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
                text: "Free forever for personal use."
                color: Theme.palette.muted
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }

            ErrorBanner {
                objectName: "signupErrorBanner"
                Layout.fillWidth: true
                visible: form.error.length > 0
                message: form.error
            }

            ServerField {
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                form: form
                prefix: "signup"
                next: nameField
            }

            FieldLabel {
                text: "Name"
            }

            AppTextField {
                id: nameField
                objectName: "signupNameField"
                Layout.fillWidth: true
                focus: true
                placeholderText: "Ada Lovelace"
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextChanged: form.name = text
                onAccepted: usernameField.forceActiveFocus()
            }

            FieldLabel {
                Layout.topMargin: 16
                text: "Username"
            }

            AppTextField {
                id: usernameField
                objectName: "signupUsernameField"
                Layout.fillWidth: true
                placeholderText: "ada"
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhPreferLowercase
                onTextChanged: form.username = text
                onAccepted: emailField.forceActiveFocus()
            }

            FieldError {
                objectName: "signupUsernameError"
                Layout.fillWidth: true
                text: form.usernameError
            }

            FieldLabel {
                Layout.topMargin: 16
                text: "Email"
            }

            AppTextField {
                id: emailField
                objectName: "signupEmailField"
                Layout.fillWidth: true
                placeholderText: "you@example.com"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                onTextChanged: form.email = text
                onAccepted: passwordField.forceActiveFocus()
            }

            FieldError {
                objectName: "signupEmailError"
                Layout.fillWidth: true
                text: form.emailError
            }

            FieldLabel {
                Layout.topMargin: 16
                text: "Password"
            }

            PasswordField {
                id: passwordField
                objectName: "signupPasswordField"
                Layout.fillWidth: true
                placeholderText: "At least 8 characters"
                onTextChanged: form.password = text
                onAccepted: form.submit()
            }

            FieldError {
                objectName: "signupPasswordError"
                Layout.fillWidth: true
                text: form.passwordError
            }

            PrimaryButton {
                objectName: "signupButton"
                Layout.fillWidth: true
                Layout.topMargin: 24
                text: "Create account"
                busy: form.busy
                onClicked: form.submit()
            }

            LinkButton {
                objectName: "haveAccountLink"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 20
                text: "I already have an account"
                onClicked: screen.close()
            }
        }
    }
}
