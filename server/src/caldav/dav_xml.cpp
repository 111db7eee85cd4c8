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

std::string escaped(std::string_view raw) {
    // HTML's entities serve XML as well; a carriage return is escaped too, or the reader's
    // line-end normalization would take it out of the CRLF that iCalendar lines end in.
    std::string out;
    for (const char c : escapeHtml(raw)) {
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
