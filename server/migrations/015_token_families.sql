-- Every token belongs to the sign-in it came from, its family. A refresh token is kept, marked
-- spent, once it has been exchanged: when it comes back, a copy of it is in other hands, and the
-- whole family is revoked.
ALTER TABLE auth_tokens ADD COLUMN family TEXT;
ALTER TABLE auth_tokens ADD COLUMN spent_at INTEGER; -- unix milliseconds; NULL while the token is live
CREATE INDEX auth_tokens_family ON auth_tokens(family);
