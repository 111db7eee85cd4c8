// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

// The one place where dates become text on screen. Patterns are ICU-style, as designers write them
// ("MMM d", "EEE, MMM d", "EEEE d MMMM", "HH:mm", "h:mm a"), and always use US English, whatever the
// system locale is, so every screen spells a date the same way.
//
// Supported fields: E..EEE (Mon), EEEE (Monday), EEEEE (M); d, dd; M, MM, MMM (Mar), MMMM (March);
// y (2025), yy (25), yyyy; H, HH (0-23); h, hh (1-12); m, mm; s, ss; a (AM/PM). Text in single
// quotes is literal ('' is a quote); any other character is copied as it is.
QString formatDate(const QDateTime& moment, QStringView pattern);
QString formatDate(QDate date, QStringView pattern);

// The locale of every text the app shows.
QLocale appLocale();

// A time of day in the locale's short form, 12-hour with AM/PM ("9:05 AM").
QString formatShortTime(QTime time);
