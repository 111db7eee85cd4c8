// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/user.h"
#include "services/net/auth_service.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <optional>

class ApiClient;

// Who is signed in. The root gate swaps between the waiting, sign-in and signed-in screens on
// `status`; the sign-in screens disable their button on `busy`. Every change of a field is followed
// by one `changed()`.
class AuthProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(AuthStatus status READ status NOTIFY changed)
    Q_PROPERTY(QVariant user READ userValue NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The server the sign-in screens start with: the one this app talks to now, as typed.
    Q_PROPERTY(QString server READ server NOTIFY changed)
    // Someone has signed in on this computer before: the sign-in screen greets them back.
    Q_PROPERTY(bool signedInHereBefore READ signedInHereBefore NOTIFY changed)
    // Said once per run, when the session could only be kept in memory.
    Q_PROPERTY(QString storageNotice READ storageNotice NOTIFY storageNoticeChanged)

public:
    enum class AuthStatus { Unknown, Authenticated, Unauthenticated };
    Q_ENUM(AuthStatus)

    explicit AuthProvider(ApiClient* api, QObject* parent = nullptr);

    ApiClient* api() const { return m_api; }
    AuthStatus status() const { return m_status; }
    std::optional<User> user() const { return m_user; }
    bool busy() const { return m_busy; }
    QString storageNotice() const { return m_storageNotice; }
    QString server() const;
    bool signedInHereBefore() const;

    // Why the address typed as the server is refused before anything is sent to it (not an
    // address, plain http to another computer); empty when it may be asked.
    static QString refusalOfServer(const QString& typed);
    // Asks the server at `typed` what it is and, when it is a brenu server this app speaks (and,
    // `signingUp`, one that takes new accounts), talks to it from now on. Throws ApiException with
    // the sentence to show; nothing changes then. Only while nobody is signed in.
    QCoro::Task<> useServer(QString typed, bool signingUp);

    // Restores the session from the keychain and asks the service who it belongs to. Never fails.
    // With the account's profile kept from an earlier run the user is signed in at once, and the
    // service's answer follows. Only the service's refusal of the stored session signs out; when the service
    // cannot be reached (or fails) the user stays signed in without account details, and the question is
    // asked again, less and less often, until it is answered.
    QCoro::Task<> bootstrap();
    // Failures reach the caller unchanged (ApiException, TransportException, ParseException);
    // status and user then stay as they were.
    QCoro::Task<> login(QString email, QString password);
    QCoro::Task<> registerAccount(QString email, QString username, QString name, QString password);
    QCoro::Task<> logout();
    // See AuthService; the account stays signed in here.
    QCoro::Task<> changePassword(QString current, QString fresh);
    // Every session ends, this one too: the app goes back to sign-in. Throws when the service
    // could not be reached, and then nothing changes here.
    QCoro::Task<> logoutEverywhere();
    // A new confirmation link for the account's address; true (and the account read again) when
    // it was confirmed already.
    QCoro::Task<bool> requestEmailConfirmation();
    QCoro::Task<> updateProfile(ProfileChanges changes);

    // Another account signed in on this device becomes the signed-in one, as at a start: its
    // stored session is read and the service asked. The one before stays signed in, its session
    // kept.
    QCoro::Task<> switchTo(QUrl apiUrl, qint64 account);
    // The sign-in screens, for one more account: nobody is signed in here until it is, while the
    // account before keeps its session (switchTo() goes back to it).
    void leaveForAnotherAccount();

    // For QML: signs out without waiting.
    Q_INVOKABLE void requestLogout();
    // Signed in while the service could not say who is: asks again now rather than at the next
    // retry. Nothing happens while a question is on its way or the account is known.
    void recheckAccount();

signals:
    void changed();
    void storageNoticeChanged();
    // The user chose to sign out (here or everywhere), just before `changed` says so; not sent
    // when the service ended the session.
    void signingOut();
    // The user (now in `user()`, or still unknown) is about to be signed in, just before
    // `changed` says so: screens built on that change find the account's data ready.
    void signingIn();

private:
    // The service refused the session's renewal: the tokens are gone, so is the user.
    void endSession();
    // After the tokens were stored: tells the user once when the keychain could not keep them.
    void checkTokenStorage();
    void enterSignedIn();
    QCoro::Task<> checkAccount();

    QVariant userValue() const { return m_user ? QVariant::fromValue(*m_user) : QVariant(); }
    QCoro::Task<> _run(std::function<QCoro::Task<User>()> call);

    ApiClient* m_api;
    AuthService m_service;
    AuthStatus m_status = AuthStatus::Unknown;
    std::optional<User> m_user;
    bool m_busy = false;
    QTimer m_recheck;
    int m_failedChecks = 0;
    QString m_storageNotice;
};
