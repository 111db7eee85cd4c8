-- Repeat rules mean what RFC 5545 says, as every other calendar client reads them: a monthly rule
-- on day 29, 30 or 31 skips months without that day. Until now the server moved such dates to the
-- month's last day instead; the rules stored so far are rewritten to the form that says so
-- ("that day, or the month's last day"), which keeps the dates their users saw and reads alike
-- everywhere.

UPDATE todos SET recurrence = btrim(replace(';' || recurrence || ';', ';BYMONTHDAY=29;',
        ';BYMONTHDAY=28,29;BYSETPOS=-1;'), ';')
    WHERE recurrence LIKE '%FREQ=MONTHLY%' AND ';' || recurrence || ';' LIKE '%;BYMONTHDAY=29;%'
      AND recurrence NOT LIKE '%BYDAY=%' AND recurrence NOT LIKE '%BYSETPOS=%';
UPDATE todos SET recurrence = btrim(replace(';' || recurrence || ';', ';BYMONTHDAY=30;',
        ';BYMONTHDAY=28,29,30;BYSETPOS=-1;'), ';')
    WHERE recurrence LIKE '%FREQ=MONTHLY%' AND ';' || recurrence || ';' LIKE '%;BYMONTHDAY=30;%'
      AND recurrence NOT LIKE '%BYDAY=%' AND recurrence NOT LIKE '%BYSETPOS=%';
UPDATE todos SET recurrence = btrim(replace(';' || recurrence || ';', ';BYMONTHDAY=31;',
        ';BYMONTHDAY=28,29,30,31;BYSETPOS=-1;'), ';')
    WHERE recurrence LIKE '%FREQ=MONTHLY%' AND ';' || recurrence || ';' LIKE '%;BYMONTHDAY=31;%'
      AND recurrence NOT LIKE '%BYDAY=%' AND recurrence NOT LIKE '%BYSETPOS=%';
UPDATE todos SET recurrence = recurrence || ';BYMONTHDAY=28,29;BYSETPOS=-1'
    WHERE recurrence LIKE '%FREQ=MONTHLY%' AND recurrence NOT LIKE '%BYMONTHDAY=%'
      AND recurrence NOT LIKE '%BYDAY=%' AND recurrence NOT LIKE '%BYSETPOS=%'
      AND substr(COALESCE(recurrence_start, due_date), 9, 2) = '29';
UPDATE todos SET recurrence = recurrence || ';BYMONTHDAY=28,29,30;BYSETPOS=-1'
    WHERE recurrence LIKE '%FREQ=MONTHLY%' AND recurrence NOT LIKE '%BYMONTHDAY=%'
      AND recurrence NOT LIKE '%BYDAY=%' AND recurrence NOT LIKE '%BYSETPOS=%'
      AND substr(COALESCE(recurrence_start, due_date), 9, 2) = '30';
UPDATE todos SET recurrence = recurrence || ';BYMONTHDAY=28,29,30,31;BYSETPOS=-1'
    WHERE recurrence LIKE '%FREQ=MONTHLY%' AND recurrence NOT LIKE '%BYMONTHDAY=%'
      AND recurrence NOT LIKE '%BYDAY=%' AND recurrence NOT LIKE '%BYSETPOS=%'
      AND substr(COALESCE(recurrence_start, due_date), 9, 2) = '31';
