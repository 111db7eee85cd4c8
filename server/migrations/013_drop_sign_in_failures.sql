-- Failed sign-ins are counted in memory per account and client address now.
DROP TABLE sign_in_failures;
