// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Files on tasks as the client sends and fetches them, and the files the server keeps.

#include "server_database.h"
#include "server_test_client.h"

#include <QDir>
#include <QStringList>

// Sends one multipart upload the way the client does: a single part "file" of generic bytes.
inline Reply upload(const TestServer& server, const std::string& access, std::int64_t todoId,
                    const std::string& filename, const std::string& bytes) {
    httplib::Client client(server.host().toStdString(), server.port());
    httplib::Headers headers;
    if (!access.empty())
        headers.emplace("Authorization", "Bearer " + access);
    const httplib::MultipartFormDataItems items{{"file", bytes, filename, "application/octet-stream"}};
    Reply reply;
    if (auto result =
            client.Post(("/api/todos/" + std::to_string(todoId) + "/attachments/").c_str(), headers, items)) {
        reply.status = result->status;
        reply.text = result->body;
        reply.body = json::parse(result->body, nullptr, false);
        if (reply.body.is_discarded())
            reply.body = nullptr;
    }
    return reply;
}

// GET of an absolute attachment address, with or without a token.
inline httplib::Result download(const TestServer& server, const std::string& url, const std::string& access) {
    const std::string prefix = server.baseUrl().toStdString();
    if (url.rfind(prefix, 0) != 0)
        qFatal("attachment url %s is not on this server", url.c_str());
    httplib::Client client(server.host().toStdString(), server.port());
    httplib::Headers headers;
    if (!access.empty())
        headers.emplace("Authorization", "Bearer " + access);
    return client.Get(url.substr(prefix.size()).c_str(), headers);
}

// The stored names of the files whose bytes the server keeps: files in the attachments folder
// beside SQLite, attachments with bytes in the database on PostgreSQL.
inline QStringList storedFiles(const TestServer& server) {
    if (!server.usesPostgres())
        return QDir(server.dataDir() + "/attachments").entryList(QDir::Files);
    QStringList names;
    for (const auto& name : serverDatabaseColumn(server, "SELECT stored_name FROM attachments a WHERE EXISTS "
                                                         "(SELECT 1 FROM attachment_chunks c WHERE "
                                                         "c.attachment_id = a.id) ORDER BY stored_name"))
        names.append(QString::fromStdString(name));
    return names;
}
