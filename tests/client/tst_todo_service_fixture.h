// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/in_memory_secure_storage.h"
#include "services/net/api_client.h"
#include "services/net/auth_service.h"
#include "test_server.h"

#include <QCoroTask>
#include <QUrl>
#include <exception>
#include <optional>
#include <type_traits>

namespace test_detail {

template <typename T>
QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr* failure) {
    try {
        co_return co_await task;
    } catch (...) {
        *failure = std::current_exception();
        co_return std::nullopt;
    }
}

inline QCoro::Task<bool> catchingVoid(QCoro::Task<> task, std::exception_ptr* failure) {
    try {
        co_await task;
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return true;
}

} // namespace test_detail

// Runs a task to its end and gives its result, or throws what it threw. QCoro::waitFor alone never
// returns when the task throws, which would hang a test instead of failing it.
template <typename T> T resultOf(QCoro::Task<T> task) {
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(test_detail::catchingVoid(std::move(task), &failure));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> result = QCoro::waitFor(test_detail::catching(std::move(task), &failure));
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}

// A client signed in to a fresh account on the test server, registered through the real endpoint.
struct SignedInClient {
    SignedInClient(const TestServer& server, const QString& name)
        : api(QUrl(server.apiUrl()), &storage) {
        resultOf(AuthService(&api).registerAccount(name + QStringLiteral("@example.com"), name,
                                                   QStringLiteral("correct horse battery 7"), name));
    }

    InMemorySecureStorage storage;
    ApiClient api;
};
