// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class Database;
struct RequestContext;

// Conditional answers for the lists a signed-in client polls.
//
// The answer carries a strong `ETag` that names the user's change count, the request target
// (path and query string exactly as sent) and the answer format. A request whose
// `If-None-Match` names that tag (or is "*") is answered 304 with no body, and the handler stops;
// otherwise the tag is set on the response and the handler builds the full answer.
//
// Call while holding the database, after any time-driven change the list would make (auto-
// completion), so that the count read here is the one the answer is built from.
// Returns true when the 304 has been sent.
bool answeredNotModified(RequestContext& ctx, Database& db);
