// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class ApiClient;
class CompletionReceiver;
class TodoProvider;

// How the app is started from outside: for a brenu:// link (`brenu brenu://open?id=N`, which only
// ever opens the task) and for the desktop widget's tick (`brenu --complete-task N`).

// The first brenu:// link among the arguments, if any.
std::optional<QUrl> linkArgument(int argc, char* argv[]);

// True when the arguments ask to complete a task for the widget.
bool isCompletionCommand(int argc, char* argv[]);

// A start of the app for the widget's tick: hands the task to the running app, or completes it
// without a window when none runs, and exits. Makes its own application object. Returns the exit
// code.
int runCompletionCommand(int argc, char* argv[]);

// The running app's end: ticks sent by a later start are made with the app's own client and
// stores. Listens for as long as the result lives; null without a session bus.
// `shownAccount` gives the key of the account the app shows.
std::unique_ptr<CompletionReceiver> listenForCompletions(ApiClient* api, TodoProvider* todos,
                                                         std::function<QString()> shownAccount);
