// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/as_written.h"

#include "storage/database.h"

#include <nlohmann/json.hpp>

// Keeps the raw text a CalDAV client sent for a task in columns beside the task's own fields, and
// reads it back for many tasks in one call. A stored due line gets a fingerprint of the due date,
// time and zone as the database then held them, so a later mismatch shows that the due moment has
// changed since. Storing comes after the task and its reminders are saved, because it reads the
// first and updates the second.
std::string dueFingerprint(const std::optional<std::string>& date, const std::optional<std::string>& time,
                           const std::optional<std::string>& zone) {
    // The time is cut to hours and minutes, so "09:00:00" and "09:00" compare equal. A missing
    // part leaves its bars in place: a date alone gives "2027-03-01||".
    return date.value_or("") + "|" + time.value_or("").substr(0, 5) + "|" + zone.value_or("");
}

void storeAsWritten(Database& db, std::int64_t todoId, const AsWritten& written) {
    auto row = db.query("SELECT due_date, due_time, time_zone FROM todos WHERE id = ?", todoId);
    row.step();
    const auto readAs = dueFingerprint(row.optText(0), row.optText(1), row.optText(2));
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? std::optional<std::string>() : std::optional(text);
    };
    // Overwrites each of these columns, so whatever the client left out this time becomes null
    // instead of lingering from an earlier write.
    db.run("UPDATE todos SET dav_priority = ?, dav_status_written = ?, dav_completed = ?, dav_due = ?, "
           "dav_due_read_as = ?, dav_timezones = ?, dav_instances = ? WHERE id = ?",
           written.priority, written.wroteStatus, written.completed, written.dueLine,
           written.dueLine ? std::optional(readAs) : std::nullopt, textOrNull(written.timezones),
           textOrNull(written.instances), todoId);
    // Each alarm claims one reminder that has no block yet, lowest id first, so two alarms at the
    // same moment land on two rows. An alarm without a matching reminder changes nothing.
    for (const auto& alarm : written.alarms) {
        db.run("UPDATE reminders SET dav_block = ?, due_offset_ms = ? WHERE id = (SELECT id FROM reminders "
               "WHERE todo_id = ? AND remind_at = ? AND dav_block IS NULL ORDER BY id LIMIT 1)",
               alarm.block, alarm.dueOffsetMs, todoId, alarm.moment);
    }
}

std::map<std::int64_t, AsWritten> asWrittenOf(Database& db, const std::vector<std::int64_t>& todoIds) {
    std::map<std::int64_t, AsWritten> kept;
    if (todoIds.empty())
        return kept;
    // The ids travel as one bound JSON text such as [3,7], whatever their number.
    const auto ids = nlohmann::json(todoIds).dump();
    auto rows = db.query("SELECT id, dav_priority, dav_completed, dav_due, dav_due_read_as, dav_timezones, "
                         "dav_instances, dav_status_written "
                         "FROM todos WHERE id IN (" +
                             db.jsonIds(1) + ")",
                         ids);
    while (rows.step()) {
        auto& written = kept[rows.int64(0)];
        if (const auto priority = rows.optInt64(1))
            written.priority = static_cast<int>(*priority);
        written.completed = rows.optText(2);
        written.dueLine = rows.optText(3);
        written.dueReadAs = rows.optText(4).value_or("");
        written.timezones = rows.optText(5).value_or("");
        written.instances = rows.optText(6).value_or("");
        // Null stays unset, which differs from false: false means a client wrote the task without
        // a STATUS.
        if (const auto status = rows.optInt64(7))
            written.wroteStatus = *status != 0;
    }
    auto alarms =
        db.query("SELECT todo_id, remind_at, dav_block FROM reminders WHERE dav_block IS NOT NULL AND "
                 "todo_id IN (" +
                     db.jsonIds(1) + ")",
                 ids);
    while (alarms.step())
        kept[alarms.int64(0)].alarmBlocks[alarms.int64(1)] = alarms.text(2);
    return kept;
}
