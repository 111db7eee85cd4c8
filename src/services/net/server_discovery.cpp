// SPDX-FileCopyrightText: 2027 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/server_discovery.h"

#include "build_config.h"
#include "config.h"
#include "platform/log_categories.h"
#include "services/net/api_exception.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslError>
#include <QTimer>
#include <QVersionNumber>
#include <memory>

namespace server_discovery {

namespace {

// The oldest server whose answers this app reads.
const QVersionNumber oldestServer(0, 1);

QString withoutTrailingSlashes(QString text) {
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// QUrl::port() gives -1 when the address names no port, which counts as usual. An explicit port is
// usual only for its own scheme: 443 under http is not.
bool usualPort(const QUrl& url) {
    return url.port() < 0 || (url.scheme() == u"https" && url.port() == 443) ||
           (url.scheme() == u"http" && url.port() == 80);
}

QString hostAndPort(const QUrl& url) {
    QString host = url.host();
    // QUrl::host() returns an IPv6 address without brackets. They are put back so that the port's
    // colon can be told from the address's own: "::1" with port 8000 reads "[::1]:8000".
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return usualPort(url) ? host : host + QLatin1Char(':') + QString::number(url.port());
}

struct Fetched {
    int status = 0;
    QByteArray body;
};

// One GET, answered with whatever HTTP status came back; only a refused certificate, a lost
// connection or a missed deadline throws. `url` and `shown` are taken by value because the
// coroutine's frame must own them while it is suspended. `network` is borrowed and has to outlive
// the task, which describe() ensures by awaiting it.
QCoro::Task<Fetched> fetch(QNetworkAccessManager* network, QUrl url, QString shown, int deadlineMs) {
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* raw = network->get(request);
    // The reply is released on every way out, throws included. It goes through deleteLater because
    // the coroutine may be resumed from the reply's own finished signal, where deleting the sender
    // outright would be unsafe.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        raw, [](QNetworkReply* r) { r->deleteLater(); });
    QString certificateProblem;
    // The slot only records the first error and never calls ignoreSslErrors(), so Qt goes on to
    // fail the handshake.
    QObject::connect(raw, &QNetworkReply::sslErrors, raw,
                     [&certificateProblem](const QList<QSslError>& errors) {
                         if (!errors.isEmpty() && certificateProblem.isEmpty())
                             certificateProblem = errors.first().errorString();
                     });
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // This timer bounds the whole exchange, whereas the manager's transfer timeout only fires when
    // bytes stop flowing. abort() makes the reply finish, which resumes the co_await below; `late`
    // then tells this abort from other failures.
    QObject::connect(&deadline, &QTimer::timeout, raw, [&late, raw] {
        late = true;
        raw->abort();
    });
    deadline.start(deadlineMs);
    co_await raw;
    deadline.stop();
    // Must come before the status check: a failed handshake leaves no HTTP status either and would
    // otherwise be reported as an unreachable server.
    if (!certificateProblem.isEmpty() || raw->error() == QNetworkReply::SslHandshakeFailedError) {
        qCDebug(lcNet).noquote() << "Discovery: the certificate of" << shown
                                 << "is refused:" << certificateProblem << raw->errorString();
        const QString reason = certificateProblem.isEmpty() ? raw->errorString() : certificateProblem;
        throw ApiException(QStringLiteral("The certificate of %1 cannot be trusted: %2").arg(shown, reason));
    }
    // Qt also sets error() for answers such as 404, so the presence of a status, not error(),
    // decides whether the server answered. `late` is tested as well because an abort after the
    // headers leaves a valid status with a body cut short.
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (late || !status.isValid()) {
        qCDebug(lcNet).noquote() << "Discovery: no answer from" << shown
                                 << (late ? "in time" : raw->errorString());
        throw ApiException(QStringLiteral("Could not reach %1.").arg(shown));
    }
    co_return Fetched{status.toInt(), raw->readAll()};
}

// Anything that is not a JSON object, a proxy's HTML page for instance, parses to an empty object,
// so its "service" is an empty string and it is turned away like a foreign service.
std::optional<ServerDescription> readDescription(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonObject answer = document.object();
    if (answer.value(QLatin1String("service")).toString() != u"brenu")
        return std::nullopt;
    ServerDescription description;
    // A missing "api" gives an empty URL, which describe() replaces with the default path.
    description.apiUrl = QUrl(withoutTrailingSlashes(answer.value(QLatin1String("api")).toString()));
    description.version = answer.value(QLatin1String("version")).toString();
    // A server that leaves "sign_up" out, or sends something other than a boolean, counts as open.
    description.signUpOpen = answer.value(QLatin1String("sign_up")).toBool(true);
    description.name = answer.value(QLatin1String("name")).toString();
    return description;
}

} // namespace

std::optional<ServerAddress> readAddress(const QString& typed, QString* refusal) {
    QString text = typed.trimmed();
    if (text.isEmpty()) {
        *refusal = QStringLiteral("Enter your server's address");
        return std::nullopt;
    }
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A query or fragment is refused because describe() appends paths to the address as text, and
    // they would end up inside it.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() ||
        url.hasFragment() || (scheme != u"https" && scheme != u"http")) {
        *refusal = QStringLiteral("%1 is not a server address.").arg(typed.trimmed());
        return std::nullopt;
    }
    url.setScheme(scheme);
    QString path = withoutTrailingSlashes(url.path());
    if (path.endsWith(QLatin1String("/api")))
        path.chop(4);
    url.setPath(path);
    if (!AppConfig::isAcceptableApiBase(url)) {
        *refusal = QStringLiteral("brenu only talks to other computers over https.");
        return std::nullopt;
    }
    const QString shown = hostAndPort(url) + path;
    return ServerAddress{url, shown};
}

QString shownAddress(const QUrl& apiUrl) {
    QString path = withoutTrailingSlashes(apiUrl.path());
    if (path.endsWith(QLatin1String("/api")))
        path.chop(4);
    if (apiUrl.scheme() == u"https" && usualPort(apiUrl))
        return apiUrl.host() + path;
    QUrl origin = apiUrl;
    origin.setPath(path);
    return withoutTrailingSlashes(origin.toString());
}

VersionFit versionFit(const QString& serverVersion) {
    const QVersionNumber server = QVersionNumber::fromString(serverVersion);
    const QVersionNumber own = QVersionNumber::fromString(QStringLiteral(BRENU_VERSION));
    // An absent or unreadable version parses to null and counts as too old.
    if (server.isNull() || server < oldestServer)
        return VersionFit::TooOld;
    // Only the major number sets the upper limit: an app at 1.4 accepts a server at 1.9 and
    // refuses one at 2.0.
    if (server.majorVersion() > own.majorVersion())
        return VersionFit::TooNew;
    return VersionFit::Fits;
}

// `network` lives in this coroutine's frame, so it outlasts both awaited requests. Each of them
// gets the full `deadlineMs`: with the default 10000, a 404 followed by a silent second address
// can take up to about 20 seconds.
QCoro::Task<ServerDescription> describe(ServerAddress address, int deadlineMs) {
    QNetworkAccessManager network;
    // A redirect must not take the question, and then the password, to another origin.
    network.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    network.setTransferTimeout(deadlineMs);
    const QString base = withoutTrailingSlashes(address.base.toString());
    const QString shown = address.shown;
    const QUrl wellKnown(base + QStringLiteral("/.well-known/brenu"));
    Fetched answer = co_await fetch(&network, wellKnown, shown, deadlineMs);
    // Behind a proxy that only passes the service's own paths, the second address answers.
    if (answer.status == 404) {
        const QUrl server(base + QStringLiteral("/api/server/"));
        answer = co_await fetch(&network, server, shown, deadlineMs);
    }
    std::optional<ServerDescription> description;
    // Any other status leaves the description empty and so ends in the same sentence as a body
    // that is not brenu's.
    if (answer.status == 200)
        description = readDescription(answer.body);
    if (!description) {
        qCDebug(lcNet).noquote() << "Discovery:" << shown << "answered HTTP" << answer.status
                                 << "without a brenu description";
        throw ApiException(QStringLiteral("%1 does not look like a brenu server.").arg(shown));
    }
    if (description->apiUrl.isEmpty())
        description->apiUrl = QUrl(base + QStringLiteral("/api"));
    // The server may name an API address on another host or scheme than the one typed, so the
    // check readAddress() made on the typed address does not cover it.
    if (!AppConfig::isAcceptableApiBase(description->apiUrl))
        throw ApiException(QStringLiteral("brenu only talks to other computers over https."));
    switch (versionFit(description->version)) {
    case VersionFit::TooOld:
        throw ApiException(QStringLiteral("%1 runs a brenu server too old for this app (version %2). Ask its "
                                          "administrator to update it.")
                               .arg(shown, description->version));
    case VersionFit::TooNew:
        throw ApiException(
            QStringLiteral("%1 runs a brenu server too new for this app (version %2). Update brenu "
                           "to sign in there.")
                .arg(shown, description->version));
    case VersionFit::Fits:
        break;
    }
    co_return *description;
}

} // namespace server_discovery
