-- Calendar feeds are imported from calendar files; re-importing a feed by name replaces its events.
CREATE TABLE calendar_feeds (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    colour TEXT NOT NULL DEFAULT '#8b5cf6',
    imported_at INTEGER NOT NULL, -- unix milliseconds
    UNIQUE (owner_id, name)
);

-- One row per occurrence: recurring events are unrolled at import time.
-- starts_at and ends_at are seconds since 1970: real UTC instants for zoned events, wall-clock
-- seconds counted as UTC for all-day and floating events (which have no zone of their own).
CREATE TABLE calendar_events (
    id INTEGER PRIMARY KEY,
    feed_id INTEGER NOT NULL REFERENCES calendar_feeds(id) ON DELETE CASCADE,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    uid TEXT NOT NULL DEFAULT '',
    summary TEXT NOT NULL DEFAULT '',
    location TEXT NOT NULL DEFAULT '',
    time_zone TEXT NOT NULL DEFAULT '',
    all_day INTEGER NOT NULL DEFAULT 0,
    floating INTEGER NOT NULL DEFAULT 0,
    starts_at INTEGER NOT NULL,
    ends_at INTEGER NOT NULL CHECK (ends_at >= starts_at)
);
CREATE INDEX calendar_events_owner_start ON calendar_events(owner_id, starts_at);
CREATE INDEX calendar_events_feed ON calendar_events(feed_id);
