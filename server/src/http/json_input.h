// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Reading fields of a request body. Every wrong type answers 400 on that field, so a request is
// either taken whole or refused before anything changes.
//
// A key may be absent (not given), null, or hold a value; PATCH bodies tell the three apart.
bool hasKey(const nlohmann::json& body, const std::string& key);
bool isNullOrAbsent(const nlohmann::json& body, const std::string& key);

// The value when the key holds one; nothing when absent or null; 400 on any other type.
std::optional<std::string> optionalString(const nlohmann::json& body, const std::string& key);
std::optional<std::int64_t> optionalInteger(const nlohmann::json& body, const std::string& key);
std::optional<bool> optionalBool(const nlohmann::json& body, const std::string& key);

// Like the above, but absent or null is refused with `missingSentence`.
std::string requiredString(const nlohmann::json& body, const std::string& key,
                           const std::string& missingSentence);
std::int64_t requiredInteger(const nlohmann::json& body, const std::string& key,
                             const std::string& missingSentence);

// Text trimmed of surrounding white space.
std::string trimmed(const std::string& text);
// Length in characters (code points) of UTF-8 text.
std::size_t characterCount(const std::string& text);
