// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "parse_exception.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

// One person's access to a shared group or task. Access is "read" (view) or "write" (may add and
// tick off tasks).
class Share {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(QString status READ status CONSTANT)
    Q_PROPERTY(QVariant person READ personOrNull CONSTANT)
    Q_PROPERTY(QString inviteUrl READ inviteUrl CONSTANT)
    Q_PROPERTY(QDateTime lastSeenAt READ lastSeenAt CONSTANT)
    Q_PROPERTY(bool isWaiting READ isWaiting CONSTANT)
    Q_PROPERTY(bool isInvited READ isInvited CONSTANT)

public:
    Share() = default;

    // Throws ParseException when "id" is not an integer, "email" not a text, or another key holds
    // a value of the wrong JSON type. A "last_seen_at" text that is not a date-time is no value.
    static Share fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    QString email() const { return m_email; }
    QString access() const { return m_access; }
    QString status() const { return m_status; }
    // The account holder's display name; screens show `email` when there is none.
    std::optional<QString> person() const { return m_person; }
    // A link the sharer can pass on until the share is accepted; may be empty. Whoever brings it,
    // signed in, gets the invitation.
    QString inviteUrl() const { return m_inviteUrl; }
    // Local time; invalid when unknown.
    QDateTime lastSeenAt() const { return m_lastSeenAt; }

    // The address has no account on the service yet (older servers say so; ours no longer tell).
    bool isWaiting() const { return m_status == u"waiting"; }
    // Not accepted yet. The service does not say whether the address has an account.
    bool isInvited() const { return m_status == u"invited"; }

    friend bool operator==(const Share&, const Share&) = default;

private:
    QVariant personOrNull() const;

    int m_id = 0;
    QString m_email;
    QString m_access = QStringLiteral("read");
    QString m_status = QStringLiteral("waiting");
    std::optional<QString> m_person;
    QString m_inviteUrl;
    QDateTime m_lastSeenAt;
};

// An invitation addressed to the signed-in user.
class Invitation {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString targetKind READ targetKind CONSTANT)
    Q_PROPERTY(QString targetName READ targetName CONSTANT)
    Q_PROPERTY(QString access READ access CONSTANT)
    Q_PROPERTY(QString fromName READ fromName CONSTANT)
    Q_PROPERTY(QString fromEmail READ fromEmail CONSTANT)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(QString accessLabel READ accessLabel CONSTANT)

public:
    Invitation() = default;

    static Invitation fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    // A word naming what was shared ("list"), shown unchanged inside a sentence.
    QString targetKind() const { return m_targetKind; }
    QString targetName() const { return m_targetName; }
    QString access() const { return m_access; }
    QString fromName() const { return m_fromName; }
    QString fromEmail() const { return m_fromEmail; }

    bool canEdit() const { return m_access == u"write"; }
    // Completes the sentence "You can {accessLabel}."
    QString accessLabel() const;

    friend bool operator==(const Invitation&, const Invitation&) = default;

private:
    int m_id = 0;
    QString m_targetKind = QStringLiteral("list");
    QString m_targetName;
    QString m_access = QStringLiteral("read");
    QString m_fromName;
    QString m_fromEmail;
};

// The public read-only link of a group or task.
class PublicLink {
    Q_GADGET
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(bool showCompleted READ showCompleted CONSTANT)
    Q_PROPERTY(int viewCount READ viewCount CONSTANT)
    Q_PROPERTY(QDateTime lastViewedAt READ lastViewedAt CONSTANT)

public:
    PublicLink() = default;

    static PublicLink fromJson(const QJsonObject& json);

    int id() const { return m_id; }
    QString url() const { return m_url; }
    // Whether the public page also lists finished tasks.
    bool showCompleted() const { return m_showCompleted; }
    int viewCount() const { return m_viewCount; }
    // Local time; invalid when unknown.
    QDateTime lastViewedAt() const { return m_lastViewedAt; }

    friend bool operator==(const PublicLink&, const PublicLink&) = default;

private:
    int m_id = 0;
    QString m_url;
    bool m_showCompleted = true;
    int m_viewCount = 0;
    QDateTime m_lastViewedAt;
};

// Everything the share screen shows about one group or task.
class SharingInfo {
    Q_GADGET
    Q_PROPERTY(QVariantList shares READ shareList CONSTANT)
    Q_PROPERTY(QVariant link READ linkOrNull CONSTANT)

public:
    SharingInfo() = default;
    SharingInfo(QList<Share> shares, std::optional<PublicLink> link)
        : m_shares(std::move(shares))
        , m_link(std::move(link)) {}

    // Builds the info from the two answers: a JSON array of shares and a JSON array of links, of
    // which only the first counts. Throws ParseException when either is not an array of objects.
    static SharingInfo fromAnswers(const QJsonValue& sharesAnswer, const QJsonValue& linksAnswer);

    // In the order the service sent them.
    QList<Share> shares() const { return m_shares; }
    // None when the thing is not published.
    std::optional<PublicLink> link() const { return m_link; }

private:
    QVariantList shareList() const;
    QVariant linkOrNull() const;

    QList<Share> m_shares;
    std::optional<PublicLink> m_link;
};

Q_DECLARE_METATYPE(Share)
Q_DECLARE_METATYPE(Invitation)
Q_DECLARE_METATYPE(PublicLink)
Q_DECLARE_METATYPE(SharingInfo)
