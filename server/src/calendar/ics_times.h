// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <libical/ical.h>

#include <cstdint>
#include <string>

// Helpers that turn libical's times into the seconds of IcsEvent.

// The property's time with its TZID resolved: first against the VTIMEZONEs of the enclosing
// calendar, then against the system zone database. A TZID nobody knows leaves the time floating.
icaltimetype resolveZone(icalcomponent* component, icalproperty* property, icaltimetype time);

// Seconds for the time: a UTC instant when it has a zone, wall-clock seconds otherwise.
std::int64_t secondsOf(icaltimetype time);

bool hasZone(icaltimetype time);

// "Europe/Berlin" for a zone from the system database or a file's VTIMEZONE, "UTC" for UTC.
std::string zoneName(icaltimetype time);
