// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

// Reads an ISO-8601 date-time as the service writes it ("2025-03-05T09:30:00Z", with an offset,
// with fractions of a second, or without a zone). A text with "Z" or an offset gives a UTC time, a
// text without one gives local time. Returns an invalid QDateTime when the text does not parse.
QDateTime parseIsoDateTime(const QString& text);
