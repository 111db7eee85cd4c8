// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/renewal_lock.h"
#include "platform/log_categories.h"

#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <chrono>

namespace renewal_lock {

QString defaultPath() {
    // Read from the environment rather than through QStandardPaths, which writes warnings about the
    // folder to stderr: the agent may have no stderr left to write to.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/brenu-renewal.lock");
}

QCoro::Task<std::unique_ptr<QLockFile>> take(QString path, int timeoutMs) {
    auto lock = std::make_unique<QLockFile>(path);
    // A renewal is one request: a lock older than any request can be is left over.
    lock->setStaleLockTime(std::max(timeoutMs, 1000));
    QElapsedTimer waited;
    waited.start();
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError || waited.elapsed() >= timeoutMs) {
            qCDebug(lcDesktop).noquote()
                << "Renewing without the shared lock:" << path << "could not be taken";
            co_return std::unique_ptr<QLockFile>();
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(25));
    }
    co_return lock;
}

} // namespace renewal_lock
