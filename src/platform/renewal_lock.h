// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QLockFile>
#include <QString>
#include <memory>

// The app, the reminder agent and the background refresh share one session in the keychain. The
// service rotates refresh tokens, so two of them renewing with the same token at once would see one
// refused; each takes this lock first and, once it holds it, reads the keychain again.
namespace renewal_lock {

// In the user's runtime folder, which only the user can enter.
QString defaultPath();

// Waits, without blocking the event loop, until the lock at `path` is held, and gives it; null when
// it could not be had within `timeoutMs` (the renewal then goes ahead without it). A lock left by a
// process that died is taken over.
QCoro::Task<std::unique_ptr<QLockFile>> take(QString path, int timeoutMs);

} // namespace renewal_lock
