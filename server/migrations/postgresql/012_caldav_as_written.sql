-- What a CalDAV client wrote of the fields we map (see the SQLite migration 023).
ALTER TABLE todos ADD COLUMN dav_priority INTEGER;
-- 0 when the client wrote no STATUS for an open task (STATUS is then left out); NULL: the app's
ALTER TABLE todos ADD COLUMN dav_status_written INTEGER;
ALTER TABLE todos ADD COLUMN dav_completed TEXT;
ALTER TABLE todos ADD COLUMN dav_due TEXT;
ALTER TABLE todos ADD COLUMN dav_due_read_as TEXT;
ALTER TABLE todos ADD COLUMN dav_timezones TEXT;
-- The instances of a repeating task a client changed in ways the app has no word for, as written.
ALTER TABLE todos ADD COLUMN dav_instances TEXT;
ALTER TABLE reminders ADD COLUMN dav_block TEXT;
ALTER TABLE reminders ADD COLUMN due_offset_ms BIGINT;
