// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Writes JSON text straight into a string, for answers too large to build as a JSON tree first
// (the task list). Output matches nlohmann::json::dump() with invalid UTF-8 replaced by U+FFFD.
// The caller keeps the structure well formed; the writer only places commas and escapes.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out)
        : m_out(out) {}

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    void key(std::string_view name);

    void value(std::string_view text);
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(const char* text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(bool flag);
    void null();
    template <typename T> void value(const std::optional<T>& maybe) {
        if (maybe)
            value(*maybe);
        else
            null();
    }
    // Text that is already JSON (one complete value).
    void raw(std::string_view json);

    template <typename T> void member(std::string_view name, const T& v) {
        key(name);
        value(v);
    }

private:
    void separate() {
        if (m_needComma)
            m_out += ',';
        m_needComma = false;
    }
    void open(char bracket) {
        separate();
        m_out += bracket;
    }
    void close(char bracket) {
        m_out += bracket;
        m_needComma = true;
    }
    void writeString(std::string_view text);

    std::string& m_out;
    bool m_needComma = false;
};
