// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// Where the service lives. The build sets a default origin; `--api-base` or BRENU_API_BASE replace
// it at start so that tests and scripts/run can point at a local server.
class AppConfig {
public:
    AppConfig() = delete;

    // The service's origin, without a trailing slash, e.g. "https://api.brenu.app".
    static QString apiBase();
    // apiBase() + "/api": every endpoint path is appended to it.
    static QString apiUrl();
    // The build's own service ("/api" appended), whatever this run was pointed at.
    static QString defaultApiUrl();
    // The suffix the brand mark shows after the word "brenu", taken from the build's origin.
    static QString domainSuffix();

    // Replaces the whole address of the endpoints for this run (a server's discovery answer names
    // it); false, changing nothing, for one the client refuses.
    static bool setApiUrl(const QUrl& apiUrl);
    // Replaces the origin for this run. Returns false, and changes nothing, for an address the client
    // refuses (see isAcceptableApiBase).
    static bool setApiBase(const QString& origin);

    // Tokens travel in every request, so only https is accepted, plus plain http to this machine
    // itself (local development and tests), where nothing crosses a network.
    static bool isAcceptableApiBase(const QUrl& url);
};
