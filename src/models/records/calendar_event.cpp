// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar_event.h"

#include "colour_value.h"
#include "iso_date_time.h"
#include "json_reader.h"

namespace {

// Reads a calendar feed entry from JSON, insisting on valid start and end moments while filling in
// a summary and colour when they are missing. The colour stays as text and is parsed again on each
// request.
QDateTime readMoment(const JsonReader& reader, const char* key) {
    const QDateTime moment = parseIsoDateTime(reader.requiredText(key));
    if (!moment.isValid())
        reader.fail(key, "an ISO-8601 date-time");
    return moment;
}

} // namespace

CalendarEvent CalendarEvent::fromJson(const QJsonObject& json) {
    const JsonReader reader(json, "CalendarEvent");
    CalendarEvent event;
    // The id must be present as an integer but is not kept, so equality ignores it.
    reader.checkRequiredInt("id");
    const QString summary = reader.textOr("summary", QString());
    // Otherwise the member's initial "Busy" stands; the summary is tested trimmed but stored
    // untrimmed.
    if (!summary.trimmed().isEmpty())
        event.m_summary = summary;
    reader.checkOptionalText("location");
    event.m_startsAt = readMoment(reader, "starts_at");
    event.m_endsAt = readMoment(reader, "ends_at");
    event.m_allDay = reader.boolOr("all_day", false);
    reader.checkOptionalText("feed_name");
    event.m_colourHex = reader.textOr("colour", QStringLiteral("#8b5cf6"));
    return event;
}

quint32 CalendarEvent::colour() const {
    // The fallback is the opaque form of the default text in fromJson; change both together.
    return colourValueFromText(m_colourHex, 0xFF8B5CF6);
}

QString CalendarEvent::colourName() const {
    return colourValueName(colour());
}
