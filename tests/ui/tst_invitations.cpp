// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/settings_provider.h"
#include "tst_todo_list_fixture.h"

#include <QTest>

// Invitations sent from a second account, answered from the task list.
class TestInvitations : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before the other slots.
    void initTestCase();
    void acceptingShowsTheGroupAndTheToast();
    void decliningShowsNoToast();
    void aFailedAnswerIsReportedAndTheCardComesBack();
    void sharedBannerNamesTheOwner();
    void wideLayoutShowsAndAcceptsAnInvitation();

private:
    // One server serves all the tests, and what they create stays on it. Each test therefore signs
    // in under names of its own, and a new test needs names not used here.
    std::unique_ptr<TestServer> m_server;
};

void TestInvitations::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    // A failure here makes QtTest skip the tests, so none of them runs against a server that did
    // not start.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Follows an accepted invitation in the narrow layout: the card gives way to the toast, and the
// group then appears among the receiver's groups.
void TestInvitations::acceptingShowsTheGroupAndTheToast() {
    SignedInClient sender(*m_server, QStringLiteral("ruth"));
    SignedInClient receiver(*m_server, QStringLiteral("sam"));
    const Category groceries = resultOf(
        TodoService(&sender.api).createCategory(QStringLiteral("Groceries"), QStringLiteral("#10b981"), {}));
    // Sent before the app starts, so the invitation is already waiting when the app first loads.
    // The address is the receiver's account name at example.com.
    resultOf(ShareService(&sender.api)
                 .invite(QStringLiteral("sam@example.com"), QStringLiteral("write"),
                         ShareTarget::group(groceries.id())));

    AppUnderTest app(m_server->apiUrl(), &receiver.storage);
    app.window->resize(600, 800);
    QTRY_VERIFY(app.find("invitationCard"));
    QVERIFY(app.find("bodyInvitations")); // in place of "All clear"
    QVERIFY(!app.find("bodyAllClear"));
    const QString sentence = textOf(app.find("invitationSentence"));
    // U+2068 and U+2069 isolate each name, so that one written right to left cannot reorder the
    // sentence around it. The closing sentence goes with the "write" permission.
    QCOMPARE(sentence, QStringLiteral("<b>\u2068ruth\u2069</b> shared the group <b>\u2068Groceries\u2069</b> "
                                      "with you. You can add and tick off tasks."));

    app.click(app.find("invitationAccept"));
    QTRY_VERIFY(!app.find("invitationCard"));
    QTRY_COMPARE(textOf(app.find("toastText")),
                 QStringLiteral("\u2068Groceries\u2069 is now in your groups."));
    QVERIFY(app.find("toast"));

    // The narrow layout keeps the groups in a drawer. Widening the window brings their rows on
    // screen without opening it.
    app.window->resize(1100, 720);
    QTRY_VERIFY(app.find("groupRow_Groceries"));
    QVERIFY(app.find("sharedHeading"));
}

// After a decline the page returns to its empty state without a toast, and the invitation is gone
// on the server as well.
void TestInvitations::decliningShowsNoToast() {
    SignedInClient sender(*m_server, QStringLiteral("tara"));
    SignedInClient receiver(*m_server, QStringLiteral("uma"));
    const Category trip = resultOf(
        TodoService(&sender.api).createCategory(QStringLiteral("Trip"), QStringLiteral("#10b981"), {}));
    resultOf(ShareService(&sender.api)
                 .invite(QStringLiteral("uma@example.com"), QStringLiteral("read"),
                         ShareTarget::group(trip.id())));

    AppUnderTest app(m_server->apiUrl(), &receiver.storage);
    app.window->resize(600, 800);
    QTRY_VERIFY(app.find("invitationDecline"));
    app.click(app.find("invitationDecline"));
    QTRY_VERIFY(app.find("bodyAllClear"));
    // Waiting for the request to be counted keeps the toast check below from passing merely
    // because nothing had been sent yet.
    QTRY_COMPARE(app.sent(QStringLiteral("/decline/")), 1);
    QVERIFY(!app.find("toast"));
    // Asks the service directly, since a card missing from the screen does not show that the
    // decline was recorded.
    QVERIFY(resultOf(ShareService(&receiver.api).fetchInvitations()).isEmpty());
}

// Makes the answer fail by withdrawing the invitation while its card is on screen, so that the
// click answers an id the server no longer has.
void TestInvitations::aFailedAnswerIsReportedAndTheCardComesBack() {
    SignedInClient sender(*m_server, QStringLiteral("vera"));
    SignedInClient receiver(*m_server, QStringLiteral("walt"));
    const Category band = resultOf(
        TodoService(&sender.api).createCategory(QStringLiteral("Band"), QStringLiteral("#10b981"), {}));
    ShareService senderShares(&sender.api);
    const Share first = resultOf(senderShares.invite(QStringLiteral("walt@example.com"),
                                                     QStringLiteral("read"), ShareTarget::group(band.id())));

    AppUnderTest app(m_server->apiUrl(), &receiver.storage);
    app.window->resize(600, 800);
    QTRY_VERIFY(app.find("invitationAccept"));

    // The sender withdraws the invitation the card shows and sends a new one (after another share,
    // so the new invitation gets a new id).
    resultOf(senderShares.revoke(first.id()));
    resultOf(senderShares.invite(QStringLiteral("nobody@example.com"), QStringLiteral("read"),
                                 ShareTarget::group(band.id())));
    const Share second = resultOf(senderShares.invite(QStringLiteral("walt@example.com"),
                                                      QStringLiteral("read"), ShareTarget::group(band.id())));
    // Guards the setup: with a reused id the click would accept the new invitation and nothing
    // would fail.
    QVERIFY(second.id() != first.id());
    QString refusal; // what the service answers for an invitation that is no longer there
    // Provokes the same refusal directly and keeps its message, so the toast can be compared with
    // the server's own words and not with a copy of them in the test. resultOf throws ApiException
    // when a call fails.
    try {
        resultOf(ShareService(&sender.api).acceptInvitation(first.id()));
    } catch (const ApiException& error) {
        refusal = error.message();
    }
    // Still empty if the call above went through, in which case the invitation was not withdrawn
    // and the rest of the test would prove nothing.
    QVERIFY(!refusal.isEmpty());

    app.click(app.find("invitationAccept"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Could not answer the invite: ") + refusal);
    // The second invitation is still unanswered, so there is one to show after the failure.
    QTRY_VERIFY(app.find("invitationCard"));
}

// Opens a group shared for viewing only and checks what the narrow layout tells its reader and
// what it leaves out.
void TestInvitations::sharedBannerNamesTheOwner() {
    SignedInClient owner(*m_server, QStringLiteral("xena"));
    SignedInClient reader(*m_server, QStringLiteral("yuri"));
    TodoService ownerTasks(&owner.api);
    const Category notes =
        resultOf(ownerTasks.createCategory(QStringLiteral("Notes"), QStringLiteral("#10b981"), {}));
    resultOf(ownerTasks.createTodo(newTask(QStringLiteral("Read me"), std::nullopt, notes.id())));
    // Invites and accepts through the two accounts' own connections, so the app starts with the
    // group already shared and no card to answer.
    shareAccepted(owner.api, reader.api, QStringLiteral("yuri@example.com"), QStringLiteral("read"),
                  ShareTarget::group(notes.id()));

    AppUnderTest app(m_server->apiUrl(), &reader.storage, QSize(600, 800));
    QTRY_VERIFY(app.find("drawerButton"));
    app.click(app.find("drawerButton"));
    // A click lands on the row only once the drawer has slid all the way in.
    QObject* drawer = app.popup("groupDrawer");
    QVERIFY(drawer);
    // A drawer's position runs from 0 when closed to 1 when fully open.
    QTRY_COMPARE(drawer->property("position").toDouble(), 1.0);
    app.click(app.find("groupRow_Notes"));
    QTRY_VERIFY(app.find("sharedBanner"));
    // The wording depends on the permission: a "read" share says "to view", while a "write" share
    // says that tasks can be added and ticked off.
    QCOMPARE(textOf(app.find("sharedBannerText")),
             QStringLiteral("\u2068xena\u2069 shared this group with you to view."));
    QCOMPARE(textOf(app.find("compactTitle")), QStringLiteral("Notes"));
    QVERIFY(!app.find("addButton"));                    // no adding to a view-only group
    QTRY_VERIFY(!drawer->property("visible").toBool()); // choosing a group closes the drawer
}

// The same path in the wide layout, where the card and the group rows are reached without a
// drawer, followed by the banner of the chosen group and the rights that came with it.
void TestInvitations::wideLayoutShowsAndAcceptsAnInvitation() {
    SignedInClient sender(*m_server, QStringLiteral("zoe"));
    SignedInClient receiver(*m_server, QStringLiteral("abe"));
    TodoService senderTasks(&sender.api);
    const Category house =
        resultOf(senderTasks.createCategory(QStringLiteral("House"), QStringLiteral("#10b981"), {}));
    resultOf(senderTasks.createTodo(newTask(QStringLiteral("Fix the tap"), std::nullopt, house.id())));
    resultOf(ShareService(&sender.api)
                 .invite(QStringLiteral("abe@example.com"), QStringLiteral("write"),
                         ShareTarget::group(house.id())));

    // The size is given at construction, so the app starts in the wide layout and does not switch
    // to it later.
    AppUnderTest app(m_server->apiUrl(), &receiver.storage, QSize(1100, 720));
    QTRY_VERIFY(app.find("wideLayout"));
    QTRY_VERIFY(app.find("invitationCard"));
    QVERIFY(app.find("wideInvitations"));
    app.screenshot(QStringLiteral("wide-invitation-light"));
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Dark);
    app.screenshot(QStringLiteral("wide-invitation-dark"));
    // Back to light, because the banner screenshot at the end is named for that theme.
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Light);
    QCOMPARE(textOf(app.find("invitationSentence")),
             QStringLiteral("<b>\u2068zoe\u2069</b> shared the group <b>\u2068House\u2069</b> with you. You "
                            "can add and tick off tasks."));

    app.click(app.find("invitationAccept"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("\u2068House\u2069 is now in your groups."));
    QTRY_VERIFY(!app.find("invitationCard"));
    // The row arrives after the answer, so it is waited for before the click further down needs
    // it.
    QTRY_VERIFY(app.find("groupRow_House"));
    QVERIFY(!app.find("sharedBanner")); // no group chosen yet

    // Choosing the shared group shows whose it is above the list.
    app.click(app.find("groupRow_House"));
    QTRY_VERIFY(app.find("sharedBanner"));
    QCOMPARE(textOf(app.find("sharedBannerText")),
             QStringLiteral("\u2068zoe\u2069 shared this group with you. You can add and tick off tasks."));
    QTRY_VERIFY(app.find("wideList"));
    QVERIFY(!app.find("invitationCard"));
    app.screenshot(QStringLiteral("wide-banner-light"));

    // The accepting account may tick the owner's task.
    const QList<Todo> shared = resultOf(TodoService(&receiver.api).fetchTodos());
    // The receiver has no tasks of their own, so the single one fetched is the owner's, and it is
    // editable because the share was sent with "write".
    QCOMPARE(shared.size(), 1);
    QVERIFY(shared[0].canEdit());
}

// These tests open real windows and click in them, so they need the full GUI application.
QTEST_MAIN(TestInvitations)
#include "tst_invitations.moc"
