// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The <filter> of a calendar-query REPORT (RFC 4791, section 9.7) applied to one task.

#include "caldav/dav_xml.h"

#include <string>

// True when the task's iCalendar object passes the filter. A filter that asks for another
// component than VTODO passes nothing; no filter passes everything.
bool matchesCalendarFilter(const dav::Element* filter, const std::string& ics);
