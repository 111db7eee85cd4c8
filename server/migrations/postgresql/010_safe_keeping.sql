-- What the server keeps of what others wrote, made safe to keep.

-- A repeatable write whose answer held a token or a password remembers only that it was answered:
-- a repeat is told so rather than given the secret again. Answers kept so far lose theirs.
ALTER TABLE idempotency_keys ADD COLUMN withheld INTEGER NOT NULL DEFAULT 0;
UPDATE idempotency_keys SET headers = '[]', body = '', withheld = 1
    WHERE status IS NOT NULL AND (body LIKE '%"refresh":%' OR body LIKE '%"password":%');

-- A list's address is a name its owner chose or its id; a chosen name of digits alone could be
-- taken for another list's id, so such names give way to the list's own id. Names that cannot
-- address a resource ("." and "..", control characters) give way to the server's own names too.
UPDATE categories SET dav_name = NULL
    WHERE dav_name ~ '^[0-9]*$' OR dav_name IN ('.', '..') OR dav_name ~ '[[:cntrl:]]';
UPDATE todos SET dav_name = NULL
    WHERE dav_name IN ('', '.', '..') OR dav_name ~ '[[:cntrl:]]';

-- Where a repeating task's open occurrence stands in its series (from 0), so that the next one is
-- found from there instead of from the series' first date. Unknown (NULL) for series stored before:
-- they count their completions instead.
ALTER TABLE todos ADD COLUMN series_index BIGINT;
