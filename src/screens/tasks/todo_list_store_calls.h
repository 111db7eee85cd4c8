// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/log_categories.h"
#pragma once

// What the files of the task list screen share for calling the task store: an operation that
// nobody waits for, and the sentences of its failures.

#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <exception>
#include <optional>

// Runs a store operation that nobody waits for; a failure is written to the log and goes no
// further, because the screen has nothing to report for it.
template <typename T> QCoro::Task<> withoutWaiting(QCoro::Task<T> task, QString what) {
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qCDebug(lcApp).noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(error.what());
    }
}

inline std::optional<int> optionalId(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}
