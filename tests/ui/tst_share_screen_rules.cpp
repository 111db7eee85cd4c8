// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/sharing/share_screen_rules.h"

#include <QJsonObject>
#include <QTest>

// The share screen's wording, without a window: relative times, the person rows' second line,
// the view count line and the check of a typed address.
class TestShareScreenRules : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs each slot with the _data slot of the same name: the _data slot fills a table,
    // and the test then runs once per row, reading the columns with QFETCH by name and type.
    // Renaming one of the pair without the other breaks the link.
    void agoText_data();
    void agoText();
    void statusLine_data();
    void statusLine();
    void inviteLinkUntilAcceptedWithALink();
    void nameAndBadge();
    void viewCountLine_data();
    void viewCountLine();
    void inviteAddress_data();
    void inviteAddress();
    void bodyStates();
};

namespace {

// The fixed moment passed as the current time to the calls that need one, so no expectation
// depends on the machine's clock. The timestamps in the rows are chosen around it.
const QDateTime now(QDate(2026, 3, 5), QTime(12, 0));

Share shareFrom(const QJsonObject& json) {
    QJsonObject full = json;
    full.insert(QStringLiteral("id"), 1);
    if (!full.contains(QStringLiteral("email")))
        full.insert(QStringLiteral("email"), QStringLiteral("dora@example.com"));
    return Share::fromJson(full);
}

} // namespace

void TestShareScreenRules::agoText_data() {
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("expected");
    // A negative age: subtracting -3600 seconds puts the moment an hour after now, and it must not
    // come out as a negative count.
    QTest::newRow("in the future") << qint64(-3600) << "just now";
    QTest::newRow("now") << qint64(0) << "just now";
    QTest::newRow("45 seconds") << qint64(45) << "just now";
    QTest::newRow("one minute") << qint64(60) << "1m ago";
    // Units round down. 3599 seconds is 59 full minutes, and the hour wording starts at exactly
    // 3600.
    QTest::newRow("59 minutes 59 seconds") << qint64(59 * 60 + 59) << "59m ago";
    QTest::newRow("one hour") << qint64(3600) << "1h ago";
    QTest::newRow("23 hours") << qint64(23 * 3600 + 3599) << "23h ago";
    QTest::newRow("one day") << qint64(24 * 3600) << "1d ago";
    // One second short of 30 days, the last moment still counted in days.
    QTest::newRow("29 days") << qint64(29 * 86400 + 86399) << "29d ago";
    // A month counts as 30 days, whatever the calendar says: 59 / 30 gives 1, and 60 / 30 and 75 /
    // 30 both give 2.
    QTest::newRow("30 days") << qint64(30 * 86400) << "1mo ago";
    QTest::newRow("59 days") << qint64(59 * 86400) << "1mo ago";
    QTest::newRow("60 days") << qint64(60 * 86400) << "2mo ago";
    QTest::newRow("75 days") << qint64(75 * 86400) << "2mo ago";
    // There is no unit above months, so 365 / 30 gives 12mo.
    QTest::newRow("a year") << qint64(365 * 86400) << "12mo ago";
}

void TestShareScreenRules::agoText() {
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, expected);
    // The leading :: is needed because inside the class the slot of the same name hides the free
    // function under test.
    QCOMPARE(::agoText(now.addSecs(-secondsAgo), now), expected);
    // A moment from the service arrives in UTC; it counts the same.
    QCOMPARE(::agoText(now.addSecs(-secondsAgo).toUTC(), now), expected);
}

void TestShareScreenRules::statusLine_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("expected");
    // The status decides first: a last-seen time does not matter while the share is still waiting.
    QTest::newRow("no account yet") << QJsonObject{{"status", "waiting"},
                                                   {"last_seen_at", "2026-03-05T11:00:00"}}
                                    << "No brenu account on that address yet";
    QTest::newRow("status missing reads as waiting")
        << QJsonObject{} << "No brenu account on that address yet";
    QTest::newRow("not accepted yet")
        << QJsonObject{{"status", "invited"}, {"person", "Dora"}} << "Waiting for them to accept";
    // From 09:30 to 12:00 is two and a half hours, rounded down to 2h.
    QTest::newRow("accepted and seen")
        << QJsonObject{{"status", "accepted"}, {"last_seen_at", "2026-03-05T09:30:00"}}
        << "Last opened 2h ago";
    QTest::newRow("seen in the future")
        << QJsonObject{{"status", "accepted"}, {"last_seen_at", "2026-03-06T09:30:00"}}
        << "Last opened just now";
    // With no time to show, the line falls back to the address, even when the person's name is
    // known.
    QTest::newRow("accepted, never seen")
        << QJsonObject{{"status", "accepted"}, {"person", "Dora"}} << "dora@example.com";
    // Text that is no date is treated like a missing last-seen time, not as an error.
    QTest::newRow("unreadable last seen")
        << QJsonObject{{"status", "accepted"}, {"last_seen_at", "soon"}} << "dora@example.com";
}

void TestShareScreenRules::statusLine() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, expected);
    QCOMPARE(shareStatusLine(shareFrom(json), now), expected);
}

void TestShareScreenRules::inviteLinkUntilAcceptedWithALink() {
    // A waiting share needs a link that is present and not empty; the next two checks take each of
    // those away.
    QVERIFY(offersInviteLink(shareFrom({{"status", "waiting"}, {"invite_url", "http://x/invite/abc"}})));
    QVERIFY(!offersInviteLink(shareFrom({{"status", "waiting"}, {"invite_url", ""}})));
    QVERIFY(!offersInviteLink(shareFrom({{"status", "waiting"}})));
    // Every share not yet accepted: the service no longer tells whether the address has an account.
    QVERIFY(offersInviteLink(shareFrom({{"status", "invited"}, {"invite_url", "http://x/invite/abc"}})));
    QVERIFY(!offersInviteLink(shareFrom({{"status", "active"}, {"invite_url", "http://x/invite/abc"}})));
}

void TestShareScreenRules::nameAndBadge() {
    const Share named = shareFrom({{"person", "Dora Maar"}, {"email", "dora@example.com"}});
    QCOMPARE(shareName(named), QStringLiteral("Dora Maar"));
    // The badge is the first two characters of the shown name in capitals, not the initials: Dora
    // Maar gives DO, not DM. An address standing in for the name follows the same rule and gives
    // X@.
    QCOMPARE(shareBadge(named), QStringLiteral("DO"));
    const Share unnamed = shareFrom({{"email", "x@example.com"}});
    QCOMPARE(shareName(unnamed), QStringLiteral("x@example.com"));
    QCOMPARE(shareBadge(unnamed), QStringLiteral("X@"));
}

void TestShareScreenRules::viewCountLine_data() {
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("expected");
    // Only a count of 1 takes the singular; zero and a missing count both read as 0 views.
    QTest::newRow("one") << QJsonObject{{"view_count", 1}} << "1 view";
    QTest::newRow("none") << QJsonObject{{"view_count", 0}} << "0 views";
    QTest::newRow("count missing") << QJsonObject{} << "0 views";
    // Noon on 2 March to noon on 5 March is 72 hours, so exactly 3d. Without last_viewed_at the
    // second half of the line is left out.
    QTest::newRow("many, last opened")
        << QJsonObject{{"view_count", 12}, {"last_viewed_at", "2026-03-02T12:00:00"}}
        << "12 views · last opened 3d ago";
    QTest::newRow("one, just opened")
        << QJsonObject{{"view_count", 1}, {"last_viewed_at", "2026-03-05T11:59:50"}}
        << "1 view · last opened just now";
}

void TestShareScreenRules::viewCountLine() {
    QFETCH(QJsonObject, json);
    QFETCH(QString, expected);
    QJsonObject full = json;
    full.insert(QStringLiteral("id"), 3);
    QCOMPARE(::viewCountLine(PublicLink::fromJson(full), now), expected);
}

void TestShareScreenRules::inviteAddress_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // empty: refused
    QTest::newRow("plain") << "ann@example.com"
                           << "ann@example.com";
    // Tabs count as surrounding space too, and the result is the trimmed address, not the typed
    // one.
    QTest::newRow("spaces around") << "  ann@example.com \t"
                                   << "ann@example.com";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only spaces") << "   "
                                 << "";
    QTest::newRow("no at sign") << "ann.example.com"
                                << "";
}

void TestShareScreenRules::inviteAddress() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    // A refused address comes back as an empty optional; value_or turns it into the empty string
    // that the table uses for a refusal.
    QCOMPARE(::inviteAddress(typed).value_or(QString()), expected);
}

void TestShareScreenRules::bodyStates() {
    QCOMPARE(shareBody(true, true), ShareBody::Loading); // the spinner wins over an old error
    // The first argument is loading and the second is whether there is an error, so an error shows
    // only once loading is over.
    QCOMPARE(shareBody(false, true), ShareBody::Error);
    QCOMPARE(shareBody(false, false), ShareBody::Content);
    QCOMPARE(accessChoiceLabel(QStringLiteral("read")), QStringLiteral("Can view"));
    QCOMPARE(accessChoiceLabel(QStringLiteral("write")), QStringLiteral("Can edit"));
}

// No application object is created, so code tested here must not need an event loop or a window.
QTEST_APPLESS_MAIN(TestShareScreenRules)
#include "tst_share_screen_rules.moc"
