-- Files attached to tasks. The bytes live in the data folder under stored_name, a random name the
-- server chose; name is only what the user called the file, reduced to a safe last path component.
CREATE TABLE attachments (
    id INTEGER PRIMARY KEY,
    todo_id INTEGER NOT NULL REFERENCES todos(id) ON DELETE CASCADE,
    uploaded_by INTEGER REFERENCES users(id) ON DELETE SET NULL,
    name TEXT NOT NULL,
    stored_name TEXT NOT NULL UNIQUE,
    content_type TEXT NOT NULL,
    size_bytes INTEGER NOT NULL,
    created_at INTEGER NOT NULL -- unix milliseconds
);
CREATE INDEX attachments_todo ON attachments(todo_id);

-- Rows removed by any route (a deleted attachment, task, group or account, through the cascades
-- above) leave their stored name here, so that the files can be removed from disk once the
-- deleting transaction has committed, whichever code path deleted them.
CREATE TABLE attachment_files_to_remove (
    stored_name TEXT PRIMARY KEY
);
CREATE TRIGGER attachments_forget_file AFTER DELETE ON attachments
BEGIN
    INSERT OR IGNORE INTO attachment_files_to_remove (stored_name) VALUES (OLD.stored_name);
END;
