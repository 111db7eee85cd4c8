-- What a CalDAV client wrote of the fields we map, kept so that it comes back to that client as it
-- wrote it while nobody changes the field in the app:
--   dav_priority   PRIORITY as written (0-9), -1 when the client wrote none; NULL: the app's own
--   dav_completed  the COMPLETED moment as written
--   dav_due        the DUE line as written, and the due date, time and zone it was read as
--   dav_timezones  the VTIMEZONE components the client sent
ALTER TABLE todos ADD COLUMN dav_priority INTEGER;
-- 0 when the client wrote no STATUS for an open task (STATUS is then left out); NULL: the app's
ALTER TABLE todos ADD COLUMN dav_status_written INTEGER;
ALTER TABLE todos ADD COLUMN dav_completed TEXT;
ALTER TABLE todos ADD COLUMN dav_due TEXT;
ALTER TABLE todos ADD COLUMN dav_due_read_as TEXT;
ALTER TABLE todos ADD COLUMN dav_timezones TEXT;
-- The instances of a repeating task a client changed in ways the app has no word for, as written.
ALTER TABLE todos ADD COLUMN dav_instances TEXT;
-- An alarm as the client wrote it; a relative one ("15 minutes before it is due") also keeps its
-- offset from the due moment, so that it moves with the task's date.
ALTER TABLE reminders ADD COLUMN dav_block TEXT;
ALTER TABLE reminders ADD COLUMN due_offset_ms INTEGER;
