// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/common/reported_request.h"

#include "services/net/failure_sentence.h"

#include <QCoroTask>

// Everything is taken by value, so the coroutine's frame owns it while `call` waits.
QCoro::Task<void> runReporting(QPointer<QObject> owner, QString attempt,
                               std::function<QCoro::Task<void>()> call,
                               std::function<void(const QString&)> done) {
    QString failure;
    try {
        co_await call();
    } catch (const std::exception& error) {
        failure = failureSentence(error, attempt);
    }
    // Looked at only after the wait, during which the owner may have been destroyed.
    if (owner)
        done(failure);
}
