// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/sync/local_accounts.h"

#include "config.h"
#include "platform/log_categories.h"
#include "platform/private_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The generic data location does not depend on the application's name, so processes running under
// different names find the same files.
QString accountsRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/brenu/accounts");
}

QString lastServerPath() {
    return accountsRoot() + QStringLiteral("/last-server");
}

QString signedInPath() {
    return accountsRoot() + QStringLiteral("/signed-in.json");
}

// Replaces the whole list. A failed write is only logged, so callers are not told that the change
// did not last.
void writeSignedIn(const QList<local_accounts::SignedInAccount>& accounts) {
    QJsonArray list;
    for (const local_accounts::SignedInAccount& account : accounts)
        list.append(QJsonObject{{QStringLiteral("api"), account.apiUrl.toString()},
                                {QStringLiteral("account"), account.id}});
    QDir().mkpath(accountsRoot());
    QString error;
    if (!writePrivateFile(signedInPath(), QJsonDocument(list).toJson(QJsonDocument::Compact), &error))
        qCDebug(lcSync).noquote() << "Could not note the signed-in accounts:" << error;
}

// One mark for each service folder, so a service remembers a single last account however many have
// folders there.
QString markPath(const QUrl& apiUrl) {
    return local_accounts::serviceFolder(apiUrl) + QStringLiteral("/signed-in");
}

} // namespace

namespace local_accounts {

QString serviceFolder(const QUrl& apiUrl) {
    // The port is always part of the name, so an https address without one gives "host-443", the
    // same folder as with 443 written out, and services on other ports of that host stay apart.
    const int defaultPort = apiUrl.scheme() == u"https" ? 443 : 80;
    const QString service = QStringLiteral("%1-%2").arg(apiUrl.host()).arg(apiUrl.port(defaultPort));
    return accountsRoot() + QLatin1Char('/') + service;
}

QString accountFolder(const QUrl& apiUrl, qint64 userId) {
    return serviceFolder(apiUrl) + QLatin1Char('/') + QString::number(userId);
}

QString profilePath(const QUrl& apiUrl, qint64 userId) {
    return accountFolder(apiUrl, userId) + QStringLiteral("/profile.json");
}

std::optional<qint64> lastSignedIn(const QUrl& apiUrl) {
    QFile mark(markPath(apiUrl));
    if (!mark.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // 32 bytes are ample for a 64-bit number and a line end, which trimmed() removes. Text such as
    // "12x", an empty file, zero or a negative number all count as no account.
    const qint64 id = mark.read(32).trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

void rememberSignedIn(const QUrl& apiUrl, qint64 userId) {
    // An absent mark never equals an id, so the first sign-in is written, while repeating the same
    // one leaves the file alone.
    if (lastSignedIn(apiUrl) == userId)
        return;
    QDir().mkpath(serviceFolder(apiUrl));
    QSaveFile mark(markPath(apiUrl));
    // QSaveFile replaces the old mark only at commit(), so an interrupted or failed write leaves
    // the previous account in place.
    if (!mark.open(QIODevice::WriteOnly) || mark.write(QByteArray::number(userId)) < 0 || !mark.commit())
        qCDebug(lcSync).noquote() << "Could not note the signed-in account:" << mark.errorString();
}

void rememberProfile(const QUrl& apiUrl, const User& user) {
    QDir().mkpath(accountFolder(apiUrl, user.id()));
    // The account's address and name, like its tasks, are the user's alone.
    QString error;
    if (!writePrivateFile(profilePath(apiUrl, user.id()),
                          QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact), &error))
        qCDebug(lcSync).noquote() << "Could not keep the account's profile:" << error;
}

std::optional<User> rememberedProfile(const QUrl& apiUrl) {
    const std::optional<qint64> account = lastSignedIn(apiUrl);
    return account ? profileOf({apiUrl, *account}) : std::nullopt;
}

// Both removals are tried even if the first fails, and false means something was left behind. The
// mark goes only when it names this account, so forgetting another one does not disturb which is
// resumed. A missing folder counts as removed. The signed-in list is not touched; that is
// removeSignedIn()'s part.
bool forget(const QUrl& apiUrl, qint64 userId) {
    bool removed = true;
    if (lastSignedIn(apiUrl) == userId && !QFile::remove(markPath(apiUrl)))
        removed = false;
    QDir folder(accountFolder(apiUrl, userId));
    if (folder.exists() && !folder.removeRecursively())
        removed = false;
    if (!removed)
        qCDebug(lcSync).noquote() << "Could not remove the local copy of a signed-out account in"
                                  << folder.path();
    return removed;
}

// Comparing folders makes an address with its default port written out equal to one without it.
// The path is compared separately because serviceFolder() leaves it out.
bool SignedInAccount::operator==(const SignedInAccount& other) const {
    return id == other.id && serviceFolder(apiUrl) == serviceFolder(other.apiUrl) &&
           apiUrl.path() == other.apiUrl.path();
}

QList<SignedInAccount> signedInAccounts() {
    QFile file(signedInPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<SignedInAccount> accounts;
    // A text that is not valid JSON gives an empty document, whose array has no elements, so a
    // damaged file reads as nobody signed in. The read is capped at 1 MiB.
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.read(1024 * 1024)).array()) {
        const QUrl apiUrl(entry[QLatin1String("api")].toString());
        const qint64 id = entry[QLatin1String("account")].toInteger();
        // A missing or non-numeric id reads as 0 and is dropped here, as is an entry without a
        // host. Of equal entries the first is kept, so callers can count on each account appearing
        // once.
        if (apiUrl.isValid() && !apiUrl.host().isEmpty() && id > 0 && !accounts.contains({apiUrl, id}))
            accounts.append({apiUrl, id});
    }
    return accounts;
}

// signedInByKey() finds an account by building this text again and comparing it, so changing its
// form would leave keys handed out earlier without a match.
QString keyOf(const SignedInAccount& account) {
    return account.apiUrl.toString() + QLatin1Char(' ') + QString::number(account.id);
}

std::optional<SignedInAccount> signedInByKey(const QString& key) {
    for (const SignedInAccount& account : signedInAccounts()) {
        if (keyOf(account) == key)
            return account;
    }
    return std::nullopt;
}

std::optional<User> profileOf(const SignedInAccount& account) {
    QFile file(profilePath(account.apiUrl, account.id));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        const User user = User::fromJson(QJsonDocument::fromJson(file.read(64 * 1024)).object());
        // The file must describe the account whose folder it lies in; a profile with another id is
        // treated as absent.
        return user.id() == account.id ? std::optional<User>(user) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void addSignedIn(const SignedInAccount& account) {
    QList<SignedInAccount> accounts = signedInAccounts();
    if (accounts.contains(account))
        return;
    // Appending keeps the others in their order, which is the order signedInAccounts() returns and
    // its callers walk through.
    accounts.append(account);
    writeSignedIn(accounts);
}

void removeSignedIn(const SignedInAccount& account) {
    QList<SignedInAccount> accounts = signedInAccounts();
    // removeAll() compares with operator==, and the file is rewritten only if something was taken
    // out.
    if (accounts.removeAll(account) > 0)
        writeSignedIn(accounts);
}

std::optional<QUrl> lastServer() {
    QFile file(lastServerPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QUrl url(QString::fromUtf8(file.read(2048).trimmed()));
    // QUrl accepts a bare word as a valid relative address, so the host is checked too: "abc" is
    // valid but has none.
    return url.isValid() && !url.host().isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
}

void rememberServer(const QUrl& apiUrl) {
    // Skips the write when the address is already the stored one; with no readable server stored,
    // the comparison is false and the file is written.
    if (lastServer() == apiUrl)
        return;
    QDir().mkpath(accountsRoot());
    QSaveFile file(lastServerPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(apiUrl.toString().toUtf8()) < 0 || !file.commit())
        qCDebug(lcSync).noquote() << "Could not note the last server:" << file.errorString();
}

void resumeLastServer() {
    // With nothing stored, setApiUrl() is not called and the current address stays. If it returns
    // false, that is only logged and startup goes on.
    if (const std::optional<QUrl> last = lastServer(); last && !AppConfig::setApiUrl(*last))
        qCDebug(lcSync).noquote() << "Not resuming the last server, whose address is refused:"
                                  << last->toString();
}

} // namespace local_accounts
