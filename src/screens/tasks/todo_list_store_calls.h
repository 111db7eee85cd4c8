#pragma once

// What the files of the task list screen share for calling the task store: an operation that
// nobody waits for, and the sentences of its failures.

#include "services/api_exception.h"

#include <QCoroTask>
#include <QDebug>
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
        qDebug().noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(error.what());
    }
}

// Why a change did not reach the service, as the end of a sentence for the user.
inline QString unsavedReason(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->message();
    return QStringLiteral("Could not reach the server. Check your connection.");
}

inline QString failureReason(const std::exception& error) {
    if (const auto* api = dynamic_cast<const ApiException*>(&error))
        return api->message();
    return QString::fromUtf8(error.what());
}

inline std::optional<int> optionalId(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toInt();
}
