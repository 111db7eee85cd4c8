// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A CalDAV client for the server tests: requests signed with an app password, and multistatus
// answers read as XML (namespaces and all), never compared as text.

#include "server_test_client.h"

#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

// One property of a <response>: its text (all of it, children included) and the names of its
// child elements ("DAV: collection"), with the "name" attribute where one is given.
struct DavProperty {
    QString text;
    QStringList children;
};

// One <response> of a multistatus answer. Its properties are split by the status of the <propstat>
// they came in: those with 200 go to `found` with their content, the others to `missing` by name.
struct DavResponse {
    QString href;
    QString status;                       // the response's own status, for members that are gone
    std::map<QString, DavProperty> found; // by "namespace local"
    QStringList missing;
};

struct DavReply {
    Reply reply;
    bool wellFormed = false;
    std::vector<DavResponse> responses;
    QString syncToken;
    QStringList errorConditions; // the children of a <d:error> answer
    QString errorMessage;        // the sentence beside them, if any

    // Finds the first response whose href ends in `hrefEnd`, so a test can name a resource by its
    // last path segment. The pointer leads into `responses` and is valid only while this DavReply
    // lives unchanged; it is null when nothing matches.
    const DavResponse* response(const QString& hrefEnd) const {
        for (const auto& response : responses) {
            if (response.href.endsWith(hrefEnd))
                return &response;
        }
        return nullptr;
    }
    QStringList hrefs() const {
        QStringList list;
        for (const auto& response : responses)
            list << response.href;
        return list;
    }
};

// Joins namespace and local name with a space, giving names such as "DAV: prop". Comparisons then
// do not depend on the prefixes the server picks.
inline QString davName(const QXmlStreamReader& xml) {
    return xml.namespaceUri().toString() + " " + xml.name().toString();
}

// Reads a multistatus or error body.
inline DavReply readDav(const Reply& reply) {
    DavReply dav;
    dav.reply = reply;
    // An empty body returns early with `wellFormed` still false, so it does not pass for a valid
    // document.
    if (reply.text.empty())
        return dav;
    QXmlStreamReader xml(QByteArray::fromStdString(reply.text));
    DavResponse current;
    QString propstatStatus;
    // Properties wait here until their <propstat> closes, because its status may follow them and
    // decides whether they were found.
    std::map<QString, DavProperty> props;
    // The names of the open elements, outermost first. Depth tells apart elements of the same
    // name: a <status> at depth 3 belongs to the response, one at depth 4 to a propstat.
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = davName(xml);
            const auto parent = path.isEmpty() ? QString() : path.last();
            path << name;
            if (parent == "DAV: error" && name == "http://brenu.app/ns/ message") {
                dav.errorMessage = xml.readElementText();
                // readElementText() has already consumed the end tag, so the end-element branch
                // will not pop this name. Without this line every later depth would be off by one.
                path.removeLast();
            } else if (parent == "DAV: error") {
                dav.errorConditions << name;
            } else if (parent == "DAV: prop") {
                // The entry is made at the start tag, so a property with no content is still
                // reported.
                props[name] = {};
            } else if (path.size() > 4 && path[path.size() - 3] == "DAV: prop") {
                // A child of a property.
                auto child = name;
                // The attribute keeps apart children that share a tag: a `comp` element named
                // VTODO ends in "comp=VTODO".
                if (xml.attributes().hasAttribute("name"))
                    child += "=" + xml.attributes().value("name").toString();
                props[path[path.size() - 2]].children << child;
            }
        } else if (xml.isCharacters()) {
            // The reader may deliver one text in several pieces, so each branch below appends
            // instead of assigning.
            const auto text = xml.text().toString();
            if (path.endsWith("DAV: href") && path.size() == 3)
                current.href += text;
            else if (path.size() == 3 && path.last() == "DAV: status")
                current.status += text;
            else if (path.size() == 2 && path.last() == "DAV: sync-token")
                dav.syncToken += text;
            else if (path.size() == 4 && path.last() == "DAV: status")
                propstatStatus += text;
            else {
                // Property text: the property is the element right under <prop>.
                const auto at = path.indexOf("DAV: prop");
                // Drops whitespace outside <prop>, where `at` is -1, and whitespace directly
                // inside it, where no property is open.
                if (at >= 0 && at + 1 < path.size())
                    props[path[at + 1]].text += text;
            }
        } else if (xml.isEndElement()) {
            const auto name = path.takeLast();
            if (name == "DAV: propstat") {
                for (auto& [key, value] : props) {
                    // The spaces around 200 match the code as a word of its own in a status line
                    // such as "HTTP/1.1 200 OK".
                    if (propstatStatus.contains(" 200 "))
                        current.found[key] = value;
                    else
                        current.missing << key;
                }
                // Both are emptied for the next <propstat> of the same response; otherwise the
                // properties just found would be filed again under its status.
                props.clear();
                propstatStatus.clear();
            } else if (name == "DAV: response") {
                dav.responses.push_back(std::move(current));
                current = {};
            }
        }
    }
    // A parse error also ends the loop, so `responses` may hold what was read before it. Check
    // this flag before relying on the list.
    dav.wellFormed = !xml.hasError();
    return dav;
}

class DavSession {
public:
    DavSession(const TestServer& server, const std::string& user, const std::string& password)
        : m_client(server.host().toStdString(), server.port()) {
        m_client.set_read_timeout(30, 0);
        m_auth = httplib::make_basic_authentication_header(user, password);
    }

    Reply send(const std::string& method, const std::string& path, const std::string& body = "",
               httplib::Headers extra = {}) {
        httplib::Request request;
        request.method = method;
        request.path = path;
        request.headers = std::move(extra);
        if (!m_auth.first.empty())
            request.headers.insert(m_auth);
        request.body = body;
        // A body gets a type that fits the method, calendar text for PUT and XML for the rest,
        // unless the caller passed a Content-Type in `extra`.
        if (!body.empty() && !request.has_header("Content-Type"))
            request.headers.emplace("Content-Type", method == "PUT" ? "text/calendar; charset=utf-8"
                                                                    : "application/xml; charset=utf-8");
        return replyOf(m_client.send(request));
    }

    // `props` is pasted in as raw XML, so it must be well formed and use the prefixes declared
    // here: d, c, cs and ical.
    DavReply propfind(const std::string& path, const std::string& depth, const std::string& props) {
        const std::string body =
            R"(<?xml version="1.0"?><d:propfind xmlns:d="DAV:")"
            R"( xmlns:c="urn:ietf:params:xml:ns:caldav" xmlns:cs="http://calendarserver.org/ns/")"
            R"( xmlns:ical="http://apple.com/ns/ical/"><d:prop>)" +
            props + "</d:prop></d:propfind>";
        return readDav(send("PROPFIND", path, body, {{"Depth", depth}}));
    }
    DavReply report(const std::string& path, const std::string& body) {
        return readDav(send("REPORT", path, body, {{"Depth", "1"}}));
    }
    Reply put(const std::string& path, const std::string& ics, httplib::Headers extra = {}) {
        return send("PUT", path, ics, std::move(extra));
    }
    Reply get(const std::string& path) { return send("GET", path); }
    Reply del(const std::string& path, httplib::Headers extra = {}) {
        return send("DELETE", path, "", std::move(extra));
    }

private:
    httplib::Client m_client;
    std::pair<std::string, std::string> m_auth;
};

// A VTODO in a calendar object, with `lines` inside the task.
inline std::string vtodo(const std::string& uid, const std::string& lines) {
    // Each line in `lines` must end in "\r\n", since END:VTODO follows directly.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//brenu tests//EN\r\nBEGIN:VTODO\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T090000Z\r\n" + lines + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// The unfolded lines of an iCalendar text.
inline QStringList icsLines(const std::string& text) {
    QString unfolded = QString::fromStdString(text);
    // Unfolding has to come before the split. It removes the line break and one blank, so "ab\r\n
    // cd" becomes "ab cd" and the second space survives as content.
    unfolded.replace("\r\n ", "").replace("\r\n\t", "");
    return unfolded.split("\r\n", Qt::SkipEmptyParts);
}
