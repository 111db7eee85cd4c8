// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/share_requests.h"

#include <QTest>

// What the sharing endpoints are sent: the target decides the query and the body key, and the
// invite body keeps its documented order.
class ShareServiceRequestsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its "_data" twin by name and runs it once for each row the twin
    // adds.
    void paths_data();
    void paths();
    void bodies_data();
    void bodies();
};

void ShareServiceRequestsTest::paths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Holds a group and a task at once, group first. The path built from it must ask for category
    // 12 and leave out task 7.
    const ShareTarget both{12, 7};
    QTest::newRow("shares of a group")
        << share_requests::sharesPath(ShareTarget::group(12)) << "/shares/?category=12";
    QTest::newRow("shares of a task")
        << share_requests::sharesPath(ShareTarget::task(7)) << "/shares/?todo=7";
    QTest::newRow("the group wins over a task id")
        << share_requests::publicLinksPath(both) << "/public-links/?category=12";
    QTest::newRow("links of a task") << share_requests::publicLinksPath(ShareTarget::task(7))
                                     << "/public-links/?todo=7";
    // Without a target the path carries no query; for a new share the target travels in the body,
    // as the rows of bodies_data show.
    QTest::newRow("new share") << share_requests::sharesPath() << "/shares/";
    QTest::newRow("one share") << share_requests::sharePath(5) << "/shares/5/";
    QTest::newRow("new link") << share_requests::publicLinksPath() << "/public-links/";
    QTest::newRow("one link") << share_requests::publicLinkPath(8) << "/public-links/8/";
    // Actions on one item are a further segment after its id, here 8, and keep the closing slash.
    QTest::newRow("rotate") << share_requests::rotatePath(8) << "/public-links/8/rotate/";
    QTest::newRow("invitations") << share_requests::invitationsPath() << "/invitations/";
    QTest::newRow("accept") << share_requests::acceptInvitationPath(3) << "/invitations/3/accept/";
    QTest::newRow("decline") << share_requests::declineInvitationPath(3) << "/invitations/3/decline/";
}

void ShareServiceRequestsTest::paths() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The paths were already built while the rows were added, so only the comparison is left; a
    // failure is reported under the row's name.
    QCOMPARE(path, expected);
}

void ShareServiceRequestsTest::bodies_data() {
    // Bodies are compared as raw bytes, so key order and spacing count too. A plain QJsonObject
    // would sort its keys and put "access" before "email", which these rows would catch.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");

    const ShareTarget both{12, 7};
    // The address goes out as typed, capitals included: nothing here lowercases it.
    QTest::newRow("invite to a group with edit access")
        << share_requests::inviteBody(QStringLiteral("Ann@Example.com"), QStringLiteral("write"),
                                      ShareTarget::group(12))
               .toJson()
        << QByteArray(R"({"email":"Ann@Example.com","access":"write","category":12})");
    QTest::newRow("invite to a task names the group when both are given")
        << share_requests::inviteBody(QStringLiteral("b@c.de"), QStringLiteral("read"), both).toJson()
        << QByteArray(R"({"email":"b@c.de","access":"read","category":12})");
    QTest::newRow("invite to a task")
        << share_requests::inviteBody(QStringLiteral("b@c.de"), QStringLiteral("read"), ShareTarget::task(7))
               .toJson()
        << QByteArray(R"({"email":"b@c.de","access":"read","todo":7})");
    // Publishing sends the target alone, under the same key an invitation would use.
    QTest::newRow("publish a task") << share_requests::targetBody(ShareTarget::task(7)).toJson()
                                    << QByteArray(R"({"todo":7})");
    QTest::newRow("change access") << share_requests::setAccessBody(QStringLiteral("read")).toJson()
                                   << QByteArray(R"({"access":"read"})");
    // The value must be a bare JSON false, not a quoted word or a number.
    QTest::newRow("hide finished tasks")
        << share_requests::setShowCompletedBody(false).toJson() << QByteArray(R"({"show_completed":false})");
}

void ShareServiceRequestsTest::bodies() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, expected);
    QCOMPARE(body, expected);
}

// Needs no server and no window: the functions under test only build strings and bodies.
QTEST_GUILESS_MAIN(ShareServiceRequestsTest)
#include "tst_share_service_requests.moc"
