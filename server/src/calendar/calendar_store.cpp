// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calendar/calendar_store.h"

#include "storage/clock.h"
#include "storage/database.h"

#include <cctype>

namespace {

// Stores imported calendar events per feed and reads them back by time range. An import parses the
// text first, then in one transaction finds or creates the feed row, deletes that feed's events
// and inserts the new ones. Reading joins each event to its feed for the name and colour, and
// writes its times with or without a zone letter. The feed id is looked up by owner and name after
// the upsert, so new and existing feeds take the same path.
std::int64_t feedIdFor(Database& db, std::int64_t ownerId, const std::string& feedName,
                       const std::string& colour) {
    db.run("INSERT INTO calendar_feeds (owner_id, name, colour, imported_at) VALUES (?1, ?2, ?3, ?4)"
           " ON CONFLICT (owner_id, name) DO UPDATE SET colour = excluded.colour, imported_at = "
           "excluded.imported_at",
           ownerId, feedName, colour, nowMs());
    return *db.scalar("SELECT id FROM calendar_feeds WHERE owner_id = ?1 AND name = ?2", ownerId, feedName);
}

} // namespace

// The length is tested first, so reading colour[0] is valid even for an empty text.
bool isFeedColour(std::string_view colour) {
    if (colour.size() != 7 || colour[0] != '#')
        return false;
    for (const char c : colour.substr(1)) {
        // isxdigit is undefined for negative values, which a plain char holding a non-ASCII byte
        // can be, hence the cast.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

FeedImport importCalendar(Database& db, std::int64_t ownerId, const std::string& feedName,
                          const std::string& colour, std::string_view icsText, IcsWindow window) {
    // Parsing stays outside the transaction: an IcsError leaves before a row is touched, and no
    // transaction is open while repeats are unrolled.
    const IcsReadResult read = readIcsEvents(icsText, window);
    db.transaction([&] {
        const std::int64_t feedId = feedIdFor(db, ownerId, feedName, colour);
        // Only the events go. The feed row keeps its id across imports, because the upsert updates
        // it in place.
        db.run("DELETE FROM calendar_events WHERE feed_id = ?1", feedId);
        for (const IcsEvent& event : read.events) {
            db.run(
                "INSERT INTO calendar_events (feed_id, owner_id, uid, summary, location, time_zone, all_day,"
                " floating, starts_at, ends_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                feedId, ownerId, event.uid, event.summary, event.location, event.timeZone, event.allDay,
                event.floating, event.start, event.end);
        }
    });
    return FeedImport{static_cast<int>(read.events.size()), read.skipped};
}

// With from 1000 and to 2000, an event from 500 to 1000 is left out, 500 to 1001 is included, a
// moment at 1000 is included, and one starting at 2000 is left out.
nlohmann::json eventsOverlapping(Database& db, std::int64_t ownerId, std::int64_t from, std::int64_t to) {
    // A moment-long event counts when it lies inside; a longer one must reach past `from`.
    auto rows = db.query("SELECT e.id, e.summary, e.location, e.all_day, e.floating, e.starts_at, e.ends_at,"
                         " f.name, f.colour FROM calendar_events e JOIN calendar_feeds f ON f.id = e.feed_id"
                         " WHERE e.owner_id = ?1 AND e.starts_at < ?3"
                         " AND (e.ends_at > ?2 OR (e.ends_at = e.starts_at AND e.starts_at >= ?2))"
                         " ORDER BY e.starts_at, e.id",
                         ownerId, from, to);
    // Made an array up front so that a range without events gives [] and not null.
    nlohmann::json events = nlohmann::json::array();
    while (rows.step()) {
        // Columns are read by their place in the SELECT list, counted from 0, so a change to that
        // list must be matched here.
        const bool allDay = rows.boolean(3);
        // Zoned events are instants ("Z"); all-day and floating ones are the viewer's wall time.
        const bool instant = !allDay && !rows.boolean(4);
        const std::string location = rows.text(2);
        events.push_back({
            {"id", rows.int64(0)},
            {"summary", rows.text(1)},
            {"location", location.empty() ? nlohmann::json(nullptr) : nlohmann::json(location)},
            {"starts_at", formatEventTime(rows.int64(5), instant)},
            {"ends_at", formatEventTime(rows.int64(6), instant)},
            {"all_day", allDay},
            {"feed_name", rows.text(7)},
            {"colour", rows.text(8)},
        });
    }
    return events;
}
