// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sharing/share_target.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// What a public page shows, found by the token in its address.
struct PublishedLink {
    std::int64_t id = 0;
    std::int64_t ownerId = 0;
    ShareTarget target;
    bool showCompleted = true;
};
std::optional<PublishedLink> findPublishedLink(Database& db, const std::string& token);
void notePublicView(Database& db, std::int64_t linkId);

struct PublishedTask {
    std::string title;
    std::string notes;
    std::int64_t priority = 2;
    std::optional<std::string> dueDate;
    std::optional<std::string> dueTime;
    std::optional<std::int64_t> estimatedMinutes;
    bool completed = false;
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> groupName;
};
// The tasks the page lists, open ones first and then by due moment: the one task, or the group's
// and its sub-groups' tasks (finished ones only when the link shows them). Auto-completion applies.
std::vector<PublishedTask> publishedTasks(Database& db, const PublishedLink& link);

// Pages reach anyone holding the address, so people appear by name, never by e-mail address.
std::string publicName(Database& db, std::int64_t userId);
