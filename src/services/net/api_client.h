// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class SecureStorage;

// The one door to the service. Builds every request from one base address, carries the bearer
// token, turns answers into JSON values and failed answers into ApiException (a sentence for the
// user), renews an expired access token, and keeps both tokens in the keychain.
//
// Renewal is shared: the service rotates refresh tokens, so two renewals racing with the same refresh
// token would see the second refused and sign the user out. While one renewal is in flight every other
// request that meets a 401 waits for it; a request whose 401 answers a token that has been replaced
// meanwhile simply repeats with the new one. Each request is repeated at most once.
//
// Failures: ApiException for answers outside 200..299, TransportException when no answer came,
// ParseException when the answer is not JSON. Nothing is caught here.
class ApiClient : public QObject {
    Q_OBJECT
public:
    // `apiUrl` is the service's base address followed by "/api". Throws std::invalid_argument for an
    // address that would send tokens in the clear over a network (see AppConfig::isAcceptableApiBase).
    ApiClient(const QUrl& apiUrl, SecureStorage* storage, QObject* parent = nullptr);
    ~ApiClient() override;

    // How long a request may go without an answer. A JSON request must be answered whole within
    // it; a file upload or download only has to keep moving, so a large file on a slow line is
    // not cut off. A request over its deadline fails like one with no network.
    static constexpr int defaultDeadlineMs = 15000;
    void setDeadline(int ms);
    int deadline() const { return m_deadlineMs; }

    // The file that the processes sharing this keychain entry (the app, the reminder agent, the
    // background refresh) take before renewing, so that no two renew with one refresh token.
    // Empty: no other process shares it.
    void setRenewalLockPath(QString path) { m_renewalLockPath = std::move(path); }

    QUrl apiUrl() const { return m_apiUrl; }
    // Points this client at another service, or another account of it, whose stored session the
    // next loadTokens() reads; the tokens held so far are let go (not removed from the keychain).
    // `account` unset: the account the service's last session on this device belongs to. False,
    // changing nothing, for an address that would send tokens in the clear over a network.
    bool setService(const QUrl& apiUrl, std::optional<qint64> account = std::nullopt);
    SecureStorage* secureStorage() const { return m_storage; }
    std::optional<QString> access() const { return m_access; }
    std::optional<QString> refresh() const { return m_refresh; }
    // The service's number for the account the session belongs to: its entries in the keychain
    // are named after it (session_keys.h), and what a start shows before asking the service must
    // be that account's. Unknown only for a session kept by an earlier version without it.
    std::optional<qint64> sessionAccount() const { return m_sessionAccount; }

    // `path` is the part after apiUrl, such as "/todos/?category=3". Bodies are finished JSON text,
    // so callers decide the order of keys. The result is the decoded JSON value, or an undefined
    // QJsonValue for an empty body.
    QCoro::Task<QJsonValue> get(QString path);

    // A GET that tells an answer the caller already has from a new one. Every GET remembers the
    // last tagged answer (ETag) of its address and asks the service with If-None-Match; a 304 is
    // the remembered answer again. `value` is empty when the answer carries `knownTag`, the tag
    // of the answer the caller holds, so nothing needs reading; `tag` is the answer's tag (empty
    // when the service sent none).
    struct Fresh {
        std::optional<QJsonValue> value;
        QByteArray tag;
    };
    QCoro::Task<Fresh> getFresh(QString path, QByteArray knownTag);
    QCoro::Task<QJsonValue> post(QString path, std::optional<QByteArray> body = std::nullopt,
                                 bool auth = true);
    QCoro::Task<QJsonValue> patch(QString path, QByteArray body);
    QCoro::Task<QJsonValue> del(QString path);

    // A write from the queue of changes made here: sent with `headers` (Idempotency-Key,
    // If-Match) and answered whatever its status, so that the caller can tell a stale copy (412)
    // or a refusal from success. TransportException when no answer came; ParseException when a
    // successful answer is not JSON.
    using RawHeaders = QList<std::pair<QByteArray, QByteArray>>;
    struct Reply {
        int status = 0;
        QJsonValue value; // the body of a 2xx answer
        QString sentence; // what the service said about any other status
        QByteArray tag;
    };
    QCoro::Task<Reply> request(QString method, QString path, std::optional<QByteArray> body,
                               RawHeaders headers);

    // A multipart form with one part "file".
    QCoro::Task<QJsonValue> upload(QString path, QByteArray bytes, QString filename, bool retry = true);
    // The bytes at an absolute address (an attachment's url). The token goes along only when the
    // address has the service's own origin, so a link elsewhere never sees it.
    QCoro::Task<QByteArray> fetchBytes(QUrl url, bool retry = true);

    // Reads the stored session. The desktop's keychain answers over the session bus, a round trip
    // per entry: a start asks early (beginLoadingTokens()), and the next loadTokens() then takes
    // that answer, waiting only for what has not come yet. Every other loadTokens() reads afresh.
    void beginLoadingTokens();
    // While the read begun by beginLoadingTokens() is under way.
    bool readingTokens() const { return m_tokensReading; }
    QCoro::Task<> loadTokens();
    // A sign-in: the account's new session, kept under its names and resumed by the next start
    // on this service. The remembered answers are forgotten.
    QCoro::Task<> startSession(QString access, QString refresh, qint64 account);
    // A session whose account the service has yet to name: held in memory until
    // saveSessionAccount() says whose it is.
    void holdTokens(QString access, QString refresh);
    // New tokens of the same session (a password change). A renewal answer may come without a
    // refresh token: the old one is then kept.
    QCoro::Task<> saveTokens(QString access, std::optional<QString> refresh);
    // The next start on this service resumes the session held now (a switch of accounts).
    QCoro::Task<> resumeHereNextTime();
    // Ends the session here: its entries go; other accounts' sessions stay.
    QCoro::Task<> clearTokens();
    // The service named the session's account: a session held without one, or kept by an earlier
    // version under the single entries, moves to that account's names.
    QCoro::Task<> saveSessionAccount(qint64 userId);

signals:
    // The end of the shared renewal; `renewed` tells whether a usable access token is now held.
    void renewalFinished(bool renewed);
    // The service refused the refresh token that is still the stored one: the tokens are
    // forgotten and the session is over.
    void sessionRefused();
    // The read that beginLoadingTokens() started has ended.
    void tokensRead();

private:
    struct Answer {
        int status = 0;
        QByteArray contentType;
        QByteArray body;
        QByteArray tag;
    };

    QUrl _uri(const QString& path) const;
    QNetworkRequest _headers(const QUrl& url, bool auth) const;
    QCoro::Task<Answer> _dispatch(QString method, QString path, bool auth, std::optional<QByteArray> body,
                                  QByteArray ifNoneMatch, RawHeaders extra = {});
    QCoro::Task<QJsonValue> _send(QString method, QString path, std::optional<QByteArray> body, bool auth,
                                  bool retry);
    // _send without the decoding; a GET goes out conditionally and a 304 comes back as the
    // remembered answer.
    QCoro::Task<Answer> _exchange(QString method, QString path, std::optional<QByteArray> body, bool auth,
                                  bool retry, RawHeaders extra = {});
    Answer _remembered(const QString& path, Answer answer);
    struct TokenNames {
        QString access;
        QString refresh;
    };
    // Where the session held now lives in the keychain; none for tokens without an account.
    std::optional<TokenNames> _tokenNames() const;
    QCoro::Task<> _writeSession();
    QCoro::Task<> _moveLegacySession();
    QCoro::Task<> _keepTokens(QString access, std::optional<QString> refresh);
    QCoro::Task<> _readTokens();
    QCoro::Task<Answer> _postFile(QString path, QByteArray bytes, QString filename);
    // After a 401 to a request sent with `sentAccess`: true when the request may repeat with the
    // access token now held (renewed by this call, by the renewal in flight, or before the 401 came).
    QCoro::Task<bool> _renewAfter401(std::optional<QString> sentAccess);
    QCoro::Task<bool> _refreshAccess();
    QCoro::Task<bool> _adoptStoredTokens(QString refusedRefresh);
    // `whole`: the answer must be complete within the deadline, not only keep moving.
    QCoro::Task<Answer> _await(QNetworkReply* reply, bool whole = true);
    QCoro::Task<bool> _renewUnderLock();

    bool isSameOriginAsService(const QUrl& url) const;

    QUrl m_apiUrl;
    SecureStorage* m_storage;
    QNetworkAccessManager* m_network;
    std::optional<QString> m_access;
    std::optional<QString> m_refresh;
    std::optional<qint64> m_sessionAccount;
    // The account setService() chose, read by loadTokens() instead of the service's last one.
    std::optional<qint64> m_chosenAccount;
    // Tokens read from the single entries of an earlier version, not yet moved to their names.
    bool m_legacySession = false;
    bool m_renewing = false;
    // A read begun by beginLoadingTokens() that no loadTokens() has taken yet, and whether it
    // is still under way.
    bool m_tokensBegun = false;
    bool m_tokensReading = false;
    int m_deadlineMs = defaultDeadlineMs;
    QString m_renewalLockPath;
    // The last tagged answer per GET path. Emptied whenever the account may change, so one
    // account's answers never stand in for another's.
    QHash<QString, Answer> m_tagged;
};
