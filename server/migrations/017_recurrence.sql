-- Repeating tasks. The rule is an iCalendar RRULE over the task's local wall-clock date and time,
-- so 09:00 stays 09:00 across daylight-saving changes; `time_zone` names the zone that "today" and
-- the reminders are reckoned in. The series is anchored at `recurrence_start`; `series_date` is the
-- rule's date of the open occurrence, which stays put when that occurrence alone is moved.
ALTER TABLE todos ADD COLUMN recurrence TEXT;
ALTER TABLE todos ADD COLUMN recurrence_from TEXT NOT NULL DEFAULT 'due'
    CHECK (recurrence_from IN ('due', 'completion'));
ALTER TABLE todos ADD COLUMN time_zone TEXT;
ALTER TABLE todos ADD COLUMN recurrence_start TEXT;
ALTER TABLE todos ADD COLUMN series_date TEXT;
ALTER TABLE todos ADD COLUMN occurrences_done INTEGER NOT NULL DEFAULT 0;

-- The occurrences of a repeating task that were ticked off, newest kept: one row per occurrence,
-- so a second tick of the same one (a retry, another device) finds it already there.
CREATE TABLE completions (
    id INTEGER PRIMARY KEY,
    todo_id INTEGER NOT NULL REFERENCES todos(id) ON DELETE CASCADE,
    occurrence TEXT NOT NULL, -- YYYY-MM-DD, the due date of the occurrence
    completed_at INTEGER NOT NULL, -- unix milliseconds
    UNIQUE (todo_id, occurrence)
);
