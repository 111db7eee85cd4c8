-- Every account carries a count that grows with each change the account can see, so that a list
-- poll learns "nothing changed" from one row instead of building the list again. The triggers
-- below bump it in the same transaction as the change, whichever code path makes it.
--
-- Who can see a change to something owned by X: X and everyone X has shared anything with (any
-- share status: invitations name their target and their sender). That is wider than strictly
-- needed (a person with one shared group sees the count move for another group), which costs a
-- full answer now and then but never hides a change.
ALTER TABLE users ADD COLUMN change_count INTEGER NOT NULL DEFAULT 0;
CREATE INDEX shares_owner ON shares(owner_id);

CREATE TRIGGER todos_count_insert AFTER INSERT ON todos
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id = NEW.owner_id OR id IN (SELECT user_id FROM shares WHERE owner_id = NEW.owner_id);
END;
CREATE TRIGGER todos_count_update AFTER UPDATE ON todos
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (OLD.owner_id, NEW.owner_id)
       OR id IN (SELECT user_id FROM shares WHERE owner_id IN (OLD.owner_id, NEW.owner_id));
END;
CREATE TRIGGER todos_count_delete AFTER DELETE ON todos
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id = OLD.owner_id OR id IN (SELECT user_id FROM shares WHERE owner_id = OLD.owner_id);
END;

CREATE TRIGGER categories_count_insert AFTER INSERT ON categories
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id = NEW.owner_id OR id IN (SELECT user_id FROM shares WHERE owner_id = NEW.owner_id);
END;
CREATE TRIGGER categories_count_update AFTER UPDATE ON categories
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (OLD.owner_id, NEW.owner_id)
       OR id IN (SELECT user_id FROM shares WHERE owner_id IN (OLD.owner_id, NEW.owner_id));
END;
CREATE TRIGGER categories_count_delete AFTER DELETE ON categories
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id = OLD.owner_id OR id IN (SELECT user_id FROM shares WHERE owner_id = OLD.owner_id);
END;

-- Reminders and attachments are part of their task's record. When the task itself is being
-- deleted its own trigger has already counted the change.
CREATE TRIGGER reminders_count_insert AFTER INSERT ON reminders
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (SELECT owner_id FROM todos WHERE id = NEW.todo_id)
       OR id IN (SELECT s.user_id FROM shares s JOIN todos t ON t.owner_id = s.owner_id WHERE t.id = NEW.todo_id);
END;
CREATE TRIGGER reminders_count_delete AFTER DELETE ON reminders
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (SELECT owner_id FROM todos WHERE id = OLD.todo_id)
       OR id IN (SELECT s.user_id FROM shares s JOIN todos t ON t.owner_id = s.owner_id WHERE t.id = OLD.todo_id);
END;
CREATE TRIGGER attachments_count_insert AFTER INSERT ON attachments
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (SELECT owner_id FROM todos WHERE id = NEW.todo_id)
       OR id IN (SELECT s.user_id FROM shares s JOIN todos t ON t.owner_id = s.owner_id WHERE t.id = NEW.todo_id);
END;
CREATE TRIGGER attachments_count_delete AFTER DELETE ON attachments
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (SELECT owner_id FROM todos WHERE id = OLD.todo_id)
       OR id IN (SELECT s.user_id FROM shares s JOIN todos t ON t.owner_id = s.owner_id WHERE t.id = OLD.todo_id);
END;

-- A share changes what its addressee sees and the share counts everyone else sees. Only the
-- "last opened" moment is left out: the list reads themselves write it.
CREATE TRIGGER shares_count_insert AFTER INSERT ON shares
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (NEW.owner_id, NEW.user_id) OR id IN (SELECT user_id FROM shares WHERE owner_id = NEW.owner_id);
END;
CREATE TRIGGER shares_count_update AFTER UPDATE OF owner_id, category_id, todo_id, email, user_id, access, status
    ON shares
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (OLD.owner_id, NEW.owner_id, OLD.user_id, NEW.user_id)
       OR id IN (SELECT user_id FROM shares WHERE owner_id IN (OLD.owner_id, NEW.owner_id));
END;
CREATE TRIGGER shares_count_delete AFTER DELETE ON shares
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id IN (OLD.owner_id, OLD.user_id) OR id IN (SELECT user_id FROM shares WHERE owner_id = OLD.owner_id);
END;

-- A person's name is shown on what they share and on their invitations.
CREATE TRIGGER users_count_profile AFTER UPDATE OF name, username, email, week_starts_on, show_weekend ON users
BEGIN
    UPDATE users SET change_count = change_count + 1
    WHERE id = NEW.id OR id IN (SELECT user_id FROM shares WHERE owner_id = NEW.id);
END;

CREATE TRIGGER calendar_events_count_insert AFTER INSERT ON calendar_events
BEGIN
    UPDATE users SET change_count = change_count + 1 WHERE id = NEW.owner_id;
END;
CREATE TRIGGER calendar_events_count_update AFTER UPDATE ON calendar_events
BEGIN
    UPDATE users SET change_count = change_count + 1 WHERE id IN (OLD.owner_id, NEW.owner_id);
END;
CREATE TRIGGER calendar_events_count_delete AFTER DELETE ON calendar_events
BEGIN
    UPDATE users SET change_count = change_count + 1 WHERE id = OLD.owner_id;
END;
CREATE TRIGGER calendar_feeds_count_update AFTER UPDATE OF name, colour ON calendar_feeds
BEGIN
    UPDATE users SET change_count = change_count + 1 WHERE id IN (OLD.owner_id, NEW.owner_id);
END;
