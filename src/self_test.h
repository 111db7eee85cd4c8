// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "self_test_cases.h"

// Loads the whole QML tree offscreen with stores that touch nothing outside the process: the main
// window until its first frame, every QML file of the module compiled on its own, then every case
// (screen, sheet, dialog; see self_test_cases.cpp) built and drawn at the compact and the wide
// width. Returns 0 when all of it went without a QML error or warning, 1 otherwise (the problems
// go to the debug log). Needs a QGuiApplication and registerBrenuQml().
int runSelfTest(const QList<SelfTestCase>& cases = selfTestCases());
