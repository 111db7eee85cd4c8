// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/api_client.h"

#include "config.h"
#include "models/records/parse_exception.h"
#include "platform/log_categories.h"
#include "platform/renewal_lock.h"
#include "platform/secure_storage.h"
#include "services/net/api_client_decoding.h"
#include "services/net/api_exception.h"
#include "services/net/session_keys.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <stdexcept>

namespace {

// Deletion is left to the event loop because the coroutine that drops the pointer may have been
// resumed from one of the reply's own signals.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPointer = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// A file name goes into a quoted header parameter; a quote or line break in it must not be able to
// end the parameter or the header.
QString quotedFileName(QString name) {
    name.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Backslashes are doubled before quotes are escaped. The other way round, the backslash added
    // for a quote would itself be doubled and the quote would end the parameter. The name a"b
    // comes out as "a\"b".
    name.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// An error body as errorMessage() reads it; one that is no JSON (a proxy's page) says nothing.
QString readableErrorBody(const QByteArray& contentType, const QByteArray& body) {
    try {
        QString text = api_decoding::bodyText(contentType, body);
        // Called only to see whether it throws; the parsed value is dropped and the text itself is
        // returned.
        api_decoding::parseJson(text);
        return text;
    } catch (const ParseException&) {
        return QString();
    }
}

// Reads an account id as stored text. Missing text, text that is no number, zero and negative
// numbers all give nullopt, so "42" is account 42 while "0" and "abc" mean no account.
std::optional<qint64> accountNumber(const std::optional<QString>& text) {
    bool ok = false;
    const qint64 id = text ? text->toLongLong(&ok) : 0;
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// The port a URL really uses: the one written in it, else 443 for https and 80 for any other
// scheme. This lets an address without a port compare equal to one that spells out the default.
int defaultPort(const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

} // namespace

ApiClient::ApiClient(const QUrl& apiUrl, SecureStorage* storage, QObject* parent)
    : QObject(parent)
    , m_apiUrl(apiUrl)
    , m_storage(storage)
    , m_network(new QNetworkAccessManager(this)) {
    // Empty: a build without a default server, before the user has named one at sign-in.
    if (!apiUrl.isEmpty() && !AppConfig::isAcceptableApiBase(apiUrl))
        throw std::invalid_argument("The service address must be https, or http to this machine");
    // The service's own answers are never redirected; a redirect must not carry the token elsewhere.
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_network->setTransferTimeout(m_deadlineMs);
}

// Changes both limits used by _await(): the manager's, which runs out when a transfer stops
// moving, and the total time for a whole answer, read from m_deadlineMs when a wait starts. The
// time allowed for the renewal lock grows with it, as it is twice this value.
void ApiClient::setDeadline(int ms) {
    m_deadlineMs = ms;
    m_network->setTransferTimeout(ms);
}

ApiClient::~ApiClient() = default;

QUrl ApiClient::_uri(const QString& path) const {
    // The paths bring their own leading slash, as in /auth/token/refresh/, so the base gives up
    // its trailing one.
    return QUrl(m_apiUrl.toString(QUrl::StripTrailingSlash) + path);
}

QNetworkRequest ApiClient::_headers(const QUrl& url, bool auth) const {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Without a held token the request still goes out, only without the header. The 401 it may get
    // then leads to a renewal in _exchange() if a refresh token is there.
    if (auth && m_access)
        request.setRawHeader("Authorization", "Bearer " + m_access->toUtf8());
    return request;
}

// Takes ownership of the reply, waits for its end and copies it into an Answer. An HTTP error
// status is a normal result here; TransportException is kept for requests that got no status or
// ran out of time. File transfers pass `whole` as false, since a large file may rightly take
// longer than the deadline as long as it keeps moving.
QCoro::Task<ApiClient::Answer> ApiClient::_await(QNetworkReply* rawReply, bool whole) {
    ReplyPointer reply(rawReply);
    // The transfer timeout of the network manager cuts a request that stops moving; a JSON answer
    // that trickles in must still be whole in time.
    bool late = false;
    QTimer deadline;
    if (whole) {
        deadline.setSingleShot(true);
        // The lambda refers to locals of this coroutine, which live on while it waits. The flag is
        // set before abort(), because abort() finishes the reply and so resumes the wait below.
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&late, &reply] {
            late = true;
            reply->abort();
        });
        deadline.start(m_deadlineMs);
    }
    co_await reply.get();
    deadline.stop();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Looked at before the status: a reply cut off midway may already have a valid status from its
    // headers, and its partial body must not pass for an answer.
    if (late || reply->error() == QNetworkReply::TimeoutError)
        throw TransportException(
            QStringLiteral("The server did not answer within %1 s").arg(m_deadlineMs / 1000.0));
    if (!status.isValid())
        throw TransportException(reply->errorString());
    co_return Answer{status.toInt(), reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                     reply->readAll(), reply->rawHeader("ETag")};
}

// Sends one request and leaves judging the status to the caller. A method other than POST, PATCH
// or DELETE goes out as a GET, and a body given with it is not sent.
QCoro::Task<ApiClient::Answer> ApiClient::_dispatch(QString method, QString path, bool auth,
                                                    std::optional<QByteArray> body, QByteArray ifNoneMatch,
                                                    RawHeaders extra) {
    if (m_apiUrl.isEmpty())
        throw TransportException(QStringLiteral("No server has been chosen yet"));
    QNetworkRequest request = _headers(_uri(path), auth);
    if (!ifNoneMatch.isEmpty())
        request.setRawHeader("If-None-Match", ifNoneMatch);
    // Set last, so a header given by the caller replaces one of the same name set above.
    for (const auto& [name, value] : extra)
        request.setRawHeader(name, value);
    const QByteArray payload = body.value_or(QByteArray());
    QNetworkReply* reply = nullptr;
    if (method == QLatin1String("POST"))
        reply = m_network->post(request, payload);
    else if (method == QLatin1String("PATCH") || method == QLatin1String("DELETE"))
        reply = m_network->sendCustomRequest(request, method.toLatin1(), payload);
    else
        reply = m_network->get(request);
    co_return co_await _await(reply);
}

// Sends a request and, on a 401, renews the token and sends it once more. The repeat passes
// `retry` as false, so a second 401 is returned to the caller and cannot start a loop.
QCoro::Task<ApiClient::Answer> ApiClient::_exchange(QString method, QString path,
                                                    std::optional<QByteArray> body, bool auth, bool retry,
                                                    RawHeaders extra) {
    // Copied before the wait: when a 401 comes back, another request may already have replaced
    // m_access, and _renewAfter401() tells this by comparing the two.
    const std::optional<QString> sentAccess = auth ? m_access : std::nullopt;
    // Only answers fetched with the token are remembered: they belong to the signed-in account.
    const bool conditional = auth && method == QLatin1String("GET");
    // A path not seen before yields a default Answer with an empty tag, and _dispatch() then sends
    // no If-None-Match.
    const QByteArray knownTag = conditional ? m_tagged.value(path).tag : QByteArray();
    Answer answer = co_await _dispatch(method, path, auth, body, knownTag, extra);
    if (answer.status == 401 && auth && retry) {
        if (co_await _renewAfter401(sentAccess))
            co_return co_await _exchange(method, path, body, auth, false, extra);
    }
    co_return conditional ? _remembered(path, std::move(answer)) : answer;
}

// Hides the conditional request from callers: a 304 is replaced by the answer kept for the path,
// with its original status and body. If the entry was cleared during the wait, for instance by a
// change of account, the bare 304 is returned.
ApiClient::Answer ApiClient::_remembered(const QString& path, Answer answer) {
    if (answer.status == 304) {
        const auto kept = m_tagged.constFind(path);
        return kept != m_tagged.constEnd() ? *kept : answer;
    }
    // A success without a tag, or an error, also drops the older entry, so the next GET of this
    // path is unconditional.
    if (answer.status >= 200 && answer.status <= 299 && !answer.tag.isEmpty())
        m_tagged.insert(path, answer);
    else
        m_tagged.remove(path);
    return answer;
}

QCoro::Task<QJsonValue> ApiClient::_send(QString method, QString path, std::optional<QByteArray> body,
                                         bool auth, bool retry) {
    const Answer answer = co_await _exchange(method, path, body, auth, retry);
    co_return api_decoding::decodeResponse(answer.status, answer.contentType, answer.body);
}

// Compares tags itself, because _exchange() sends the tag of its own kept answer and turns a 304
// back into that answer. If the caller passes tag A and the answer carries A, the value is nullopt
// and the body is not decoded; with an empty `knownTag` the decoded value is returned.
QCoro::Task<ApiClient::Fresh> ApiClient::getFresh(QString path, QByteArray knownTag) {
    const QString method = QStringLiteral("GET");
    const std::optional<QByteArray> noBody;
    const Answer answer = co_await _exchange(method, path, noBody, true, true);
    if (!knownTag.isEmpty() && answer.tag == knownTag && answer.status >= 200 && answer.status <= 299)
        co_return Fresh{std::nullopt, answer.tag};
    co_return Fresh{api_decoding::decodeResponse(answer.status, answer.contentType, answer.body), answer.tag};
}

// Arguments of a call awaited in place are always named values here: GCC 12 destroys a temporary
// passed by value into a coroutine twice, which corrupts shared Qt data.

QCoro::Task<QJsonValue> ApiClient::get(QString path) {
    const QString method = QStringLiteral("GET");
    const std::optional<QByteArray> noBody;
    co_return co_await _send(method, path, noBody, true, true);
}

// With `auth` false no token is sent, and a 401 is handed on without a renewal.
QCoro::Task<QJsonValue> ApiClient::post(QString path, std::optional<QByteArray> body, bool auth) {
    const QString method = QStringLiteral("POST");
    co_return co_await _send(method, path, body, auth, true);
}

QCoro::Task<QJsonValue> ApiClient::patch(QString path, QByteArray body) {
    const QString method = QStringLiteral("PATCH");
    const std::optional<QByteArray> payload = body;
    co_return co_await _send(method, path, payload, true, true);
}

QCoro::Task<QJsonValue> ApiClient::del(QString path) {
    const QString method = QStringLiteral("DELETE");
    const std::optional<QByteArray> noBody;
    co_return co_await _send(method, path, noBody, true, true);
}

// For callers that act on the status themselves: an error status comes back in the Reply with a
// readable sentence and the tag, without passing through decodeResponse(). A TransportException
// still reaches the caller.
QCoro::Task<ApiClient::Reply> ApiClient::request(QString method, QString path, std::optional<QByteArray> body,
                                                 RawHeaders headers) {
    const Answer answer = co_await _exchange(method, path, body, true, true, headers);
    Reply written{answer.status, QJsonValue(), QString(), answer.tag};
    if (answer.status >= 200 && answer.status <= 299)
        written.value = api_decoding::decodeResponse(answer.status, answer.contentType, answer.body);
    else
        written.sentence =
            api_decoding::errorMessage(answer.status, readableErrorBody(answer.contentType, answer.body));
    co_return written;
}

// Tells whether a request refused with 401 is worth repeating. Requests refused together share one
// renewal: if three sent with token A get a 401, the first renews to B while the other two wait
// for renewalFinished and take its result. A fourth, whose 401 arrives later, sees that B is held
// instead of A and repeats at once.
QCoro::Task<bool> ApiClient::_renewAfter401(std::optional<QString> sentAccess) {
    // The 401 answers a token that has already been replaced: repeat with the new one.
    if (m_access && m_access != sentAccess)
        co_return true;
    if (m_renewing) {
        const bool renewed = co_await qCoro(this, &ApiClient::renewalFinished);
        co_return renewed;
    }
    if (!m_refresh)
        co_return false;
    m_renewing = true;
    const bool renewed = co_await _renewUnderLock();
    // Cleared before the signal, so that code resumed by it which needs a renewal starts one and
    // does not wait for a signal already sent.
    m_renewing = false;
    emit renewalFinished(renewed);
    co_return renewed;
}

// Keeps processes that share the keychain from spending the same refresh token. Under the lock,
// the stored refresh token is compared with the held one: if R1 is held and R2 stored, another
// process has renewed, so R2 and its access token are taken over without a request. If they are
// equal, or one is missing, the server is asked.
QCoro::Task<bool> ApiClient::_renewUnderLock() {
    if (m_renewalLockPath.isEmpty())
        co_return co_await _refreshAccess();
    // Kept in a local so that the lock lasts until this coroutine ends, past the request and the
    // writes of _keepTokens(). Released sooner, another process could still read the old refresh
    // token from the keychain.
    const std::unique_ptr<QLockFile> lock = co_await renewal_lock::take(m_renewalLockPath, 2 * m_deadlineMs);
    // Whoever held the lock may have renewed already: its tokens are in the keychain.
    const std::optional<TokenNames> names = _tokenNames();
    if (!names)
        co_return co_await _refreshAccess();
    const std::optional<QString> storedRefresh = co_await m_storage->read(names->refresh);
    if (storedRefresh && m_refresh && *storedRefresh != *m_refresh) {
        const std::optional<QString> storedAccess = co_await m_storage->read(names->access);
        if (storedAccess) {
            m_access = storedAccess;
            m_refresh = storedRefresh;
            co_return true;
        }
    }
    co_return co_await _refreshAccess();
}

// Trades the refresh token for a new access token. It posts through m_network directly, not
// through _exchange() with a token: a 401 there would wait for renewalFinished, which is emitted
// only after this coroutine returns.
QCoro::Task<bool> ApiClient::_refreshAccess() {
    // Remembered because m_refresh may change during the request; _adoptStoredTokens() needs to
    // know which token was refused.
    const QString sentRefresh = m_refresh.value_or(QString());
    try {
        QNetworkRequest request(_uri(QStringLiteral("/auth/token/refresh/")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("refresh"), sentRefresh}})
                                    .toJson(QJsonDocument::Compact);
        QNetworkReply* reply = m_network->post(request, body);
        const Answer answer = co_await _await(reply);
        if (answer.status == 200) {
            const QJsonValue value =
                api_decoding::parseJson(api_decoding::bodyText(answer.contentType, answer.body));
            const QJsonValue access = value[QLatin1String("access")];
            const QJsonValue refresh = value[QLatin1String("refresh")];
            // The service may answer without a new refresh token: absent or null keeps the one
            // held. A value of another type, such as a number, makes the whole answer unusable.
            if (access.isString() && (refresh.isString() || refresh.isUndefined() || refresh.isNull())) {
                const QString newAccess = access.toString();
                std::optional<QString> newRefresh;
                if (refresh.isString())
                    newRefresh = refresh.toString();
                co_await _keepTokens(newAccess, newRefresh);
                co_return true;
            }
            qCDebug(lcNet) << "Token renewal failed: the answer carries no usable tokens";
        } else if (answer.status == 401) {
            co_return co_await _adoptStoredTokens(sentRefresh);
        } else {
            qCDebug(lcNet) << "Token renewal failed: HTTP" << answer.status;
        }
    } catch (const std::exception& error) {
        qCDebug(lcNet).noquote() << "Token renewal failed:" << error.what();
    }
    // Not a refusal (no connection, a server fault): the session may still be good, so the tokens
    // stay and the next request tries again.
    co_return false;
}

// The last look before a session is given up. Returns true when a usable pair of tokens turns out
// to be held or stored after all; otherwise the session is cleared and sessionRefused is emitted.
QCoro::Task<bool> ApiClient::_adoptStoredTokens(QString refusedRefresh) {
    // A sign-in or sign-out while the renewal was in flight already decided what is held.
    if (m_refresh != refusedRefresh)
        co_return m_access.has_value() && m_refresh.has_value();
    // Another process of ours sharing the keychain (the background agent) may have spent the
    // refresh token we still held and stored its successor.
    const std::optional<TokenNames> names = _tokenNames();
    // Not awaited inside a conditional expression, which GCC 12 compiles wrongly.
    std::optional<QString> storedRefresh;
    if (names)
        storedRefresh = co_await m_storage->read(names->refresh);
    if (names && storedRefresh && *storedRefresh != refusedRefresh && m_refresh == refusedRefresh) {
        const std::optional<QString> storedAccess = co_await m_storage->read(names->access);
        if (storedAccess) {
            qCDebug(lcNet) << "Token renewal refused: using the tokens renewed by another process";
            m_access = storedAccess;
            m_refresh = storedRefresh;
            co_return true;
        }
    }
    qCDebug(lcNet) << "Token renewal refused: signed out";
    // Finished before the signal, so a receiver finds the session already gone, and a new one it
    // starts is not wiped by this cleanup.
    co_await clearTokens();
    emit sessionRefused();
    co_return false;
}

// Sends the file as the one part, named "file", of a multipart form. The caller judges the status.
QCoro::Task<ApiClient::Answer> ApiClient::_postFile(QString path, QByteArray bytes, QString filename) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QString(QStringLiteral("form-data; name=\"file\"; filename=") + quotedFileName(filename)).toUtf8());
    file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    file.setBody(bytes);
    form->append(file);

    // _headers() is not used here because it sets a JSON content type, and Qt adds the multipart
    // type with its boundary only when none is set.
    QNetworkRequest request(_uri(path));
    if (m_access)
        request.setRawHeader("Authorization", "Bearer " + m_access->toUtf8());
    QNetworkReply* reply = m_network->post(request, form);
    // The form must live until the upload is done. As a child of the reply it is deleted together
    // with it, when _await() lets the reply go.
    form->setParent(reply);
    co_return co_await _await(reply, false);
}

// Follows the same renew-and-repeat-once pattern as _exchange(). `bytes` is kept for the repeat,
// which builds a new form, since the first one goes away with its reply.
QCoro::Task<QJsonValue> ApiClient::upload(QString path, QByteArray bytes, QString filename, bool retry) {
    const std::optional<QString> sentAccess = m_access;
    const Answer answer = co_await _postFile(path, bytes, filename);
    if (answer.status == 401 && retry) {
        if (co_await _renewAfter401(sentAccess))
            co_return co_await upload(path, bytes, filename, false);
    }
    co_return api_decoding::decodeResponse(answer.status, answer.contentType, answer.body);
}

// Decides whether the token may travel with a request. Scheme, host and effective port must all
// match: for a service at https on host h, port 443 written out is the same origin, while http on
// h or a host named sub.h is not.
bool ApiClient::isSameOriginAsService(const QUrl& url) const {
    return url.scheme().compare(m_apiUrl.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(m_apiUrl.host(), Qt::CaseInsensitive) == 0 &&
           defaultPort(url) == defaultPort(m_apiUrl);
}

// Fetches a file from the service or from elsewhere. The token goes only to the service's own
// origin, and a 401 from another origin starts no renewal. A final status outside 200 to 299
// throws ApiException.
QCoro::Task<QByteArray> ApiClient::fetchBytes(QUrl url, bool retry) {
    QNetworkRequest request(url);
    const bool sendsToken = m_access && isSameOriginAsService(url);
    if (sendsToken)
        request.setRawHeader("Authorization", "Bearer " + m_access->toUtf8());
    const std::optional<QString> sentAccess = sendsToken ? m_access : std::nullopt;
    const Answer answer = co_await _await(m_network->get(request), false);
    if (answer.status == 401 && retry && isSameOriginAsService(url)) {
        if (co_await _renewAfter401(sentAccess))
            co_return co_await fetchBytes(url, false);
    }
    if (answer.status < 200 || answer.status > 299)
        throw ApiException(QStringLiteral("Could not fetch that file."));
    co_return answer.body;
}

// Starts the keychain read early, so that it can run while the caller does other work. A further
// call has no effect until loadTokens() has taken the result.
void ApiClient::beginLoadingTokens() {
    if (m_tokensBegun)
        return;
    m_tokensBegun = true;
    // Set before the call, since _readTokens() runs at once up to its first wait. Without a
    // service address it finishes right there and clears the flag again.
    m_tokensReading = true;
    // Without waiting: loadTokens() takes the result.
    _readTokens();
}

// Reads the tokens now, waits for a read under way, or returns straight away if the early read is
// done. In that last case waiting would hang, as tokensRead has already been emitted.
QCoro::Task<> ApiClient::loadTokens() {
    if (!m_tokensBegun)
        co_await _readTokens();
    else if (m_tokensReading)
        co_await qCoro(this, &ApiClient::tokensRead);
    // The early read is used up, so the next call reads the keychain afresh.
    m_tokensBegun = false;
}

// Finds the stored session in this order: the chosen account, the account named by the service's
// pointer entry, then the older entries without an account. The results stay in locals until the
// reads are done, so m_access and m_refresh are set together.
QCoro::Task<> ApiClient::_readTokens() {
    QPointer<ApiClient> self(this);
    const QUrl service = m_apiUrl;
    std::optional<qint64> account = m_chosenAccount;
    if (service.isEmpty()) {
        m_tokensReading = false;
        emit tokensRead();
        co_return;
    }
    if (!account) {
        const QString pointer = session_keys::currentAccount(service);
        account = accountNumber(co_await m_storage->read(pointer));
    }
    std::optional<QString> storedAccess;
    std::optional<QString> storedRefresh;
    bool legacy = false;
    if (account) {
        // Both entries are asked for together rather than one after the other.
        const QString accessName = session_keys::access(service, *account);
        const QString refreshName = session_keys::refresh(service, *account);
        // A QCoro task starts running when it is created, so the second read is under way before
        // the first is awaited.
        QCoro::Task<std::optional<QString>> access = m_storage->read(accessName);
        QCoro::Task<std::optional<QString>> refresh = m_storage->read(refreshName);
        storedAccess = co_await std::move(access);
        storedRefresh = co_await std::move(refresh);
    } else if (session_keys::serverOf(service) == session_keys::serverOf(AppConfig::defaultApiUrl())) {
        // A session kept by a version that knew one server only: it was this one's.
        QCoro::Task<std::optional<QString>> access = m_storage->read(session_keys::legacyAccess);
        QCoro::Task<std::optional<QString>> refresh = m_storage->read(session_keys::legacyRefresh);
        QCoro::Task<std::optional<QString>> owner = m_storage->read(session_keys::legacyAccount);
        storedAccess = co_await std::move(access);
        storedRefresh = co_await std::move(refresh);
        account = accountNumber(co_await std::move(owner));
        // One of the two entries is enough: the flag makes _tokenNames() point at the old names,
        // so a later clearTokens() removes what is there.
        legacy = storedAccess || storedRefresh;
    }
    if (!self)
        co_return;
    // Pointed at another service or account meanwhile: that one's read decides.
    if (m_apiUrl == service) {
        m_access = std::move(storedAccess);
        m_refresh = std::move(storedRefresh);
        m_sessionAccount = account;
        m_legacySession = legacy;
        // A session whose owner is unknown stays under its old names until saveSessionAccount()
        // supplies the account.
        if (legacy && account)
            co_await _moveLegacySession();
    }
    if (!self)
        co_return;
    m_tokensReading = false;
    emit tokensRead();
}

// Names the keychain entries of the held session. The legacy flag comes first, because such a
// session may already have an account number while its entries still bear the old names. nullopt
// means the tokens are held in memory only, as after holdTokens().
std::optional<ApiClient::TokenNames> ApiClient::_tokenNames() const {
    if (m_legacySession)
        return TokenNames{session_keys::legacyAccess, session_keys::legacyRefresh};
    if (m_sessionAccount)
        return TokenNames{session_keys::access(m_apiUrl, *m_sessionAccount),
                          session_keys::refresh(m_apiUrl, *m_sessionAccount)};
    return std::nullopt;
}

// Needs m_sessionAccount when both tokens are held, as _writeSession() dereferences it. The new
// entries are written before the old ones are removed, so an interruption in between does not lose
// the session.
QCoro::Task<> ApiClient::_moveLegacySession() {
    m_legacySession = false;
    if (m_access && m_refresh)
        co_await _writeSession();
    co_await m_storage->remove(session_keys::legacyAccess);
    co_await m_storage->remove(session_keys::legacyRefresh);
    co_await m_storage->remove(session_keys::legacyAccount);
}

// m_sessionAccount must be set. Names and values are all copied before the first write, as a
// change of service or account during a wait would otherwise mix two sessions. The pointer is
// written last: until both tokens are stored, the next start still resumes the account it named
// before.
QCoro::Task<> ApiClient::_writeSession() {
    const QString account = QString::number(*m_sessionAccount);
    const QString access = m_access.value_or(QString());
    const QString refresh = m_refresh.value_or(QString());
    const QString accessName = session_keys::access(m_apiUrl, *m_sessionAccount);
    const QString refreshName = session_keys::refresh(m_apiUrl, *m_sessionAccount);
    const QString pointer = session_keys::currentAccount(m_apiUrl);
    co_await m_storage->write(accessName, access);
    co_await m_storage->write(refreshName, refresh);
    co_await m_storage->write(pointer, account);
}

// Points the client at another service or account. Only memory is emptied; the keychain entries of
// the old session stay. An address that is not acceptable returns false and changes nothing. The
// new session is held once loadTokens() has run; without an account it follows the service's
// pointer.
bool ApiClient::setService(const QUrl& apiUrl, std::optional<qint64> account) {
    if (!AppConfig::isAcceptableApiBase(apiUrl))
        return false;
    m_apiUrl = apiUrl;
    m_chosenAccount = account;
    m_tagged.clear();
    m_access.reset();
    m_refresh.reset();
    m_sessionAccount = account;
    m_legacySession = false;
    // Makes loadTokens() read again, where it would otherwise settle for a read begun for the
    // previous address.
    m_tokensBegun = false;
    return true;
}

// Memory is switched over completely before the first write, so requests made during the writes
// already use the new token. Setting m_chosenAccount makes a later loadTokens() read this account
// whatever the pointer says.
QCoro::Task<> ApiClient::startSession(QString access, QString refresh, qint64 account) {
    m_tagged.clear();
    m_access = access;
    m_refresh = refresh;
    m_sessionAccount = account;
    m_chosenAccount = account;
    m_legacySession = false;
    co_await _writeSession();
}

// Takes tokens whose owner is not known yet. With no account set, _tokenNames() is empty and
// renewals are not written to the keychain; saveSessionAccount() later stores the session under
// its owner.
void ApiClient::holdTokens(QString access, QString refresh) {
    m_tagged.clear();
    m_access = std::move(access);
    m_refresh = std::move(refresh);
    m_sessionAccount.reset();
    m_legacySession = false;
}

QCoro::Task<> ApiClient::saveTokens(QString access, std::optional<QString> refresh) {
    co_await _keepTokens(access, refresh);
}

// Files the held session under `userId`. If it was held as account 7 and the id is 9, the entries
// and pointer for 9 are written and those tokens stored for 7 removed. The same id again does
// nothing, unless the session still sits under the old names.
QCoro::Task<> ApiClient::saveSessionAccount(qint64 userId) {
    if (m_sessionAccount == userId && !m_legacySession)
        co_return;
    // Taken before m_sessionAccount changes, because the names are built from it. Empty for a
    // session held without an owner, which has no entries to remove.
    const std::optional<TokenNames> before = m_legacySession ? std::nullopt : _tokenNames();
    if (m_legacySession) {
        m_sessionAccount = userId;
        co_await _moveLegacySession();
        co_return;
    }
    // Told whose the session is (it was held without an owner, or the service names another):
    // it moves to that account's entries.
    m_sessionAccount = userId;
    m_chosenAccount = userId;
    if (m_access && m_refresh)
        co_await _writeSession();
    if (before) {
        co_await m_storage->remove(before->access);
        co_await m_storage->remove(before->refresh);
    }
}

// Updates memory first, then the keychain if the session has entries there. Without a new refresh
// token, the held and the stored one both stay as they are.
QCoro::Task<> ApiClient::_keepTokens(QString access, std::optional<QString> refresh) {
    m_access = access;
    if (refresh)
        m_refresh = refresh;
    const std::optional<TokenNames> names = _tokenNames();
    if (!names)
        co_return;
    co_await m_storage->write(names->access, access);
    if (refresh)
        co_await m_storage->write(names->refresh, *refresh);
}

// Writes only the pointer that _readTokens() follows when no account is chosen. A session without
// an owner, under the old names or without an access token is left out, as the pointer must name
// an account whose own entries can be read.
QCoro::Task<> ApiClient::resumeHereNextTime() {
    if (!m_sessionAccount || m_legacySession || !m_access)
        co_return;
    const QString pointer = session_keys::currentAccount(m_apiUrl);
    const QString account = QString::number(*m_sessionAccount);
    co_await m_storage->write(pointer, account);
}

// Forgets the session in memory at once, then in the keychain. Names, service and account are
// copied first, because the resets erase what they are derived from and another session may begin
// during the waits.
QCoro::Task<> ApiClient::clearTokens() {
    const std::optional<TokenNames> names = _tokenNames();
    const bool legacy = m_legacySession;
    const QUrl service = m_apiUrl;
    const std::optional<qint64> account = m_sessionAccount;
    m_tagged.clear();
    m_access.reset();
    m_refresh.reset();
    m_sessionAccount.reset();
    m_chosenAccount.reset();
    m_legacySession = false;
    if (names) {
        co_await m_storage->remove(names->access);
        co_await m_storage->remove(names->refresh);
    }
    if (legacy) {
        co_await m_storage->remove(session_keys::legacyAccount);
    } else if (account) {
        // The server's start no longer resumes this account; another account's session there stays.
        const QString pointer = session_keys::currentAccount(service);
        // When account 7 signs out, a pointer to 7 is removed and one to 9 is kept.
        if (accountNumber(co_await m_storage->read(pointer)) == account)
            co_await m_storage->remove(pointer);
    }
}
