// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The modules the window's files import, with those the Basic style's own files import, loaded on
// their own first (see beginLoadingWindow()). A module missing here only costs a wait.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Controls.Basic.impl
import QtQuick.Controls.impl
import QtQuick.Templates
import QtQuick.Layouts
import QtQuick.Shapes

QtObject {}
