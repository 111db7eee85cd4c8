// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <stdexcept>

// An answer of the service outside 200..299. `message` is a finished sentence that screens show to
// the user unchanged; there is deliberately no status code, so no caller branches on numbers.
class ApiException : public std::runtime_error {
public:
    explicit ApiException(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}

    QString message() const { return m_message; }

private:
    QString m_message;
};

// The request never got an HTTP answer: no network, name resolution, TLS, a dropped connection.
// Callers word it for the user themselves ("Could not reach the server. Check your connection.");
// `what()` carries the network layer's description for the debug log.
class TransportException : public std::runtime_error {
public:
    explicit TransportException(const QString& description)
        : std::runtime_error(description.toStdString()) {}
};
