-- What an offline-first client needs: a version per task, group and share (sent as its ETag and
-- checked against If-Match), a log of who can see which change (answered by /api/changes/), and
-- the first answer to every write that carried an Idempotency-Key.

ALTER TABLE todos ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
ALTER TABLE categories ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
ALTER TABLE shares ADD COLUMN version INTEGER NOT NULL DEFAULT 1;

-- One row per change and per account that may see it. The changes route reads the kinds and ids
-- an account's rows name since its cursor and answers each with the record as it is now, or with
-- a tombstone when the account can no longer see it; so the log names everyone who could see the
-- thing before or after the change. `seq` only grows, and is the cursor.
CREATE TABLE change_log (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('todo', 'category', 'share', 'invitation', 'event')),
    item_id INTEGER NOT NULL,
    changed_at INTEGER NOT NULL -- unix milliseconds
);
CREATE INDEX change_log_user ON change_log(user_id, seq);
CREATE INDEX change_log_changed ON change_log(changed_at);
-- The log is kept for 30 days; a cursor below `seq` names changes that are gone.
CREATE TABLE change_log_floor (seq INTEGER NOT NULL);
INSERT INTO change_log_floor (seq) VALUES (0);

-- Who may see a task as it is now: its owner, whoever it is shared with, and whoever its group or
-- that group's parent is shared with.
CREATE VIEW todo_audience AS
    SELECT id AS todo_id, owner_id AS user_id FROM todos
    UNION SELECT todo_id, user_id FROM shares WHERE todo_id IS NOT NULL AND user_id IS NOT NULL
    UNION SELECT t.id, s.user_id FROM todos t JOIN shares s ON s.category_id = t.category_id
        WHERE s.user_id IS NOT NULL
    UNION SELECT t.id, s.user_id FROM todos t JOIN categories c ON c.id = t.category_id
        JOIN shares s ON s.category_id = c.parent_id WHERE s.user_id IS NOT NULL;

-- Reminders, ticks of a repeating task and files are part of their task's record: they move its
-- version and log it. A task being deleted has logged itself, and has no audience left here.
CREATE TRIGGER reminders_log_insert AFTER INSERT ON reminders
BEGIN
    UPDATE todos SET version = version + 1 WHERE id = NEW.todo_id;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', todo_id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todo_audience WHERE todo_id = NEW.todo_id;
END;
CREATE TRIGGER reminders_log_delete AFTER DELETE ON reminders
BEGIN
    UPDATE todos SET version = version + 1 WHERE id = OLD.todo_id;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', todo_id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todo_audience WHERE todo_id = OLD.todo_id;
END;
CREATE TRIGGER completions_log_insert AFTER INSERT ON completions
BEGIN
    UPDATE todos SET version = version + 1 WHERE id = NEW.todo_id;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', todo_id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todo_audience WHERE todo_id = NEW.todo_id;
END;
CREATE TRIGGER completions_log_delete AFTER DELETE ON completions
BEGIN
    UPDATE todos SET version = version + 1 WHERE id = OLD.todo_id;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', todo_id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todo_audience WHERE todo_id = OLD.todo_id;
END;
CREATE TRIGGER attachments_log_insert AFTER INSERT ON attachments
BEGIN
    UPDATE todos SET version = version + 1 WHERE id = NEW.todo_id;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', todo_id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todo_audience WHERE todo_id = NEW.todo_id;
END;
CREATE TRIGGER attachments_log_delete AFTER DELETE ON attachments
BEGIN
    UPDATE todos SET version = version + 1 WHERE id = OLD.todo_id;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', todo_id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todo_audience WHERE todo_id = OLD.todo_id;
END;

-- A task: its owner, whoever it is shared with, and whoever its group or that group's parent is
-- shared with, before and after the change.
CREATE TRIGGER todos_log_insert AFTER INSERT ON todos
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) FROM (
        SELECT NEW.owner_id AS user_id
        UNION SELECT user_id FROM shares WHERE user_id IS NOT NULL AND (
            category_id = NEW.category_id
            OR category_id = (SELECT parent_id FROM categories WHERE id = NEW.category_id)));
END;
-- SQLite cannot change NEW in a trigger, so the trigger that logs an update also moves the
-- version on by touching the row once more; that second update changes the version, so it does
-- not come back here. (Recursive triggers are off in any case.)
CREATE TRIGGER todos_log_update AFTER UPDATE ON todos WHEN NEW.version = OLD.version
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) FROM (
        SELECT OLD.owner_id AS user_id
        UNION SELECT NEW.owner_id
        UNION SELECT user_id FROM shares WHERE user_id IS NOT NULL AND (
            todo_id = NEW.id
            OR category_id IN (OLD.category_id, NEW.category_id)
            OR category_id IN (SELECT parent_id FROM categories WHERE id IN (OLD.category_id, NEW.category_id))));
    UPDATE todos SET version = OLD.version + 1 WHERE id = NEW.id;
END;

CREATE TRIGGER todos_log_delete AFTER DELETE ON todos
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'todo', OLD.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) FROM (
        SELECT OLD.owner_id AS user_id
        UNION SELECT user_id FROM shares WHERE user_id IS NOT NULL AND (
            todo_id = OLD.id
            OR category_id = OLD.category_id
            OR category_id = (SELECT parent_id FROM categories WHERE id = OLD.category_id)));
END;

-- A group: its owner and whoever it or its parent (before and after) is shared with. A group
-- that moves to another parent takes its tasks out of one audience and into another.
CREATE TRIGGER categories_log_insert AFTER INSERT ON categories
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'category', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) FROM (
        SELECT NEW.owner_id AS user_id
        UNION SELECT user_id FROM shares WHERE user_id IS NOT NULL AND category_id = NEW.parent_id);
END;
CREATE TRIGGER categories_log_update AFTER UPDATE ON categories WHEN NEW.version = OLD.version
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'category', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) FROM (
        SELECT OLD.owner_id AS user_id
        UNION SELECT NEW.owner_id
        UNION SELECT user_id FROM shares WHERE user_id IS NOT NULL
            AND category_id IN (NEW.id, OLD.parent_id, NEW.parent_id));
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT s.user_id, 'todo', t.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM todos t JOIN shares s ON s.category_id IN (OLD.parent_id, NEW.parent_id)
    WHERE OLD.parent_id IS NOT NEW.parent_id AND t.category_id = NEW.id AND s.user_id IS NOT NULL;
    UPDATE categories SET version = OLD.version + 1 WHERE id = NEW.id;
END;
CREATE TRIGGER categories_log_delete AFTER DELETE ON categories
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'category', OLD.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER) FROM (
        SELECT OLD.owner_id AS user_id
        UNION SELECT user_id FROM shares WHERE user_id IS NOT NULL
            AND category_id IN (OLD.id, OLD.parent_id));
END;

-- A share: its owner reads it as a share, its addressee as an invitation while it waits for an
-- answer; and while it is (or was) accepted, what it shares comes into or goes out of the addressee's sight. The owner's own
-- records of the shared things change too (they count shares).
CREATE TRIGGER shares_log_insert AFTER INSERT ON shares
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    VALUES (NEW.owner_id, 'share', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER));
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT NEW.user_id, 'invitation', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    WHERE NEW.user_id IS NOT NULL AND NEW.status = 'invited';
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT audience.user_id, item.kind, item.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM (SELECT NEW.owner_id AS user_id
          UNION SELECT NEW.user_id WHERE NEW.user_id IS NOT NULL AND NEW.status = 'active') AS audience,
         (SELECT 'todo' AS kind, NEW.todo_id AS id WHERE NEW.todo_id IS NOT NULL
          UNION ALL SELECT 'category', id FROM categories WHERE id = NEW.category_id OR parent_id = NEW.category_id
          UNION ALL SELECT 'todo', id FROM todos WHERE category_id IN (
              SELECT id FROM categories WHERE id = NEW.category_id OR parent_id = NEW.category_id)) AS item;
END;
-- As with the change counts, the moment a share was last opened is no change of the share.
CREATE TRIGGER shares_log_update AFTER UPDATE OF owner_id, category_id, todo_id, email, user_id, access, status
    ON shares WHEN NEW.version = OLD.version
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'share', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM (SELECT OLD.owner_id AS user_id UNION SELECT NEW.owner_id);
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT user_id, 'invitation', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM (SELECT OLD.user_id AS user_id WHERE OLD.status = 'invited'
          UNION SELECT NEW.user_id WHERE NEW.status = 'invited') WHERE user_id IS NOT NULL;
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT audience.user_id, item.kind, item.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM (SELECT NEW.owner_id AS user_id
          UNION SELECT OLD.user_id WHERE OLD.user_id IS NOT NULL AND OLD.status = 'active'
          UNION SELECT NEW.user_id WHERE NEW.user_id IS NOT NULL AND NEW.status = 'active') AS audience,
         (SELECT 'todo' AS kind, NEW.todo_id AS id WHERE NEW.todo_id IS NOT NULL
          UNION ALL SELECT 'category', id FROM categories WHERE id = NEW.category_id OR parent_id = NEW.category_id
          UNION ALL SELECT 'todo', id FROM todos WHERE category_id IN (
              SELECT id FROM categories WHERE id = NEW.category_id OR parent_id = NEW.category_id)) AS item;
    UPDATE shares SET version = OLD.version + 1 WHERE id = NEW.id;
END;
CREATE TRIGGER shares_log_delete AFTER DELETE ON shares
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    VALUES (OLD.owner_id, 'share', OLD.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER));
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT OLD.user_id, 'invitation', OLD.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    WHERE OLD.user_id IS NOT NULL AND OLD.status = 'invited';
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT audience.user_id, item.kind, item.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM (SELECT OLD.owner_id AS user_id
          UNION SELECT OLD.user_id WHERE OLD.user_id IS NOT NULL AND OLD.status = 'active') AS audience,
         (SELECT 'todo' AS kind, OLD.todo_id AS id WHERE OLD.todo_id IS NOT NULL
          UNION ALL SELECT 'category', id FROM categories WHERE id = OLD.category_id OR parent_id = OLD.category_id
          UNION ALL SELECT 'todo', id FROM todos WHERE category_id IN (
              SELECT id FROM categories WHERE id = OLD.category_id OR parent_id = OLD.category_id)) AS item;
END;

-- Calendar events are seen by their owner alone; a feed's name and colour are part of its events.
CREATE TRIGGER calendar_events_log_insert AFTER INSERT ON calendar_events
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    VALUES (NEW.owner_id, 'event', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER));
END;
CREATE TRIGGER calendar_events_log_update AFTER UPDATE ON calendar_events
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    VALUES (NEW.owner_id, 'event', NEW.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER));
END;
CREATE TRIGGER calendar_events_log_delete AFTER DELETE ON calendar_events
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    VALUES (OLD.owner_id, 'event', OLD.id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER));
END;
CREATE TRIGGER calendar_feeds_log_update AFTER UPDATE OF name, colour ON calendar_feeds
BEGIN
    INSERT INTO change_log (user_id, kind, item_id, changed_at)
    SELECT owner_id, 'event', id, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER)
    FROM calendar_events WHERE feed_id = NEW.id;
END;

-- The first answer to each write that carried an Idempotency-Key, kept at least 24 hours, so
-- that a client that lost the answer can ask again and get it instead of a second change.
-- `status` is NULL while that first request is still being answered.
CREATE TABLE idempotency_keys (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    key TEXT NOT NULL,
    fingerprint TEXT NOT NULL,
    status INTEGER,
    headers TEXT NOT NULL DEFAULT '{}',
    body TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, key)
);
CREATE INDEX idempotency_keys_created ON idempotency_keys(created_at);
