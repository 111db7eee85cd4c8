// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/log_categories.h"

// Defines the logging categories the header declares; each is enabled from debug level up by
// default.
Q_LOGGING_CATEGORY(lcNet, "brenu.net")
Q_LOGGING_CATEGORY(lcSync, "brenu.sync")
Q_LOGGING_CATEGORY(lcStore, "brenu.store")
Q_LOGGING_CATEGORY(lcDesktop, "brenu.desktop")
Q_LOGGING_CATEGORY(lcApp, "brenu.app")
