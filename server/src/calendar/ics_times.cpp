// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/ics_times.h"

#include "calendar/ics_event.h"

#include <string_view>

icaltimetype resolveZone(icalcomponent* component, icalproperty* property, icaltimetype time) {
    if (icaltime_is_null_time(time) || time.is_date || icaltime_is_utc(time))
        return time;
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!parameter)
        return time;
    const char* tzid = icalparameter_get_tzid(parameter);
    if (!tzid || !*tzid)
        return time;
    icaltimezone* zone = nullptr;
    for (icalcomponent* c = component; c && !zone; c = icalcomponent_get_parent(c)) {
        if (icalcomponent_isa(c) == ICAL_VCALENDAR_COMPONENT)
            zone = icalcomponent_get_timezone(c, tzid);
    }
    // libical reads unknown zone names as files under the zone database; a name that climbs out of
    // it ("../../etc/x") must not choose which file the server opens.
    const bool staysInZoneDatabase = std::string_view(tzid).find("..") == std::string_view::npos;
    if (!zone && staysInZoneDatabase)
        zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
    if (!zone && staysInZoneDatabase)
        zone = icaltimezone_get_builtin_timezone(tzid);
    if (zone)
        time.zone = zone;
    return time;
}

bool hasZone(icaltimetype time) {
    return !time.is_date && time.zone != nullptr;
}

std::int64_t secondsOf(icaltimetype time) {
    if (hasZone(time))
        time = icaltime_convert_to_zone(time, icaltimezone_get_utc_timezone());
    std::int64_t seconds = secondsOfCivilDate(time.year, time.month, time.day);
    if (!time.is_date)
        seconds += time.hour * 3600 + time.minute * 60 + time.second;
    return seconds;
}

std::string zoneName(icaltimetype time) {
    if (!hasZone(time))
        return {};
    if (icaltime_is_utc(time))
        return "UTC";
    auto* zone = const_cast<icaltimezone*>(time.zone);
    if (const char* location = icaltimezone_get_location(zone))
        return location;
    // A file's own VTIMEZONE may carry no location; its TZID is the best name left. Builtin TZIDs
    // carry a vendor prefix ("/freeassociation.sourceforge.net/Europe/Berlin") that says nothing.
    std::string_view tzid = icaltimezone_get_tzid(zone) ? icaltimezone_get_tzid(zone) : "";
    const auto prefix = std::string_view("/freeassociation.sourceforge.net/");
    if (tzid.starts_with(prefix))
        tzid.remove_prefix(prefix.size());
    return std::string(tzid);
}
