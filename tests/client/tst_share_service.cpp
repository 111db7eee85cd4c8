// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/net/api_exception.h"
#include "services/net/share_service.h"
#include "services/net/todo_service.h"
#include "tst_todo_service_fixture.h"

#include <QTest>

// The share service against a real server: the owner shares and publishes, the invited person
// sees, accepts and declines.
class ShareServiceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots and skips them all if it fails, so a server
    // that did not start is reported here, not as a failure in every test.
    void initTestCase();

    void sharesAGroupWithPeople();
    void publishesRotatesAndWithdrawsALink();
    void invitationsAreAcceptedAndDeclined();
    void sharesASingleTask();
    void refusesAStrangersThing();

private:
    // One server and both accounts serve the whole run, so what a test creates is still there for
    // the next one; each test makes its own groups or tasks and checks those. Declared first, the
    // server is destroyed after the two clients built on it.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<SignedInClient> m_ann;
    std::unique_ptr<SignedInClient> m_bob;
};

void ShareServiceTest::initTestCase() {
    m_server = std::make_unique<TestServer>();
    // The accounts are created on the running server, so this check has to come before them; the
    // server's own error text becomes the failure message.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    m_ann = std::make_unique<SignedInClient>(*m_server, QStringLiteral("ann"));
    m_bob = std::make_unique<SignedInClient>(*m_server, QStringLiteral("bob"));
}

void ShareServiceTest::sharesAGroupWithPeople() {
    TodoService tasks(&m_ann->api);
    ShareService shares(&m_ann->api);
    // A new group starts with no shares, which is what lets the counts below be exact.
    const Category group =
        resultOf(tasks.createCategory(QStringLiteral("Family"), QStringLiteral("#14b8a6"), {}));
    const ShareTarget target = ShareTarget::group(group.id());

    const Share withBob =
        resultOf(shares.invite(QStringLiteral("bob@example.com"), QStringLiteral("write"), target));
    QCOMPARE(withBob.email(), QStringLiteral("bob@example.com"));
    QCOMPARE(withBob.access(), QStringLiteral("write"));
    QVERIFY(withBob.isInvited());
    const Share withNobody =
        resultOf(shares.invite(QStringLiteral("nobody@example.com"), QStringLiteral("read"), target));
    // The service does not tell whether an address has an account.
    QVERIFY(withNobody.isInvited());
    QVERIFY(!withNobody.inviteUrl().isEmpty());

    SharingInfo info = resultOf(shares.fetch(target));
    // Both invitations count although nobody has accepted: Bob's and the one to the unknown
    // address. Inviting people creates no public link.
    QCOMPARE(info.shares().size(), 2);
    QCOMPARE(info.link(), std::nullopt);

    // Access is changed through the share's id, not through the group and the address.
    const Share readOnly = resultOf(shares.setAccess(withBob.id(), QStringLiteral("read")));
    QCOMPARE(readOnly.access(), QStringLiteral("read"));

    resultOf(shares.revoke(withNobody.id()));
    // Fetching again proves the server stored both changes: of the two shares only Bob's remains,
    // and it went from "write" to "read".
    info = resultOf(shares.fetch(target));
    QCOMPARE(info.shares().size(), 1);
    QCOMPARE(info.shares().first().id(), withBob.id());
    QCOMPARE(info.shares().first().access(), QStringLiteral("read"));
}

void ShareServiceTest::publishesRotatesAndWithdrawsALink() {
    TodoService tasks(&m_ann->api);
    ShareService shares(&m_ann->api);
    const Category group =
        resultOf(tasks.createCategory(QStringLiteral("Public"), QStringLiteral("#14b8a6"), {}));
    const ShareTarget target = ShareTarget::group(group.id());

    const PublicLink link = resultOf(shares.publish(target));
    QVERIFY(!link.url().isEmpty());
    // The link is optional in the fetched info, so it can be compared only after publishing.
    QCOMPARE(resultOf(shares.fetch(target)).link()->id(), link.id());

    const PublicLink hidden = resultOf(shares.setShowCompleted(link.id(), false));
    QCOMPARE(hidden.showCompleted(), false);

    const PublicLink rotated = resultOf(shares.rotate(link.id()));
    QVERIFY(rotated.url() != link.url());
    // After rotating, the group shows the new address in place of the first one.
    QCOMPARE(resultOf(shares.fetch(target)).link()->url(), rotated.url());

    // Uses the id that rotating returned, so the test does not rely on the id staying the same.
    resultOf(shares.unpublish(rotated.id()));
    QCOMPARE(resultOf(shares.fetch(target)).link(), std::nullopt);
}

void ShareServiceTest::invitationsAreAcceptedAndDeclined() {
    TodoService annsTasks(&m_ann->api);
    ShareService annsShares(&m_ann->api);
    const Category kept =
        resultOf(annsTasks.createCategory(QStringLiteral("Trip"), QStringLiteral("#14b8a6"), {}));
    // The task goes into the group before Bob is invited; it is what he must find in his own list
    // once he accepts.
    NewTodo draft;
    draft.title = QStringLiteral("Book the train");
    draft.categoryId = kept.id();
    const Todo shared = resultOf(annsTasks.createTodo(draft));
    const Category refused =
        resultOf(annsTasks.createCategory(QStringLiteral("Chores"), QStringLiteral("#14b8a6"), {}));
    // The two invitations differ in access so that both levels are seen from Bob's side: "write"
    // must arrive as editable, "read" with the label "view".
    resultOf(annsShares.invite(QStringLiteral("bob@example.com"), QStringLiteral("write"),
                               ShareTarget::group(kept.id())));
    resultOf(annsShares.invite(QStringLiteral("bob@example.com"), QStringLiteral("read"),
                               ShareTarget::group(refused.id())));

    ShareService bobsShares(&m_bob->api);
    const QList<Invitation> invitations = resultOf(bobsShares.fetchInvitations());
    // Finds an invitation by its group's name, because Bob's list can also hold the "Family" one
    // from an earlier test and its order is not relied on.
    const auto named = [&](const QString& name) {
        return *std::find_if(invitations.begin(), invitations.end(),
                             [&](const Invitation& invitation) { return invitation.targetName() == name; });
    };
    const Invitation trip = named(QStringLiteral("Trip"));
    const Invitation chores = named(QStringLiteral("Chores"));
    QCOMPARE(trip.canEdit(), true);
    QCOMPARE(chores.accessLabel(), QStringLiteral("view"));

    resultOf(bobsShares.acceptInvitation(trip.id()));
    resultOf(bobsShares.declineInvitation(chores.id()));
    // Checks that these two are gone instead of expecting an empty list, since invitations from
    // other tests may still be pending.
    for (const Invitation& pending : resultOf(bobsShares.fetchInvitations()))
        QVERIFY(pending.id() != trip.id() && pending.id() != chores.id());

    // Asks with Bob's own session and matches by id, so it is Ann's very task that reached him
    // through the accepted group.
    const QList<Todo> bobsTodos = resultOf(TodoService(&m_bob->api).fetchTodos());
    QVERIFY(std::any_of(bobsTodos.begin(), bobsTodos.end(),
                        [&](const Todo& t) { return t.id() == shared.id(); }));
}

void ShareServiceTest::sharesASingleTask() {
    TodoService tasks(&m_ann->api);
    ShareService shares(&m_ann->api);
    // The draft names no group, so the task can be shared only by its own id.
    NewTodo draft;
    draft.title = QStringLiteral("Just this one");
    const Todo task = resultOf(tasks.createTodo(draft));

    resultOf(shares.invite(QStringLiteral("bob@example.com"), QStringLiteral("read"),
                           ShareTarget::task(task.id())));
    resultOf(shares.publish(ShareTarget::task(task.id())));
    const SharingInfo info = resultOf(shares.fetch(ShareTarget::task(task.id())));
    // One person and one link on the same task: the link is reported separately and does not count
    // as a share.
    QCOMPARE(info.shares().size(), 1);
    QVERIFY(info.link().has_value());
}

void ShareServiceTest::refusesAStrangersThing() {
    // The group really exists but belongs to Bob, so what Ann meets is a refusal over ownership,
    // not over an unknown id.
    const Category bobs = resultOf(
        TodoService(&m_bob->api).createCategory(QStringLiteral("Private"), QStringLiteral("#14b8a6"), {}));
    ShareService annsShares(&m_ann->api);
    // The exception comes out of resultOf, which waits for the answer; reading and publishing are
    // both tried.
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(annsShares.fetch(ShareTarget::group(bobs.id()))));
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(annsShares.publish(ShareTarget::group(bobs.id()))));
}

QTEST_GUILESS_MAIN(ShareServiceTest)
#include "tst_share_service.moc"
