#pragma once

#include "sharing/share_target.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

class Database;

// The SQL behind the public link routes. Callers check ownership first.

// One link as its owner reads it; 404 when there is no such link.
nlohmann::json linkJsonById(Database& db, const std::string& publicBase, std::int64_t linkId);
// The target's links (at most one), as a list.
nlohmann::json linksJson(Database& db, const std::string& publicBase, const ShareTarget& target);

// What the link publishes; 404 when there is no such link.
ShareTarget publishedTarget(Database& db, std::int64_t linkId);
// The target's link, when it has one.
std::optional<std::int64_t> linkOf(Database& db, const ShareTarget& target);

// A new link with a fresh random token; returns its id.
std::int64_t insertLink(Database& db, std::int64_t ownerId, const ShareTarget& target);
void setLinkShowsCompleted(Database& db, std::int64_t linkId, bool showCompleted);
// The old address stops working at once.
void giveLinkNewToken(Database& db, std::int64_t linkId);
void deleteLink(Database& db, std::int64_t linkId);
