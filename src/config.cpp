// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "config.h"

#include "build_config.h"

#include <QHostAddress>

namespace {

// Holds the endpoints' address for the whole process in one function-local string, which starts as
// the build's default and which both setters overwrite after passing the same check. Getters
// return copies, so a change reaches later calls and not strings already handed out. Each path
// into it strips trailing slashes, so endpoint paths can be appended directly.
QString& currentApiUrl() {
    // A build without a default server has none until the user names one at sign-in.
    static QString url = AppConfig::defaultApiUrl();
    return url;
}

QString withoutTrailingSlashes(QString text) {
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString AppConfig::apiBase() {
    const QString url = currentApiUrl();
    return url.endsWith(QLatin1String("/api")) ? url.chopped(4) : url;
}

QString AppConfig::apiUrl() {
    return currentApiUrl();
}

bool AppConfig::setApiUrl(const QUrl& apiUrl) {
    if (!isAcceptableApiBase(apiUrl))
        return false;
    currentApiUrl() = withoutTrailingSlashes(apiUrl.toString());
    return true;
}

QString AppConfig::defaultApiUrl() {
    const QString base = withoutTrailingSlashes(QStringLiteral(BRENU_DEFAULT_API_BASE));
    return base.isEmpty() ? QString() : base + QStringLiteral("/api");
}

QString AppConfig::domainSuffix() {
    // "https://api.brenu.app" shows as "brenu" followed by ".app".
    const QString host = QUrl(QStringLiteral(BRENU_DEFAULT_API_BASE)).host();
    // A host without a dot, or no host at all, gives -1 and so an empty suffix.
    const qsizetype dot = host.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : host.mid(dot);
}

bool AppConfig::setApiBase(const QString& origin) {
    const QString base = withoutTrailingSlashes(origin.trimmed());
    // Checked before "/api" is added; a blank origin fails here for want of a host.
    if (!isAcceptableApiBase(QUrl(base)))
        return false;
    currentApiUrl() = base + QStringLiteral("/api");
    return true;
}

bool AppConfig::isAcceptableApiBase(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}
