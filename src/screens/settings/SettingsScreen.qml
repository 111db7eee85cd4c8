// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// settings/: the settings page and its rows.

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brenu

// The settings page: the account, the app passwords of other apps, the look, the week, the
// opening view, the home-screen widget, updates and a test reminder. Every control writes at once;
// leaving the page saves nothing.
Page {
    id: page

    signal closeRequested

    objectName: "settingsScreen"
    focus: true
    background: Rectangle {
        color: Theme.palette.background
    }

    SettingsController {
        id: settings
        objectName: "settingsController"
        auth: AuthProvider
        onToastRequested: message => toast.show(message)
    }

    header: ToolBar {
        implicitHeight: 56
        background: Rectangle {
            color: Theme.palette.surface
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4

            ToolButton {
                Accessible.onPressAction: if (enabled) clicked()
                objectName: "settingsBack"
                Accessible.name: "Back"
                ToolTip.visible: hovered
                ToolTip.text: "Back"
                contentItem: IconGlyph {
                    text: "\ue5c4" // arrow_back
                    size: 22
                    color: Theme.palette.text
                }
                onClicked: page.closeRequested()
            }

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Settings"
                color: Theme.palette.text
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
        }
    }

    Flickable {
        id: scroller
        objectName: "settingsScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(640, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 16

            SettingsSection {
                objectName: "accountSection"
                title: "Account"
                visible: settings.signedIn

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14

                    Rectangle {
                        width: 48
                        height: 48
                        radius: 24
                        color: "#0d9488"

                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: settings.initials
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 17
                            font.bold: true
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            textFormat: Text.PlainText
                            objectName: "accountName"
                            Layout.fillWidth: true
                            text: settings.displayName
                            elide: Text.ElideRight
                            color: Theme.palette.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "accountEmail"
                            Layout.fillWidth: true
                            text: settings.email
                            elide: Text.ElideRight
                            color: Theme.palette.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "accountUsername"
                            Layout.fillWidth: true
                            visible: settings.usernameLine !== ""
                            text: settings.usernameLine
                            elide: Text.ElideRight
                            color: Theme.palette.faint
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }

                        // Shares waiting for the address reach the account only once it is confirmed.
                        RowLayout {
                            Layout.fillWidth: true
                            visible: !settings.emailConfirmed
                            spacing: 8

                            Text {
                                textFormat: Text.PlainText
                                objectName: "accountUnconfirmed"
                                text: "Address not confirmed"
                                color: "#d97706"
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }

                            LinkButton {
                                objectName: "sendConfirmationLink"
                                text: "Send confirmation link"
                                font.pixelSize: 13
                                enabled: !security.busy
                                Accessible.name: "Send confirmation link"
                                onClicked: security.sendConfirmationLink()
                            }
                        }
                    }
                }

                SettingsOutlinedButton {
                    objectName: "editAccount"
                    text: "Edit account"
                    glyph: "\ue3c9" // edit
                    onClicked: accountDialog.open()
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    SettingsOutlinedButton {
                        objectName: "changePassword"
                        text: "Change password"
                        glyph: "\ue897" // lock
                        onClicked: passwordDialog.open()
                    }

                    SettingsOutlinedButton {
                        objectName: "signOutEverywhere"
                        text: "Sign out everywhere"
                        glyph: "\ue9ba" // logout
                        enabled: !security.busy
                        onClicked: confirm.ask("Sign out everywhere?",
                                               "Every device signed in to your account, this one too, will have to sign in again.",
                                               "Sign out everywhere", () => security.signOutEverywhere())
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "securityError"
                    Layout.fillWidth: true
                    visible: security.error !== "" && !passwordDialog.visible
                    text: security.error
                    wrapMode: Text.Wrap
                    color: "#f43f5e"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }

                // An invitation link someone sent: it works whatever address it went to.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    AppTextField {
                        id: invitationLinkField
                        objectName: "invitationLinkField"
                        Layout.fillWidth: true
                        placeholderText: "Paste an invitation link"
                        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                        Accessible.name: "Invitation link"
                        enabled: !invitationLink.busy
                        onAccepted: invitationLink.join(text)
                    }

                    SettingsOutlinedButton {
                        objectName: "joinWithLink"
                        text: "Join with a link"
                        glyph: "\ue157" // link
                        enabled: !invitationLink.busy && invitationLinkField.text.trim() !== ""
                        onClicked: invitationLink.join(invitationLinkField.text)
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "invitationLinkError"
                    Layout.fillWidth: true
                    visible: invitationLink.error !== ""
                    text: invitationLink.error
                    wrapMode: Text.Wrap
                    color: "#f43f5e"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }

            AppPasswordsSection {
                visible: settings.signedIn
                controller: appPasswords
                onAddressCopied: toast.show("Address copied.")
                accountName: settings.usernameLine !== "" ? settings.usernameLine.slice(1) : settings.email
                onRevokeRequested: (passwordId, name) => confirm.ask(
                                       "Revoke " + name + "?",
                                       "Apps signed in with it stop syncing until they get a new app password.",
                                       "Revoke", () => appPasswords.revoke(passwordId))
            }

            SettingsSection {
                title: "Appearance"

                SettingsChoiceRow {
                    objectName: "appThemeRow"
                    box.objectName: "appThemeBox"
                    label: "App theme"
                    choices: settings.themeChoices
                    value: SettingsProvider.appTheme
                    onPicked: value => SettingsProvider.appTheme = value
                }
            }

            SettingsSection {
                objectName: "weekSection"
                title: "Week"

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Which day the week view starts on, here and on the website."
                    wrapMode: Text.Wrap
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                SettingsPickRow {
                    objectName: "weekStartMonday"
                    title: "Monday"
                    subtitle: "The week runs Monday to Sunday"
                    selected: settings.weekStartsOn === Qt.Monday
                    onClicked: settings.saveWeekStart(Qt.Monday)
                }

                SettingsPickRow {
                    objectName: "weekStartSunday"
                    title: "Sunday"
                    subtitle: "The week runs Sunday to Saturday"
                    selected: settings.weekStartsOn === Qt.Sunday
                    onClicked: settings.saveWeekStart(Qt.Sunday)
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: "Show Saturday and Sunday"
                            color: Theme.palette.text
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                        }

                        Text {
                            textFormat: Text.PlainText
                            objectName: "weekendSubtitle"
                            Layout.fillWidth: true
                            text: settings.weekendSubtitle
                            wrapMode: Text.Wrap
                            color: Theme.palette.muted
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }

                    Switch {
                        id: weekendSwitch
                        objectName: "weekendSwitch"
                        checked: settings.showWeekend
                        enabled: !settings.weekSaving
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: "Show Saturday and Sunday"
                        // A screen reader's Toggle (or Press) flips the switch and runs what a click runs.
                        Accessible.onToggleAction: if (enabled) { toggle(); toggled() }
                        Accessible.onPressAction: if (enabled) { toggle(); toggled() }

                        indicator: Rectangle {
                            implicitWidth: 44
                            implicitHeight: 24
                            x: weekendSwitch.leftPadding
                            y: (weekendSwitch.height - height) / 2
                            radius: 12
                            opacity: weekendSwitch.enabled ? 1 : 0.5
                            color: weekendSwitch.checked ? "#0d9488" : Theme.palette.border
                            border.width: weekendSwitch.visualFocus ? 2 : 0
                            border.color: Theme.palette.text

                            Rectangle {
                                x: weekendSwitch.checked ? parent.width - width - 3 : 3
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                radius: 9
                                color: "white"

                                Behavior on x {
                                    NumberAnimation {
                                        duration: 120
                                    }
                                }
                            }
                        }
                        onToggled: {
                            const wanted = checked
                            // The switch shows what the account holds until the service agrees.
                            checked = Qt.binding(() => settings.showWeekend)
                            settings.saveWeekend(wanted)
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "weekError"
                    Layout.fillWidth: true
                    visible: settings.weekError !== ""
                    text: settings.weekError
                    wrapMode: Text.Wrap
                    color: "#f43f5e"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }

            SettingsSection {
                title: "View"

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "How your tasks are shown when the app opens. You can still switch from the toolbar at any time."
                    wrapMode: Text.Wrap
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                Repeater {
                    model: settings.viewChoices
                    delegate: SettingsPickRow {
                        required property var modelData
                        objectName: "defaultView_" + modelData.label
                        title: modelData.label
                        subtitle: modelData.description
                        selected: SettingsProvider.defaultView === modelData.value
                        onClicked: SettingsProvider.defaultView = modelData.value
                    }
                }
            }

            SettingsSection {
                objectName: "widgetSection"
                title: "Home-screen widget"

                SettingsChoiceRow {
                    box.objectName: "widgetThemeBox"
                    label: "Widget theme"
                    choices: settings.themeChoices
                    value: SettingsProvider.widgetTheme
                    onPicked: value => SettingsProvider.widgetTheme = value
                }

                Text {
                    textFormat: Text.PlainText
                    text: "Background"
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Slider {
                        id: opacitySlider
                        objectName: "opacitySlider"
                        Layout.fillWidth: true
                        from: 0
                        to: 100
                        stepSize: 5
                        snapMode: Slider.SnapAlways
                        value: SettingsProvider.widgetOpacity
                        Accessible.name: "Widget background opacity"

                        background: Rectangle {
                            x: opacitySlider.leftPadding
                            y: opacitySlider.topPadding + opacitySlider.availableHeight / 2 - height / 2
                            width: opacitySlider.availableWidth
                            height: 4
                            radius: 2
                            color: Theme.palette.border

                            Rectangle {
                                width: opacitySlider.visualPosition * parent.width
                                height: parent.height
                                radius: 2
                                color: "#0d9488"
                            }
                        }

                        handle: Rectangle {
                            x: opacitySlider.leftPadding + opacitySlider.visualPosition * (opacitySlider.availableWidth - width)
                            y: opacitySlider.topPadding + opacitySlider.availableHeight / 2 - height / 2
                            implicitWidth: 20
                            implicitHeight: 20
                            radius: 10
                            color: "white"
                            border.width: opacitySlider.visualFocus ? 3 : 2
                            border.color: "#0d9488"
                        }
                        onMoved: {
                            SettingsProvider.previewWidgetOpacity(Math.round(value))
                            // A step by the keyboard is a finished choice; a drag ends on release.
                            if (!pressed)
                                SettingsProvider.commitWidgetOpacity(Math.round(value))
                        }
                        onPressedChanged: {
                            if (!pressed)
                                SettingsProvider.commitWidgetOpacity(Math.round(value))
                        }

                        ToolTip {
                            parent: opacitySlider.handle
                            visible: opacitySlider.pressed
                            text: Math.round(opacitySlider.value) + "%"
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        objectName: "opacityValue"
                        Layout.preferredWidth: 44
                        horizontalAlignment: Text.AlignRight
                        text: SettingsProvider.widgetOpacity + "%"
                        color: Theme.palette.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "opacityHint"
                    Layout.fillWidth: true
                    text: settings.opacityHint(SettingsProvider.widgetOpacity)
                    wrapMode: Text.Wrap
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }

                Text {
                    textFormat: Text.PlainText
                    text: "Sort tasks by"
                    color: Theme.palette.muted
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: 8

                    Repeater {
                        model: settings.sortChoices
                        delegate: Button {
                            id: chip
                            required property var modelData
                            readonly property bool chosen: SettingsProvider.widgetSort === modelData.value
                            objectName: "widgetSort_" + modelData.label
                            checkable: true
                            checked: chosen
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: modelData.label
                            Accessible.checked: chosen
                            leftPadding: 14
                            rightPadding: 14
                            topPadding: 6
                            bottomPadding: 6
                            onClicked: {
                                checked = Qt.binding(() => chip.chosen)
                                SettingsProvider.widgetSort = modelData.value
                            }
                            contentItem: Text {
                                textFormat: Text.PlainText
                                text: chip.modelData.label
                                color: chip.chosen ? Theme.palette.onSelection : Theme.palette.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.bold: chip.chosen
                            }
                            background: Rectangle {
                                radius: 16
                                color: chip.chosen ? Theme.palette.selection : "transparent"
                                border.width: chip.visualFocus ? 2 : 1
                                border.color: chip.chosen || chip.visualFocus ? "#14b8a6" : Theme.palette.border
                            }
                        }
                    }
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "sortExplanation"
                    Layout.fillWidth: true
                    text: settings.sortExplanation(SettingsProvider.widgetSort)
                    wrapMode: Text.Wrap
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Use the arrows in the widget header to page through your groups. Tap a task's circle to mark it done without opening the app."
                    wrapMode: Text.Wrap
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }

            SettingsSection {
                title: "Updates"

                SettingsOutlinedButton {
                    objectName: "checkForUpdates"
                    text: "Check for updates"
                    glyph: "\ue62a" // system_update
                    onClicked: settings.checkForUpdates()
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "New builds published on brenu.app are offered here and when the app starts."
                    wrapMode: Text.Wrap
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }

            SettingsSection {
                title: "Reminders"

                SettingsOutlinedButton {
                    objectName: "sendTestReminder"
                    text: "Send a test reminder"
                    glyph: "\ue7f7" // notifications_active
                    onClicked: settings.sendTestReminder()
                }

                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: "Reminders fire for tasks that have both a due date and a due time."
                    wrapMode: Text.Wrap
                    color: Theme.palette.faint
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }

    AppPasswordsController {
        id: appPasswords
        objectName: "appPasswords"
        Component.onCompleted: if (settings.signedIn) load()
        onCreated: (name, password) => newAppPasswordDialog.show(name, password)
        onRevoked: name => toast.show("Revoked the app password for " + name + ".")
    }

    NewAppPasswordDialog {
        id: newAppPasswordDialog
        parent: page
        // The other app may have signed in meanwhile: its row then says so.
        onClosed: appPasswords.load()
        onCopyRequested: text => {
            appPasswords.copy(text)
            toast.show("App password copied.")
        }
    }

    AccountEditDialog {
        id: accountDialog
        parent: page
    }

    AccountSecurity {
        id: security
        objectName: "accountSecurity"
        auth: AuthProvider
        onConfirmationLinkSent: toast.show("A confirmation link is on its way to " + settings.email + ".")
    }

    InvitationLink {
        id: invitationLink
        objectName: "invitationLink"
        onJoined: {
            invitationLinkField.clear()
            toast.show("The invitation is waiting for your answer in the task list.")
        }
    }

    PasswordDialog {
        id: passwordDialog
        parent: page
        onChanged: toast.show("Password changed. Other devices are signed out.")
    }

    ConfirmDialog {
        id: confirm
        parent: page
    }

    Toast {
        id: toast
    }

    Keys.onEscapePressed: page.closeRequested()
}
