// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// How a task's length (whole minutes) is written, read back and spoken.

// Thrown by parseDuration; `message()` is the sentence shown to the user as it is.
class DurationFormatException : public std::runtime_error {
public:
    explicit DurationFormatException(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// "1d 1h 30m"; empty for no value or a length of zero or less.
QString formatDuration(std::optional<int> minutes);

// Reads what the user typed into an estimate field: "90", "1.5h", "1 hour 30 mins", "2 days", "1:30".
// Empty (or blank) input is no estimate. Other input is accepted from 1 minute to one week; the
// "hours:minutes" form has no upper limit. Throws DurationFormatException otherwise.
std::optional<int> parseDuration(const QString& input);

// "2 hours 5 minutes", "under a minute"; there is no day unit.
QString spokenDuration(int minutes);
