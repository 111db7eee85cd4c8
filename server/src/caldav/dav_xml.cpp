// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/dav_xml.h"

#include "http/html.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <mutex>

namespace dav {

namespace {

std::string_view text(const xmlChar* chars) {
    return chars ? std::string_view(reinterpret_cast<const char*>(chars)) : std::string_view();
}

Element convert(xmlNode* node) {
    Element element;
    element.name = {std::string(node->ns ? text(node->ns->href) : ""), std::string(text(node->name))};
    for (auto* attribute = node->properties; attribute; attribute = attribute->next) {
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        element.attributes.emplace_back(std::string(text(attribute->name)), std::string(text(value)));
        xmlFree(value);
    }
    for (auto* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            element.children.push_back(convert(child));
        else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            element.text += text(child->content);
    }
    return element;
}

std::string_view prefixOf(std::string_view ns) {
    if (ns == kDav)
        return "d";
    if (ns == kCalDav)
        return "c";
    if (ns == kCalendarServer)
        return "cs";
    if (ns == kAppleIcal)
        return "ical";
    return {};
}

} // namespace

const Element* Element::child(std::string_view ns, std::string_view local) const {
    for (const auto& element : children) {
        if (element.name.is(ns, local))
            return &element;
    }
    return nullptr;
}

std::vector<const Element*> Element::childrenNamed(std::string_view ns, std::string_view local) const {
    std::vector<const Element*> found;
    for (const auto& element : children) {
        if (element.name.is(ns, local))
            found.push_back(&element);
    }
    return found;
}

std::string Element::attribute(std::string_view local) const {
    for (const auto& [name, value] : attributes) {
        if (name == local)
            return value;
    }
    return {};
}

std::optional<Element> parse(std::string_view body) {
    // The library sets itself up on first use, which is not safe from two workers at once.
    static std::once_flag initialized;
    std::call_once(initialized, xmlInitParser);
    // No entity substitution, no DTD loading, no network: a request body is data, never a
    // reference to somewhere else.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(body.data(), static_cast<int>(body.size()), nullptr, nullptr, options), &xmlFreeDoc);
    if (!document)
        return std::nullopt;
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (!root)
        return std::nullopt;
    return convert(root);
}

namespace {

// The length of the UTF-8 sequence that starts at `text[at]` and the character it encodes, or 0
// when the bytes there are not a well-formed sequence (overlong, a surrogate, cut short).
std::size_t utf8Sequence(std::string_view text, std::size_t at, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
    if (overlong || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

// XML 1.0 carries neither most control characters nor U+FFFE and U+FFFF, not even as references.
bool xmlCarries(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

} // namespace

std::string xmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t character = 0;
        const auto length = utf8Sequence(text, at, character);
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD for a byte that is not UTF-8
            ++at;
            continue;
        }
        if (xmlCarries(character))
            out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string escaped(std::string_view raw) {
    // HTML's entities serve XML as well; a carriage return is escaped too, or the reader's
    // line-end normalization would take it out of the CRLF that iCalendar lines end in. Text
    // others wrote may hold what XML cannot carry: that is left out, so the answer stays XML.
    std::string out;
    for (const char c : escapeHtml(xmlText(raw))) {
        if (c == '\r')
            out += "&#13;";
        else
            out += c;
    }
    return out;
}

Writer::Writer()
    : m_text(R"(<?xml version="1.0" encoding="utf-8"?>)"
             "\n") {}

std::string Writer::tag(std::string_view ns, std::string_view local) const {
    return std::string(prefixOf(ns)) + ":" + std::string(local);
}

void Writer::open(std::string_view ns, std::string_view local) {
    m_text += "<" + tag(ns, local);
    // The namespaces are declared once, on the document element.
    if (!m_declaredNamespaces)
        m_text += R"( xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav")"
                  R"( xmlns:cs="http://calendarserver.org/ns/" xmlns:ical="http://apple.com/ns/ical/")";
    m_declaredNamespaces = true;
    m_text += ">";
}

void Writer::close(std::string_view ns, std::string_view local) {
    m_text += "</" + tag(ns, local) + ">";
}

void Writer::textElement(std::string_view ns, std::string_view local, std::string_view content) {
    m_text += "<" + tag(ns, local) + ">" + escaped(content) + "</" + tag(ns, local) + ">";
}

void Writer::empty(std::string_view ns, std::string_view local) {
    m_text += "<" + tag(ns, local) + "/>";
}

void Writer::emptyNamed(const Name& name) {
    if (!prefixOf(name.ns).empty())
        return empty(name.ns, name.local);
    // A name from a namespace we do not speak: its own default namespace, valid in any case.
    m_text += "<" + escaped(name.local) + R"( xmlns=")" + escaped(name.ns) + R"("/>)";
}

std::string Writer::finish() {
    return std::move(m_text);
}

} // namespace dav
