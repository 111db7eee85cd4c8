-- Deleted tasks and groups stay for 30 days, hidden from every list and every member, so that
-- their owner can take them back. `deleted_at` (unix milliseconds) marks them; `deleted_with` is
-- the group whose delete took them along, so that restoring the group brings back exactly what
-- went with it and the trash lists only what was deleted on its own. A purge removes rows whose
-- time is up, and with them their files, through the cascades and triggers of the tables.
ALTER TABLE categories ADD COLUMN deleted_at INTEGER;
ALTER TABLE categories ADD COLUMN deleted_with INTEGER;
ALTER TABLE todos ADD COLUMN deleted_at INTEGER;
ALTER TABLE todos ADD COLUMN deleted_with INTEGER;
CREATE INDEX categories_deleted ON categories(deleted_at) WHERE deleted_at IS NOT NULL;
CREATE INDEX todos_deleted ON todos(deleted_at) WHERE deleted_at IS NOT NULL;
