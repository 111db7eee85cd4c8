/*
 * Maps a service address and a user id to a folder under the user's generic data location, and
 * keeps one small mark file per service with the id of the account last signed in. The mark lies
 * beside the account folders, so the copies of several accounts can live under one service. A
 * missing or malformed mark counts as no account, and failures to write or remove are logged
 * instead of thrown.
 */
#include "services/local_accounts.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString markPath(const QUrl& apiUrl) {
    return local_accounts::serviceFolder(apiUrl) + QStringLiteral("/signed-in");
}

} // namespace

namespace local_accounts {

QString serviceFolder(const QUrl& apiUrl) {
    // An https address on host h without a port gives h-443, the same folder as with 443 written
    // out.
    const int defaultPort = apiUrl.scheme() == u"https" ? 443 : 80;
    const QString service = QStringLiteral("%1-%2").arg(apiUrl.host()).arg(apiUrl.port(defaultPort));
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/brenu/accounts/") + service;
}

QString accountFolder(const QUrl& apiUrl, qint64 userId) {
    return serviceFolder(apiUrl) + QLatin1Char('/') + QString::number(userId);
}

std::optional<qint64> lastSignedIn(const QUrl& apiUrl) {
    QFile mark(markPath(apiUrl));
    if (!mark.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 id = mark.read(32).trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

void rememberSignedIn(const QUrl& apiUrl, qint64 userId) {
    if (lastSignedIn(apiUrl) == userId)
        return;
    QDir().mkpath(serviceFolder(apiUrl));
    QSaveFile mark(markPath(apiUrl));
    if (!mark.open(QIODevice::WriteOnly) || mark.write(QByteArray::number(userId)) < 0 || !mark.commit())
        qDebug().noquote() << "Could not note the signed-in account:" << mark.errorString();
}

bool forget(const QUrl& apiUrl, qint64 userId) {
    bool removed = true;
    // The mark goes only when it names this account; failing here still lets the folder be
    // removed.
    if (lastSignedIn(apiUrl) == userId && !QFile::remove(markPath(apiUrl)))
        removed = false;
    QDir folder(accountFolder(apiUrl, userId));
    if (folder.exists() && !folder.removeRecursively())
        removed = false;
    if (!removed)
        qDebug().noquote() << "Could not remove the local copy of a signed-out account in" << folder.path();
    return removed;
}

} // namespace local_accounts
