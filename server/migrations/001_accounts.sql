-- placeholder: replaced by the accounts schema
SELECT 1;
