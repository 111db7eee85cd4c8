// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <exception>

// What the user reads when a request failed: the service's own sentence when it answered, ours
// otherwise. Nothing of the network layer's, a parser's or the database's wording reaches a screen;
// that goes to the debug log, named by `attempt` ("Saving the profile"). `otherwise` is said for a
// failure that is none of an answer, a lost connection, an unreadable answer, a file the user chose
// or the local copy.
QString failureSentence(const std::exception& error, QStringView attempt,
                        const QString& otherwise = QString());
QString failureSentence(const std::exception_ptr& failure, QStringView attempt);

// "Could not reach the server. Check your connection."
QString unreachableSentence();
