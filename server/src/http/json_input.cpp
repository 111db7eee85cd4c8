// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "http/json_input.h"

#include "http/http_error.h"

// Reads typed fields from a parsed JSON body, ending in nothing, a value or a thrown error that
// names the key. The optional readers settle absence first and check the type after it, and the
// required readers build on them, turning nothing into the caller's own sentence. No reader trims
// or measures text, so a required string may still be empty or blank; the two string helpers at
// the end serve callers that care.
bool hasKey(const nlohmann::json& body, const std::string& key) {
    return body.contains(key);
}

bool isNullOrAbsent(const nlohmann::json& body, const std::string& key) {
    // The order matters, since at() throws on a missing key. A body that is not an object contains
    // no key, so its fields read as absent.
    return !body.contains(key) || body.at(key).is_null();
}

std::optional<std::string> optionalString(const nlohmann::json& body, const std::string& key) {
    if (isNullOrAbsent(body, key))
        return std::nullopt;
    const auto& value = body.at(key);
    if (!value.is_string())
        throw fieldError(key, "This must be text.");
    return value.get<std::string>();
}

std::optional<std::int64_t> optionalInteger(const nlohmann::json& body, const std::string& key) {
    if (isNullOrAbsent(body, key))
        return std::nullopt;
    const auto& value = body.at(key);
    // Unsigned values also count as integers for the library, so they are excluded here and
    // range-checked below; -5 takes this branch.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    // 9223372036854775807 still fits, while 9223372036854775808 falls through to the error instead
    // of wrapping negative. So does 2.0, which is stored as a float.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    throw fieldError(key, "This must be a whole number.");
}

std::optional<bool> optionalBool(const nlohmann::json& body, const std::string& key) {
    if (isNullOrAbsent(body, key))
        return std::nullopt;
    const auto& value = body.at(key);
    if (!value.is_boolean())
        throw fieldError(key, "This must be true or false.");
    return value.get<bool>();
}

std::string requiredString(const nlohmann::json& body, const std::string& key,
                           const std::string& missingSentence) {
    auto value = optionalString(body, key);
    if (!value)
        throw fieldError(key, missingSentence);
    return *value;
}

std::int64_t requiredInteger(const nlohmann::json& body, const std::string& key,
                             const std::string& missingSentence) {
    auto value = optionalInteger(body, key);
    if (!value)
        throw fieldError(key, missingSentence);
    return *value;
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    // Empty or blank text ends here, because substr() would throw with npos as its start.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const unsigned char c : text) {
        // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so the two bytes C3 A9
        // count once.
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}
