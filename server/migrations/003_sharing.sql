-- A share gives one address read or write access to one group or one task. While the address has
-- no account the share is 'waiting'; with an account it is 'invited' until accepted ('active').
CREATE TABLE shares (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_id INTEGER REFERENCES categories(id) ON DELETE CASCADE,
    todo_id INTEGER REFERENCES todos(id) ON DELETE CASCADE,
    email TEXT NOT NULL COLLATE NOCASE,
    user_id INTEGER REFERENCES users(id) ON DELETE CASCADE,
    access TEXT NOT NULL CHECK (access IN ('read', 'write')),
    status TEXT NOT NULL CHECK (status IN ('waiting', 'invited', 'active')),
    invite_token TEXT NOT NULL UNIQUE,
    last_seen_at INTEGER,
    created_at INTEGER NOT NULL,
    CHECK ((category_id IS NULL) <> (todo_id IS NULL))
);
CREATE UNIQUE INDEX shares_category_email ON shares(category_id, email) WHERE category_id IS NOT NULL;
CREATE UNIQUE INDEX shares_todo_email ON shares(todo_id, email) WHERE todo_id IS NOT NULL;
CREATE INDEX shares_user ON shares(user_id);

-- The one public read-only link of a group or task. The token is the address, so it is kept
-- readable: the owner is shown the link again whenever they open the share screen.
CREATE TABLE public_links (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_id INTEGER UNIQUE REFERENCES categories(id) ON DELETE CASCADE,
    todo_id INTEGER UNIQUE REFERENCES todos(id) ON DELETE CASCADE,
    token TEXT NOT NULL UNIQUE,
    show_completed INTEGER NOT NULL DEFAULT 1,
    view_count INTEGER NOT NULL DEFAULT 0,
    last_viewed_at INTEGER,
    created_at INTEGER NOT NULL,
    CHECK ((category_id IS NULL) <> (todo_id IS NULL))
);
