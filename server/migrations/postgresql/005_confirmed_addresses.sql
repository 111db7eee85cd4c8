-- An e-mail address proves nothing until its owner confirms it: shares waiting for an address
-- reach an account only once that account has confirmed it (or through the invitation's own
-- link). Accounts from before this migration start unconfirmed.
ALTER TABLE users ADD COLUMN email_confirmed BIGINT NOT NULL DEFAULT 0;

-- One-time confirmation links, kept only as SHA-256 hashes. A link confirms the address it was
-- sent to, and only while the account still has that address.
CREATE TABLE email_confirmations (
    token_hash BYTEA PRIMARY KEY,
    user_id BIGINT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    email CITEXT NOT NULL,
    expires_at BIGINT NOT NULL -- unix milliseconds
);
CREATE INDEX email_confirmations_user ON email_confirmations(user_id);
