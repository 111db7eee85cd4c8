-- Groups nest one level: a parent is always a top-level group of the same owner.
CREATE TABLE categories (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    color TEXT NOT NULL DEFAULT '#14b8a6',
    parent_id INTEGER REFERENCES categories(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE INDEX categories_owner ON categories(owner_id);
CREATE INDEX categories_parent ON categories(parent_id);

CREATE TABLE todos (
    id INTEGER PRIMARY KEY,
    owner_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    category_id INTEGER REFERENCES categories(id) ON DELETE SET NULL,
    title TEXT NOT NULL,
    notes TEXT NOT NULL DEFAULT '',
    priority INTEGER NOT NULL DEFAULT 2 CHECK (priority BETWEEN 1 AND 3),
    due_date TEXT,               -- YYYY-MM-DD
    due_time TEXT,               -- HH:MM
    due_at INTEGER,              -- unix milliseconds of the due moment, for auto-completion
    estimated_minutes INTEGER,
    auto_complete INTEGER NOT NULL DEFAULT 0,
    -- Set once auto-completion has ticked the task for its current due moment, so that a user who
    -- unticks it afterwards is not overruled on the next read.
    auto_completed INTEGER NOT NULL DEFAULT 0,
    completed INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    updated_at INTEGER NOT NULL
);
CREATE INDEX todos_owner ON todos(owner_id);
CREATE INDEX todos_category ON todos(category_id);

CREATE TABLE reminders (
    id INTEGER PRIMARY KEY,
    todo_id INTEGER NOT NULL REFERENCES todos(id) ON DELETE CASCADE,
    remind_at INTEGER NOT NULL -- unix milliseconds, UTC
);
CREATE INDEX reminders_todo ON reminders(todo_id);
