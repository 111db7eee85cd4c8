-- Passwords that CalDAV clients sign in with, one per device or app, so that the account password
-- never sits in a phone's or mail client's settings and one device can be cut off alone. Only a
-- SHA-256 digest of each (hex) is kept; the password itself is shown once, when it is made.
CREATE TABLE app_passwords (
    id INTEGER PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    secret_digest TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    last_used_at INTEGER
);
CREATE INDEX app_passwords_user ON app_passwords(user_id);

-- What a CalDAV client said about a task that our own fields do not hold: the UID and the
-- resource name it chose, and every property we do not map (unfolded iCalendar lines), which are
-- sent back as they came.
ALTER TABLE todos ADD COLUMN dav_uid TEXT;
ALTER TABLE todos ADD COLUMN dav_name TEXT;
ALTER TABLE todos ADD COLUMN dav_extra TEXT;
CREATE INDEX todos_dav_name ON todos(category_id, dav_name) WHERE dav_name IS NOT NULL;
-- The collection name a client gave a group it made with MKCALENDAR.
ALTER TABLE categories ADD COLUMN dav_name TEXT;
