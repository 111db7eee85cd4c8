-- Every account carries a count that grows with each change the account can see, so that a list
-- poll learns "nothing changed" from one row. As with SQLite (migration 012 there), triggers bump it
-- in the same transaction as the change, whichever code path makes it.
--
-- Who can see a change to something owned by X: X and everyone X has shared anything with.

-- Bumps the accounts in `direct` and everyone the accounts in `sharers` share with.
CREATE FUNCTION bump_change_counts(direct BIGINT[], sharers BIGINT[]) RETURNS void LANGUAGE sql AS $$
    UPDATE users SET change_count = change_count + 1
    WHERE id = ANY(direct) OR id IN (SELECT user_id FROM shares WHERE owner_id = ANY(sharers));
$$;

-- Tasks and groups: their owner (old and new) and everyone the owner shares with.
CREATE FUNCTION count_owned_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM bump_change_counts(ARRAY[NEW.owner_id], ARRAY[NEW.owner_id]);
    ELSIF TG_OP = 'UPDATE' THEN
        PERFORM bump_change_counts(ARRAY[OLD.owner_id, NEW.owner_id], ARRAY[OLD.owner_id, NEW.owner_id]);
    ELSE
        PERFORM bump_change_counts(ARRAY[OLD.owner_id], ARRAY[OLD.owner_id]);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER todos_count AFTER INSERT OR UPDATE OR DELETE ON todos
    FOR EACH ROW EXECUTE FUNCTION count_owned_change();
CREATE TRIGGER categories_count AFTER INSERT OR UPDATE OR DELETE ON categories
    FOR EACH ROW EXECUTE FUNCTION count_owned_change();

-- Reminders and attachments are part of their task's record. When the task itself is being
-- deleted its own trigger has already counted the change (and the task is gone by now).
CREATE FUNCTION count_task_part_change() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    task_owner BIGINT;
BEGIN
    IF TG_OP = 'DELETE' THEN
        SELECT owner_id INTO task_owner FROM todos WHERE id = OLD.todo_id;
    ELSE
        SELECT owner_id INTO task_owner FROM todos WHERE id = NEW.todo_id;
    END IF;
    IF task_owner IS NOT NULL THEN
        PERFORM bump_change_counts(ARRAY[task_owner], ARRAY[task_owner]);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER reminders_count AFTER INSERT OR DELETE ON reminders
    FOR EACH ROW EXECUTE FUNCTION count_task_part_change();
CREATE TRIGGER attachments_count AFTER INSERT OR DELETE ON attachments
    FOR EACH ROW EXECUTE FUNCTION count_task_part_change();

-- A share changes what its addressee sees and the share counts everyone else sees. Only the
-- "last opened" moment is left out: the list reads themselves write it.
CREATE FUNCTION count_share_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM bump_change_counts(ARRAY[NEW.owner_id, NEW.user_id], ARRAY[NEW.owner_id]);
    ELSIF TG_OP = 'UPDATE' THEN
        PERFORM bump_change_counts(ARRAY[OLD.owner_id, NEW.owner_id, OLD.user_id, NEW.user_id],
                                   ARRAY[OLD.owner_id, NEW.owner_id]);
    ELSE
        PERFORM bump_change_counts(ARRAY[OLD.owner_id, OLD.user_id], ARRAY[OLD.owner_id]);
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER shares_count_insert_delete AFTER INSERT OR DELETE ON shares
    FOR EACH ROW EXECUTE FUNCTION count_share_change();
CREATE TRIGGER shares_count_update AFTER UPDATE OF owner_id, category_id, todo_id, email, user_id, access, status
    ON shares FOR EACH ROW EXECUTE FUNCTION count_share_change();

-- A person's name is shown on what they share and on their invitations.
CREATE FUNCTION count_profile_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM bump_change_counts(ARRAY[NEW.id], ARRAY[NEW.id]);
    RETURN NULL;
END $$;
CREATE TRIGGER users_count_profile AFTER UPDATE OF name, username, email, week_starts_on, show_weekend
    ON users FOR EACH ROW EXECUTE FUNCTION count_profile_change();

-- Calendar events are seen by their owner alone.
CREATE FUNCTION count_calendar_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM bump_change_counts(ARRAY[NEW.owner_id], '{}');
    ELSIF TG_OP = 'UPDATE' THEN
        PERFORM bump_change_counts(ARRAY[OLD.owner_id, NEW.owner_id], '{}');
    ELSE
        PERFORM bump_change_counts(ARRAY[OLD.owner_id], '{}');
    END IF;
    RETURN NULL;
END $$;
CREATE TRIGGER calendar_events_count AFTER INSERT OR UPDATE OR DELETE ON calendar_events
    FOR EACH ROW EXECUTE FUNCTION count_calendar_change();
CREATE TRIGGER calendar_feeds_count_update AFTER UPDATE OF name, colour ON calendar_feeds
    FOR EACH ROW EXECUTE FUNCTION count_calendar_change();
