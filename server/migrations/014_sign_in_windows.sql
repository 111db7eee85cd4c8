-- Sign-in and sign-up attempts per account and client address, counted in the database so that
-- every server node on it sees the same counts (see accounts/sign_in_throttle.h).
CREATE TABLE sign_in_windows (
    kind TEXT NOT NULL,     -- 'account' (subject: account, newline, address), 'address' or 'sign-up'
    subject TEXT NOT NULL,
    attempts INTEGER NOT NULL,
    started_at INTEGER NOT NULL, -- unix milliseconds of the window's first attempt
    PRIMARY KEY (kind, subject)
);
