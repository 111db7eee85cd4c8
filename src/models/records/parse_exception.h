// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <stdexcept>

// Thrown when an answer of the service is not what the client can read: a body that is not JSON,
// or a record field of the wrong JSON type. The store or screen that catches it words the message
// for the user itself; `what()` is for the debug log.
class ParseException : public std::runtime_error {
public:
    explicit ParseException(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};
