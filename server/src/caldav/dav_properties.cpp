// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "caldav/dav_properties.h"

#include <algorithm>

namespace dav {

namespace {

// Large, and fetched on purpose: not part of "every property".
bool isCalendarData(const Name& name) {
    return name.is(kCalDav, "calendar-data");
}

} // namespace

// A <prop> child takes precedence over <propname>. With neither, as for <allprop> or a request
// without a body element, the default kind, every property, stands.
PropRequest propRequest(const Element* parent) {
    PropRequest request;
    if (!parent)
        return request;
    if (const auto* prop = parent->child(kDav, "prop")) {
        request.kind = PropRequest::Kind::Listed;
        for (const auto& child : prop->children)
            request.names.push_back(child.name);
    } else if (parent->child(kDav, "propname")) {
        request.kind = PropRequest::Kind::Names;
    }
    return request;
}

// The root is opened here and closed in finish, so responses and the sync token must be added in
// between. Being the first element written, it also gets the namespace declarations that the
// prefixes of later elements rely on.
Multistatus::Multistatus() {
    m_out.open(kDav, "multistatus");
}

void Multistatus::add(const std::string& href, const Properties& properties, const PropRequest& request) {
    m_out.open(kDav, "response");
    m_out.textElement(kDav, "href", href);
    // Both lists point into the caller's properties and request, so they are good for this call
    // alone.
    std::vector<const std::pair<Name, std::string>*> found;
    std::vector<const Name*> missing;
    if (request.kind == PropRequest::Kind::Listed) {
        for (const auto& name : request.names) {
            const auto it = std::find_if(properties.begin(), properties.end(),
                                         [&](const auto& property) { return property.first == name; });
            if (it != properties.end())
                found.push_back(&*it);
            else
                missing.push_back(&name);
        }
    } else {
        // Serves both the All and the Names kind, which differ in whether values are written
        // below.
        for (const auto& property : properties) {
            if (!isCalendarData(property.first))
                found.push_back(&property);
        }
    }
    // When nothing was found and nothing is missing, an empty 200 block is still written, so the
    // response never consists of an href alone.
    if (!found.empty() || missing.empty()) {
        m_out.open(kDav, "propstat");
        m_out.open(kDav, "prop");
        for (const auto* property : found) {
            if (request.kind == PropRequest::Kind::Names || property->second.empty()) {
                m_out.emptyNamed(property->first);
            } else {
                m_out.open(property->first.ns, property->first.local);
                // The value is already XML and goes in unescaped; whoever fills Properties must
                // have escaped its text.
                m_out.raw(property->second);
                m_out.close(property->first.ns, property->first.local);
            }
        }
        m_out.close(kDav, "prop");
        m_out.textElement(kDav, "status", "HTTP/1.1 200 OK");
        m_out.close(kDav, "propstat");
    }
    // Absent properties get their own block, since a status covers a whole propstat: asking for
    // two names of which one exists yields one block with 200 and one with 404.
    if (!missing.empty()) {
        m_out.open(kDav, "propstat");
        m_out.open(kDav, "prop");
        for (const auto* name : missing)
            m_out.emptyNamed(*name);
        m_out.close(kDav, "prop");
        m_out.textElement(kDav, "status", "HTTP/1.1 404 Not Found");
        m_out.close(kDav, "propstat");
    }
    m_out.close(kDav, "response");
}

void Multistatus::addGone(const std::string& href) {
    m_out.open(kDav, "response");
    m_out.textElement(kDav, "href", href);
    // The status sits directly in the response, without a propstat, because it speaks of the
    // resource and not of its properties.
    m_out.textElement(kDav, "status", "HTTP/1.1 404 Not Found");
    m_out.close(kDav, "response");
}

void Multistatus::addSyncToken(const std::string& token) {
    m_out.textElement(kDav, "sync-token", token);
}

std::string Multistatus::finish() {
    m_out.close(kDav, "multistatus");
    // Writer::finish moves its text out, so call this once and add nothing afterwards.
    return m_out.finish();
}

std::string errorBody(std::string_view ns, std::string_view precondition, std::string_view inner,
                      std::string_view sentence) {
    Writer out;
    out.open(kDav, "error");
    // The inner text is XML that the caller has prepared and is written raw, unlike the sentence,
    // which is plain text and is escaped below.
    if (inner.empty()) {
        out.empty(ns, precondition);
    } else {
        out.open(ns, precondition);
        out.raw(inner);
        out.close(ns, precondition);
    }
    // Beside the condition, in a namespace of our own as other servers do: clients read the
    // condition and may show the sentence.
    if (!sentence.empty())
        out.raw(R"(<b:message xmlns:b="http://brenu.app/ns/">)" + escaped(sentence) + "</b:message>");
    out.close(kDav, "error");
    return out.finish();
}

} // namespace dav
