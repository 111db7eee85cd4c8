// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The parts of the debug log, each followed or silenced on its own, e.g.
// QT_LOGGING_RULES="brenu.*.debug=false;brenu.sync.debug=true". Every line names its part.
Q_DECLARE_LOGGING_CATEGORY(lcNet)     // brenu.net: requests, answers and what failed on the way
Q_DECLARE_LOGGING_CATEGORY(lcSync)    // brenu.sync: the local copy, the outbox and its rounds
Q_DECLARE_LOGGING_CATEGORY(lcStore)   // brenu.store: the stores the screens read
Q_DECLARE_LOGGING_CATEGORY(lcDesktop) // brenu.desktop: reminders, the widget, the keychain, start-up
Q_DECLARE_LOGGING_CATEGORY(lcApp)     // brenu.app: the app's window, settings and screens
