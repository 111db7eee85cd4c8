// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The properties of WebDAV resources, and the multistatus answers that carry them.

#include "caldav/dav_xml.h"

#include <string>
#include <utility>
#include <vector>

namespace dav {

// What a PROPFIND or REPORT asks for: every property, only their names, or those listed.
struct PropRequest {
    enum class Kind { All, Names, Listed };
    Kind kind = Kind::All;
    std::vector<Name> names;
};

// Reads the <prop>, <allprop> or <propname> child of `parent`; all properties without one.
PropRequest propRequest(const Element* parent);

// A resource's properties: each name with the XML inside its element (empty for none).
using Properties = std::vector<std::pair<Name, std::string>>;

// <multistatus> around what `body` writes, as a 207 answer's text.
class Multistatus {
public:
    Multistatus();
    // One <response>: the properties asked for under 200, those the resource lacks under 404.
    void add(const std::string& href, const Properties& properties, const PropRequest& request);
    // One <response> for a member that is gone (a sync report's deletions, a missing href).
    void addGone(const std::string& href);
    // The sync report's new token, after the responses.
    void addSyncToken(const std::string& token);
    // Bytes written so far, to hold an answer to its bound while it grows.
    std::size_t size() const { return m_out.size(); }
    std::string finish();

private:
    Writer m_out;
};

// <d:error><precondition/></d:error> for a refused request, with a sentence for the person
// behind the client when there is one.
std::string errorBody(std::string_view ns, std::string_view precondition, std::string_view inner = {},
                      std::string_view sentence = {});

} // namespace dav
