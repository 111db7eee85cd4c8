// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The XML of WebDAV requests and answers. Requests are read into a small tree of their own so
// that the XML library stays in this one place; answers are written as text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dav {

inline constexpr std::string_view kDav = "DAV:";
inline constexpr std::string_view kCalDav = "urn:ietf:params:xml:ns:caldav";
inline constexpr std::string_view kCalendarServer = "http://calendarserver.org/ns/";
inline constexpr std::string_view kAppleIcal = "http://apple.com/ns/ical/";

// A property or element name with its namespace.
struct Name {
    std::string ns;
    std::string local;
    bool is(std::string_view wantedNs, std::string_view wantedLocal) const {
        return ns == wantedNs && local == wantedLocal;
    }
    bool operator==(const Name&) const = default;
};

struct Element {
    Name name;
    std::vector<std::pair<std::string, std::string>> attributes; // by local name
    std::vector<Element> children;
    std::string text; // the element's own text, white space kept

    const Element* child(std::string_view ns, std::string_view local) const;
    std::vector<const Element*> childrenNamed(std::string_view ns, std::string_view local) const;
    std::string attribute(std::string_view local) const;
};

// The document element of a request body; nullopt when the body is not well-formed XML. Entities
// are not expanded and nothing is fetched from the network.
std::optional<Element> parse(std::string_view body);

// The text with what XML 1.0 cannot carry left out (control characters other than tab and line
// ends, U+FFFE, U+FFFF) and each byte that is not UTF-8 replaced by U+FFFD.
std::string xmlText(std::string_view text);

// Text for use inside an element or a quoted attribute, always well-formed XML.
std::string escaped(std::string_view text);

// The answer's XML builder: every element with a known namespace gets its usual prefix.
class Writer {
public:
    Writer();
    void open(std::string_view ns, std::string_view local);
    void close(std::string_view ns, std::string_view local);
    // <local>text</local>
    void textElement(std::string_view ns, std::string_view local, std::string_view text);
    // <local/>
    void empty(std::string_view ns, std::string_view local);
    // An element named by whoever asked for it, with a namespace of its own when it is unusual.
    void emptyNamed(const Name& name);
    // Markup already written by the caller.
    void raw(std::string_view markup) { m_text += markup; }
    // Bytes written so far.
    std::size_t size() const { return m_text.size(); }
    std::string finish();

private:
    std::string tag(std::string_view ns, std::string_view local) const;
    std::string m_text;
    bool m_declaredNamespaces = false;
};

} // namespace dav
