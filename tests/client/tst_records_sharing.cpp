// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/share.h"
#include "time_zone.h"

#include <QtTest>

// Checks how JSON from sharing answers becomes Share, Invitation, PublicLink and SharingInfo
// values. Input falls into three groups: absent or null optional fields take defaults, unreadable
// time text gives an invalid QDateTime, and a wrong JSON type or a missing required field raises
// ParseException. Every test builds its own JSON, so the slots depend on no shared records. Qt
// Test pairs wrongTypesFail_data with wrongTypesFail by name and runs the latter once per row.
class TestSharingRecords : public QObject {
    Q_OBJECT

private slots:
    void shareWithOnlyIdAndEmailTakesDefaults() {
        const Share share = Share::fromJson(QJsonObject{{"id", 5}, {"email", "ada@example.com"}});
        QCOMPARE(share.id(), 5);
        QCOMPARE(share.email(), QStringLiteral("ada@example.com"));
        QCOMPARE(share.access(), QStringLiteral("read"));
        QCOMPARE(share.status(), QStringLiteral("waiting"));
        QVERIFY(share.isWaiting());
        QVERIFY(!share.isInvited());
        // person() is an optional, so a missing person can be told apart from an empty name.
        // inviteUrl() is a plain string, and QCOMPARE takes null and empty strings as equal.
        QVERIFY(!share.person());
        QCOMPARE(share.inviteUrl(), QString());
        QVERIFY(!share.lastSeenAt().isValid());
    }

    void shareStatusAndLastSeen() {
        // Set before the expected time is built, because a QDateTime made from a date and a time
        // uses the local zone. Berlin is one hour ahead of UTC on 5 March, so 08:00Z equals 09:00
        // there.
        ScopedTimeZone berlin("Europe/Berlin");
        const Share share = Share::fromJson(QJsonObject{{"id", 5},
                                                        {"email", "ada@example.com"},
                                                        {"status", "invited"},
                                                        {"person", "Ada"},
                                                        {"last_seen_at", "2025-03-05T08:00:00Z"}});
        QVERIFY(share.isInvited());
        QVERIFY(!share.isWaiting());
        QCOMPARE(share.person(), std::optional<QString>(QStringLiteral("Ada")));
        QCOMPARE(share.lastSeenAt(), QDateTime(QDate(2025, 3, 5), QTime(9, 0)));

        // The two flags are not opposites: a status such as "active" leaves both false.
        const Share active =
            Share::fromJson(QJsonObject{{"id", 6}, {"email", "b@example.com"}, {"status", "active"}});
        QVERIFY(!active.isInvited() && !active.isWaiting());
    }

    // A time field holding text that cannot be parsed does not fail the record. A time field
    // holding a number does, as the rows in wrongTypesFail_data show.
    void unreadableTimesAreNoValue() {
        const Share share =
            Share::fromJson(QJsonObject{{"id", 5}, {"email", "a@b.c"}, {"last_seen_at", "yesterday"}});
        QVERIFY(!share.lastSeenAt().isValid());
        const PublicLink link = PublicLink::fromJson(QJsonObject{{"id", 1}, {"last_viewed_at", "never"}});
        QVERIFY(!link.lastViewedAt().isValid());
    }

    // Each row breaks a single field and keeps the rest acceptable, so the exception can come from
    // nothing else. The kind column selects the parser in wrongTypesFail, where text other than
    // "share" or "invitation" goes to PublicLink.
    void wrongTypesFail_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("json");
        QTest::newRow("share id text") << "share" << QJsonObject{{"id", "5"}, {"email", "a@b.c"}};
        QTest::newRow("share without email") << "share" << QJsonObject{{"id", 5}};
        QTest::newRow("share email number") << "share" << QJsonObject{{"id", 5}, {"email", 7}};
        // Times are accepted as text, so a number is refused, not converted.
        QTest::newRow("share last seen number")
            << "share" << QJsonObject{{"id", 5}, {"email", "a@b.c"}, {"last_seen_at", 1700000000}};
        QTest::newRow("share person bool")
            << "share" << QJsonObject{{"id", 5}, {"email", "a@b.c"}, {"person", true}};
        QTest::newRow("invitation without id") << "invitation" << QJsonObject{{"access", "read"}};
        QTest::newRow("invitation name number") << "invitation" << QJsonObject{{"id", 1}, {"from_name", 3}};
        QTest::newRow("link without id") << "link" << QJsonObject{{"url", "https://x.test/p/1"}};
        QTest::newRow("link view count text") << "link" << QJsonObject{{"id", 1}, {"view_count", "3"}};
        QTest::newRow("link show completed text")
            << "link" << QJsonObject{{"id", 1}, {"show_completed", "yes"}};
        QTest::newRow("link last viewed number") << "link" << QJsonObject{{"id", 1}, {"last_viewed_at", 5}};
        QTest::newRow("link is_active text") << "link" << QJsonObject{{"id", 1}, {"is_active", "yes"}};
    }

    // The check fails both when nothing is thrown and when the exception is not a ParseException.
    // The types named in QFETCH must match those given to addColumn.
    void wrongTypesFail() {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, json);
        if (kind == u"share")
            QVERIFY_THROWS_EXCEPTION(ParseException, Share::fromJson(json));
        else if (kind == u"invitation")
            QVERIFY_THROWS_EXCEPTION(ParseException, Invitation::fromJson(json));
        else
            QVERIFY_THROWS_EXCEPTION(ParseException, PublicLink::fromJson(json));
    }

    // The id alone is enough. Edit right and label both follow from access: "read", also the
    // default, gives no editing and "view", while "write" allows editing and changes the label.
    void invitation() {
        const Invitation bare = Invitation::fromJson(QJsonObject{{"id", 3}});
        QCOMPARE(bare.targetKind(), QStringLiteral("list"));
        QCOMPARE(bare.targetName(), QString());
        QCOMPARE(bare.fromName(), QString());
        QCOMPARE(bare.fromEmail(), QString());
        QCOMPARE(bare.access(), QStringLiteral("read"));
        QVERIFY(!bare.canEdit());
        QCOMPARE(bare.accessLabel(), QStringLiteral("view"));

        const Invitation writer = Invitation::fromJson(QJsonObject{{"id", 4}, {"access", "write"}});
        QVERIFY(writer.canEdit());
        QCOMPARE(writer.accessLabel(), QStringLiteral("add and tick off tasks"));
    }

    void publicLinkDefaults() {
        // A null is_active passes like an absent one, whereas the text "yes" throws in
        // wrongTypesFail.
        const PublicLink link = PublicLink::fromJson(QJsonObject{{"id", 2}, {"is_active", QJsonValue::Null}});
        QCOMPARE(link.url(), QString());
        QVERIFY(link.showCompleted());
        QCOMPARE(link.viewCount(), 0);
        QVERIFY(!link.lastViewedAt().isValid());
    }

    void sharingInfoFromAnswers() {
        const QJsonArray shares{QJsonObject{{"id", 1}, {"email", "a@b.c"}},
                                QJsonObject{{"id", 2}, {"email", "d@e.f"}}};

        const SharingInfo unpublished = SharingInfo::fromAnswers(shares, QJsonArray());
        QCOMPARE(unpublished.shares().size(), 2);
        QCOMPARE(unpublished.shares().at(1).email(), QStringLiteral("d@e.f"));
        // An empty link array means there is no public link; it is not an error.
        QVERIFY(!unpublished.link());

        // Only the first link counts; what follows it is not even read.
        const QJsonArray links{QJsonObject{{"id", 8}, {"url", "https://x.test/p/8"}}, QJsonObject{{"id", 9}},
                               42};
        // A first entry that is not an object throws, as the "x" case below shows, so the 42 gets
        // by through its position.
        const SharingInfo published = SharingInfo::fromAnswers(QJsonArray(), links);
        QVERIFY(published.shares().isEmpty());
        // QVERIFY leaves the test on failure, so the optional is not dereferenced below when it is
        // empty.
        QVERIFY(published.link());
        QCOMPARE(published.link()->id(), 8);

        // Both answers must be arrays: even an empty object is not taken as an empty list. The
        // entries that are read must be objects too.
        QVERIFY_THROWS_EXCEPTION(ParseException, SharingInfo::fromAnswers(QJsonObject(), QJsonArray()));
        QVERIFY_THROWS_EXCEPTION(ParseException, SharingInfo::fromAnswers(QJsonArray(), QJsonObject()));
        QVERIFY_THROWS_EXCEPTION(ParseException, SharingInfo::fromAnswers(QJsonArray{1}, QJsonArray()));
        QVERIFY_THROWS_EXCEPTION(ParseException, SharingInfo::fromAnswers(QJsonArray(), QJsonArray{"x"}));
    }
};

// Runs the slots without a GUI application. The class sits in a .cpp file, so the moc output has
// to be included after it to supply its meta-object code.
QTEST_GUILESS_MAIN(TestSharingRecords)
#include "tst_records_sharing.moc"
