// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// common/: small helpers the screens share.

#pragma once

#include <QPointer>
#include <QString>
#include <functional>

namespace QCoro {
template <typename T> class Task;
}

// Runs `call` and hands its failure sentence (empty on success) to `done`, if `owner` still lives:
// how a settings control runs its one request and shows what went wrong. `attempt` names it in
// the debug log ("Claiming an invitation").
QCoro::Task<void> runReporting(QPointer<QObject> owner, QString attempt,
                               std::function<QCoro::Task<void>()> call,
                               std::function<void(const QString&)> done);
