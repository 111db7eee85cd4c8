// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// Finding the service behind the address a user types at sign-in: made an address, refused before
// any request when it would carry a password in the clear, then asked what it is
// (`GET /.well-known/brenu`). Every failure is a sentence that names the server as typed.
namespace server_discovery {

struct ServerAddress {
    // Where the service lives, without "/api" and without a trailing slash.
    QUrl base;
    // The server as sentences name it: "todo.example.org", "127.0.0.1:8000".
    QString shown;
};

// `todo.example.org`, `https://todo.example.org/`, `http://127.0.0.1:8000`, or the service's
// address with "/api". Without a scheme, https. Empty with `refusal` set for an address that is
// none, or plain http to another computer.
std::optional<ServerAddress> readAddress(const QString& typed, QString* refusal);

// How a field shows the service at `apiUrl`: the host alone for https on its usual port, the
// whole origin otherwise.
QString shownAddress(const QUrl& apiUrl);

struct ServerDescription {
    QUrl apiUrl;
    QString version;
    bool signUpOpen = true;
    QString name;
};

enum class VersionFit { Fits, TooOld, TooNew };
// The versions this app speaks: from the oldest server it was made with up to the next major
// version of its own, which may change what the service answers.
VersionFit versionFit(const QString& serverVersion);

// Asks the server what it is. Throws ApiException with the sentence to show: no answer within
// `deadlineMs`, a certificate that cannot be trusted (never accepted), no brenu server, a
// version this app does not speak.
QCoro::Task<ServerDescription> describe(ServerAddress address, int deadlineMs = 10000);

} // namespace server_discovery
