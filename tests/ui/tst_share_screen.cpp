// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_clipboard.h"
#include "providers/settings_provider.h"
#include "providers/share_store.h"
#include "providers/todo_provider.h"
#include "screens/sharing/share_controller.h"
#include "tst_todo_list_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

// The share screen against a real server: an owner invites, changes access, removes, and publishes
// a group or a task; the second account is a real one on the same server.
class TestShareScreen : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the tests, and when a check in it fails the tests are not run
    // at all.
    void initTestCase();
    void invitesAccountsAndAddressesWithoutOne();
    void refusesAnAddressWithoutAtSign();
    void changesAccessOnlyToAnotherValue();
    void viewOnlyAccessRefusesTheOtherAccountsTick();
    void removesOnlyAfterTheDialogSaysSo();
    void publicLinkOfAGroup();
    void publicLinkOfATaskHasNoFinishedSwitch();
    void aFailedChangeShowsTheServicesSentence();
    void aFailedFetchShowsTheErrorState();
    void oneChangeAtATime();
    void copiesThroughTheClipboardItIsGiven();
    void keyboardReachesEveryControlAndGoesBack();

private:
    // One server serves the whole run and is not reset between tests. Data left by one test is
    // still there for the next, so each test signs in under account names that no other test uses.
    std::unique_ptr<TestServer> m_server;
};

namespace {

// Goes through the service API and not the screen, so the group already exists on the server
// before a test starts the app.
Category makeGroup(ApiClient& api, const QString& name) {
    return resultOf(TodoService(&api).createCategory(name, QStringLiteral("#14b8a6"), {}));
}

// The page has slid in (a page still moving takes no clicks) and its first fetch is shown.
void waitForShareScreen(const AppUnderTest& app) {
    // The QTRY macros keep handling events while they retry, and leave the enclosing function with
    // a plain return when time runs out. That is why the helpers that wait return void.
    QTRY_VERIFY(app.find("shareContent"));
    QTRY_VERIFY(!app.find("listPages")->property("busy").toBool());
}

// Opens the share screen of an own group from its sheet, as a user does, and waits for the body.
void openGroupShare(const AppUnderTest& app, const QString& groupName) {
    // The row appears once the app has loaded its groups from the server, so the helper has to
    // wait for it before taking its position.
    QTRY_VERIFY(app.find("groupRow_" + groupName));
    // The point lies inside the row, 40 to the right and 18 down from its corner. It is mapped to
    // the scene because the mouse click below takes window coordinates.
    const QPoint row = app.find("groupRow_" + groupName)->mapToScene(QPointF(40, 18)).toPoint();
    QTest::mouseClick(app.window, Qt::RightButton, Qt::NoModifier, row);
    QTRY_VERIFY(app.find("groupSheetShare"));
    // Only an opened sheet has laid out its entries: a click before could land on another one.
    QTRY_VERIFY(app.popup("groupSheet")->property("opened").toBool());
    // The click goes to the sheet's share entry, and from here on the share screen is opening.
    app.click(app.find("groupSheetShare"));
    waitForShareScreen(app);
    // The title proves that the sheet belonged to the row that was clicked and not to a neighbour.
    QCOMPARE(textOf(app.find("shareTitle")), groupName);
}

// Finds the controller by object name inside the open screen. The result is null while no share
// screen is open, and a pointer from an earlier call must not be used after the screen has closed.
ShareController* shareController(const AppUnderTest& app) {
    QQuickItem* screen = app.find(QStringLiteral("shareScreen"));
    return screen ? screen->findChild<ShareController*>(QStringLiteral("shareController")) : nullptr;
}

// Waits until the running change and its reload are over.
void waitForIdle(const AppUnderTest& app) {
    // The whole expression is evaluated again on each retry. The null check comes first, so a
    // missing screen counts as not idle and is not dereferenced.
    QTRY_VERIFY(shareController(app) && !shareController(app)->busy() && !shareController(app)->loading());
}

// The address is part of the row's object name, so the same lookup works before and after the
// person accepts. Tests also use a null result as proof that the row is gone.
QQuickItem* personRow(const AppUnderTest& app, const QString& email) {
    return app.find(QStringLiteral("sharePerson_") + email);
}

// Looks the row up again on each call, so the text comes from the row now on screen even after a
// reload. The row has to exist.
QString statusOf(const AppUnderTest& app, const QString& email) {
    return textOf(childNamed(personRow(app, email), QStringLiteral("sharePersonStatus")));
}

// Asks the server through the test's own client and not through the app, which lets a test tell
// what was stored from what the screen shows.
QList<Share> sharesOf(ApiClient& api, ShareTarget target) {
    return resultOf(ShareService(&api).fetch(target)).shares();
}

// Fetches a page as an outsider would, with a fresh network manager that carries no account. A
// timeout gives -1 and a reply without an HTTP status gives 0, so neither can be mistaken for the
// 200 or 404 the tests expect.
int statusOfUrl(const QString& url) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    // The spy is connected before the event loop runs again, so the finished signal cannot slip
    // past it.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!finished.wait(10000))
        return -1;
    // A missing attribute is an invalid QVariant, which converts to 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

// The QML types have to be registered before the first test loads the interface, and the server
// has to run before any test asks for its address.
void TestShareScreen::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Invites one address with an account and one without, and expects the owner to see the same
// waiting state for both. Each step is checked on the screen and then on the server.
void TestShareScreen::invitesAccountsAndAddressesWithoutOne() {
    SignedInClient owner(*m_server, QStringLiteral("anna"));
    SignedInClient friendAccount(*m_server, QStringLiteral("ben"));
    const Category family = makeGroup(owner.api, QStringLiteral("Family"));
    const ShareTarget target = ShareTarget::group(family.id());

    // The app starts on the owner's storage, so it acts as the same account as owner.api and finds
    // the group created above.
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Family"));
    QCOMPARE(textOf(app.find("shareHeading")), QStringLiteral("Share"));
    QVERIFY(app.find("shareNobody"));
    app.screenshot(QStringLiteral("share-empty"));

    // An address with an account, typed with spaces around it, sent with Return.
    app.type(app.find("shareInviteField"), QStringLiteral("  ben@example.com "));
    // Return in the field has to send the invitation just as the button does; the second
    // invitation below uses the button.
    app.press(Qt::Key_Return);
    // The toast names the address without the typed spaces, so this also checks the trimming.
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Shared with ben@example.com."));
    QTRY_VERIFY(personRow(app, "ben@example.com"));
    QCOMPARE(statusOf(app, "ben@example.com"), QStringLiteral("Waiting for them to accept"));
    // Who holds the address shows only once they accept: until then the row is the address.
    QCOMPARE(textOf(childNamed(personRow(app, "ben@example.com"), "sharePersonName")),
             QStringLiteral("ben@example.com"));
    QVERIFY(childNamed(personRow(app, "ben@example.com"), "sharePersonCopyInvite")->isVisible());
    QVERIFY(!app.find("shareNobody"));
    QCOMPARE(textOf(app.find("shareInviteField")), QString()); // emptied after the invitation
    // No access was chosen before this first invitation, so the stored value read below is the
    // form's default.
    QList<Share> shares = sharesOf(owner.api, target);
    QCOMPARE(shares.size(), 1);
    QCOMPARE(shares[0].email(), QStringLiteral("ben@example.com"));
    QCOMPARE(shares[0].access(), QStringLiteral("read"));

    // An address without an account, for editing, reads the same: the service does not tell. The
    // chosen access stays for the next one.
    waitForIdle(app);
    // The wait before this click is needed because the invite controls are disabled while a change
    // is running.
    app.click(app.find("shareInviteAccess_write"));
    app.type(app.find("shareInviteField"), QStringLiteral("carla@example.com"));
    app.click(app.find("shareInviteButton"));
    QTRY_VERIFY(personRow(app, "carla@example.com"));
    QCOMPARE(statusOf(app, "carla@example.com"), QStringLiteral("Waiting for them to accept"));
    // The box shows wording where the service stores a value: "Can edit" stands for write and "Can
    // view" for read.
    QCOMPARE(childNamed(personRow(app, "carla@example.com"), "sharePersonAccess")
                 ->property("displayText")
                 .toString(),
             QStringLiteral("Can edit"));
    QVERIFY(app.find("shareInviteAccess_write")->property("chosen").toBool());
    // The list comes back with the older share first, so index 0 is still ben and index 1 is
    // carla.
    shares = sharesOf(owner.api, target);
    QCOMPARE(shares.size(), 2);
    QCOMPARE(shares[1].access(), QStringLiteral("write"));
    QVERIFY(!shares[1].inviteUrl().isEmpty());

    // The invite link of the address without an account goes to the desktop's clipboard.
    waitForIdle(app);
    QQuickItem* copyInvite = childNamed(personRow(app, "carla@example.com"), "sharePersonCopyInvite");
    QVERIFY(copyInvite && copyInvite->isVisible());
    app.click(copyInvite);
    // The toast of the last invitation may still be showing, so the text is retried until the new
    // sentence replaces it.
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Invite link copied."));
    // This app was given no clipboard of its own, so the text is read from the platform clipboard
    // and compared with the address the service reported.
    QCOMPARE(QGuiApplication::clipboard()->text(), shares[1].inviteUrl());

    app.screenshot(QStringLiteral("share-people-light"));
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Dark);
    app.screenshot(QStringLiteral("share-people-dark"));

    // The second account sees the invitation.
    const QList<Invitation> invitations = resultOf(ShareService(&friendAccount.api).fetchInvitations());
    // The second account sees its own invitation and not the one sent to carla, hence exactly one.
    QCOMPARE(invitations.size(), 1);
    QCOMPARE(invitations[0].targetName(), QStringLiteral("Family"));
}

// Tries an empty field, a field with blanks and a text without an at sign. All three must be
// stopped in the app with the same sentence, before any request goes out.
void TestShareScreen::refusesAnAddressWithoutAtSign() {
    SignedInClient owner(*m_server, QStringLiteral("cleo"));
    const Category group = makeGroup(owner.api, QStringLiteral("Garden"));
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Garden"));

    app.click(app.find("shareInviteButton"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Enter an email address."));
    // The three attempts give the same sentence, so the toast is hidden after each one. Otherwise
    // the next check could pass on the message left from the attempt before.
    app.find("toast")->setVisible(false);

    app.type(app.find("shareInviteField"), QStringLiteral("   "));
    app.press(Qt::Key_Return);
    QTRY_VERIFY(app.find("toast"));
    QCOMPARE(textOf(app.find("toastText")), QStringLiteral("Enter an email address."));
    app.find("toast")->setVisible(false);

    // Typing adds to what the field already holds. The three blanks from the step above are still
    // there, which is why the text compared below begins with three spaces.
    app.type(app.find("shareInviteField"), QStringLiteral("dora.example.com"));
    app.click(app.find("shareInviteButton"));
    QTRY_VERIFY(app.find("toast"));
    QCOMPARE(textOf(app.find("toastText")), QStringLiteral("Enter an email address."));
    // Nothing was sent and the text stays for correcting.
    QCOMPARE(textOf(app.find("shareInviteField")), QStringLiteral("   dora.example.com"));
    QVERIFY(!shareController(app)->busy());
    QCOMPARE(app.sent(QStringLiteral("/shares/")), 1); // the opening fetch only
    // The server is asked as well, since an untouched screen alone would not prove that no share
    // was created.
    QVERIFY(sharesOf(owner.api, ShareTarget::group(group.id())).isEmpty());
}

// Takes the current entry first and expects no request, then picks the other entry and expects
// exactly one.
void TestShareScreen::changesAccessOnlyToAnotherValue() {
    SignedInClient owner(*m_server, QStringLiteral("dean"));
    SignedInClient member(*m_server, QStringLiteral("eve"));
    const Category group = makeGroup(owner.api, QStringLiteral("Chores"));
    const ShareTarget target = ShareTarget::group(group.id());
    // The share is invited and accepted through the two clients before the app starts, so the row
    // is already past its waiting state when the screen opens.
    shareAccepted(owner.api, member.api, QStringLiteral("eve@example.com"), QStringLiteral("read"), target);
    const int shareId = sharesOf(owner.api, target)[0].id();
    // With share id 7 the path is /shares/7/. The closing slash keeps it from matching a longer id
    // such as 70.
    const QString sharePath = QStringLiteral("/shares/%1/").arg(shareId);

    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Chores"));
    QQuickItem* access = childNamed(personRow(app, "eve@example.com"), "sharePersonAccess");
    QVERIFY(access);
    QCOMPARE(access->property("displayText").toString(), QStringLiteral("Can view"));
    QCOMPARE(statusOf(app, "eve@example.com"), QStringLiteral("eve@example.com")); // accepted, not seen

    // Choosing the value it already has: open the list with the keyboard and take the current entry.
    access->forceActiveFocus();
    app.press(Qt::Key_Space);
    // The list is a separate popup object held in a property of the box, so it is reached through
    // the box and not by an item lookup.
    QObject* popup = access->property("popup").value<QObject*>();
    QTRY_VERIFY(popup->property("opened").toBool());
    app.press(Qt::Key_Return);
    // The next key press is meant for the box itself, so the list has to be gone first.
    QTRY_VERIFY(!popup->property("visible").toBool());
    QVERIFY(!shareController(app)->busy());
    // The path holds the share's own id, so the fetch that opened the screen is not counted here.
    QCOMPARE(app.sent(sharePath), 0);

    // The other value is sent, with no message.
    access->forceActiveFocus();
    // With the list closed, Down moves the box straight to the next entry, here from "Can view" to
    // "Can edit".
    app.press(Qt::Key_Down);
    QTRY_COMPARE(app.sent(sharePath), 1);
    waitForIdle(app);
    // The row is looked up again and the earlier pointer is not reused, because the reload after a
    // change may have rebuilt the rows.
    QTRY_COMPARE(childNamed(personRow(app, "eve@example.com"), "sharePersonAccess")
                     ->property("displayText")
                     .toString(),
                 QStringLiteral("Can edit"));
    QCOMPARE(sharesOf(owner.api, target)[0].access(), QStringLiteral("write"));
    QVERIFY(!app.find("toast"));
}

// Lowers a member from write to read on the owner's screen and then checks the effect from the
// member's side, through the member's own client.
void TestShareScreen::viewOnlyAccessRefusesTheOtherAccountsTick() {
    SignedInClient owner(*m_server, QStringLiteral("olive"));
    SignedInClient member(*m_server, QStringLiteral("pete"));
    const Category group = makeGroup(owner.api, QStringLiteral("Shop"));
    const ShareTarget target = ShareTarget::group(group.id());
    // The task lives in the group, and the member's rights on it come from the share of that
    // group.
    const Todo milk = resultOf(
        TodoService(&owner.api).createTodo(newTask(QStringLiteral("Milk"), std::nullopt, group.id())));
    shareAccepted(owner.api, member.api, QStringLiteral("pete@example.com"), QStringLiteral("write"), target);
    TodoService memberTasks(&member.api);
    TodoChanges tick;
    tick.completed = true;
    // The member ticks the task while still having write access. This proves that the later
    // refusal comes from the changed access and not from the setup.
    QVERIFY(resultOf(memberTasks.updateTodo(milk.id(), tick)).completed());

    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Shop"));
    QQuickItem* access = childNamed(personRow(app, "pete@example.com"), "sharePersonAccess");
    QCOMPARE(access->property("displayText").toString(), QStringLiteral("Can edit"));
    access->forceActiveFocus();
    // Up is the reverse of the step in the test before: it moves the box from "Can edit" back to
    // "Can view".
    app.press(Qt::Key_Up);
    waitForIdle(app);
    QTRY_COMPARE(childNamed(personRow(app, "pete@example.com"), "sharePersonAccess")
                     ->property("displayText")
                     .toString(),
                 QStringLiteral("Can view"));

    // On the other side the task is now view-only: the service refuses the tick.
    tick.completed = false;
    // resultOf throws an ApiException when the service refuses a request. The flag turns that into
    // something to check, so an update that succeeds fails the test.
    bool refused = false;
    try {
        resultOf(memberTasks.updateTodo(milk.id(), tick));
    } catch (const ApiException&) {
        refused = true;
    }
    QVERIFY(refused);
    // The refused request tried to untick the task. Finding it still completed shows that the
    // service left the data unchanged.
    QVERIFY(serverCopy(memberTasks, milk.id()).completed());
    QVERIFY(!serverCopy(memberTasks, milk.id()).canEdit());
}

// Dismisses the dialog in three ways, by Cancel, Escape and a click outside, and expects no
// request from any of them. Only then is the removal confirmed.
void TestShareScreen::removesOnlyAfterTheDialogSaysSo() {
    SignedInClient owner(*m_server, QStringLiteral("fay"));
    SignedInClient member(*m_server, QStringLiteral("gus"));
    const Category group = makeGroup(owner.api, QStringLiteral("Band"));
    const ShareTarget target = ShareTarget::group(group.id());
    shareAccepted(owner.api, member.api, QStringLiteral("gus@example.com"), QStringLiteral("write"), target);
    const QString sharePath = QStringLiteral("/shares/%1/").arg(sharesOf(owner.api, target)[0].id());

    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Band"));
    // One dialog object is used for all four openings, so it is fetched once, while the person's
    // row is looked up anew for each opening.
    QObject* dialog = app.popup("confirmDialog");
    QVERIFY(dialog);
    auto openDialog = [&] {
        app.click(childNamed(personRow(app, "gus@example.com"), "sharePersonRemove"));
        QTRY_VERIFY(dialog->property("opened").toBool());
    };

    openDialog();
    app.screenshot(QStringLiteral("share-remove-dialog"));
    // After accepting, the person is called by name here and not by address.
    QCOMPARE(textOf(app.find("confirmTitle")), QStringLiteral("Remove gus?"));
    QCOMPARE(textOf(app.find("confirmMessage")), QStringLiteral("They lose access straight away."));
    QCOMPARE(textOf(app.find("confirmAction")), QStringLiteral("Remove"));
    app.click(app.find("confirmCancel"));
    // A popup stays visible until its closing transition has ended. Waiting for that keeps the
    // next click from landing on a dialog that is still going away.
    QTRY_VERIFY(!dialog->property("visible").toBool());

    openDialog();
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QVERIFY(app.find("shareScreen")); // Escape closed the dialog, not the screen

    openDialog();
    // The point is 5 from the left edge and 5 from the bottom; in a window 700 high that is (5,
    // 695), in the corner and outside the dialog.
    QTest::mouseClick(app.window, Qt::LeftButton, Qt::NoModifier, QPoint(5, app.window->height() - 5));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    // Checked once after all three dismissals: a request sent by any of them would make this count
    // larger than 0.
    QCOMPARE(app.sent(sharePath), 0);
    QVERIFY(personRow(app, "gus@example.com"));
    QCOMPARE(sharesOf(owner.api, target).size(), 1);

    openDialog();
    app.click(app.find("confirmAction"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Access removed."));
    // He was the only person on the list, so the note for an empty list has to return after the
    // reload.
    QTRY_VERIFY(app.find("shareNobody"));
    QVERIFY(!personRow(app, "gus@example.com"));
    QVERIFY(sharesOf(owner.api, target).isEmpty());
}

// Follows one link through its life: created, copied, viewed, changed, reset and switched off. The
// steps build on each other, so their order cannot be changed freely.
void TestShareScreen::publicLinkOfAGroup() {
    SignedInClient owner(*m_server, QStringLiteral("hal"));
    const Category group = makeGroup(owner.api, QStringLiteral("Recipes"));
    const ShareTarget target = ShareTarget::group(group.id());
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Recipes"));
    QCOMPARE(textOf(app.find("shareNoLink")),
             QStringLiteral("No public link yet. Create one to share without inviting people."));
    // The switch belongs to a link, so it must be absent as long as there is none.
    QVERIFY(!app.find("shareShowFinished"));

    app.click(app.find("shareLinkCreate"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Public link created."));
    QTRY_VERIFY(app.find("shareUrlBox"));
    waitForIdle(app);
    const QString url = textOf(app.find("shareLinkUrl"));
    // The shown address has to be the one the service stored, since the requests below use it.
    QCOMPARE(url, resultOf(ShareService(&owner.api).fetch(target)).link()->url());
    QCOMPARE(textOf(app.find("shareViewCount")), QStringLiteral("0 views"));
    QVERIFY(!app.find("shareLinkCreate"));
    QVERIFY(app.find("shareLinkTurnOff"));

    app.click(app.find("shareLinkCopy"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Link copied."));
    QCOMPARE(QGuiApplication::clipboard()->text(), url);

    // Someone opens the page; the count shows after the next fetch.
    QCOMPARE(statusOfUrl(url), 200);
    // The one request above counts as one view. F5 fetches again, and the text goes from "0 views"
    // to the singular "1 view".
    app.press(Qt::Key_F5);
    QTRY_COMPARE(textOf(app.find("shareViewCount")), QStringLiteral("1 view · last opened just now"));
    app.screenshot(QStringLiteral("share-link-light"));
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Dark);
    app.screenshot(QStringLiteral("share-link-dark"));
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Light);

    // Finished tasks are shown by default; the switch turns them off on the service.
    QQuickItem* finished = app.find("shareShowFinished");
    QVERIFY(finished);
    QVERIFY(finished->property("checked").toBool());
    app.click(finished);
    waitForIdle(app);
    // The reload may have replaced the switch, so it is looked up again before its state is read.
    QTRY_VERIFY(!app.find("shareShowFinished")->property("checked").toBool());
    QVERIFY(!resultOf(ShareService(&owner.api).fetch(target)).link()->showCompleted());

    // Resetting asks first, then gives a new address; the old one stops working.
    QObject* dialog = app.popup("confirmDialog");
    app.click(app.find("shareLinkReset"));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(textOf(app.find("confirmTitle")), QStringLiteral("Reset the link?"));
    QCOMPARE(textOf(app.find("confirmMessage")),
             QStringLiteral("The current link stops working for everyone you sent it to."));
    app.click(app.find("confirmAction"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("New link issued."));
    waitForIdle(app);
    const QString newUrl = textOf(app.find("shareLinkUrl"));
    // Without this check the two status checks below would contradict each other with no hint that
    // the address had stayed the same.
    QVERIFY(newUrl != url);
    QCOMPARE(statusOfUrl(url), 404);
    QCOMPARE(statusOfUrl(newUrl), 200);

    // Turning off asks nothing.
    app.click(app.find("shareLinkTurnOff"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Public link switched off."));
    QTRY_VERIFY(app.find("shareNoLink"));
    QVERIFY(!resultOf(ShareService(&owner.api).fetch(target)).link().has_value());
    // After the reset this was the only address still working, so the 404 shows that switching off
    // reaches the page itself and not just the screen.
    QCOMPARE(statusOfUrl(newUrl), 404);
}

// Shares a single task, which has a link like a group but no list of finished tasks to show or
// hide.
void TestShareScreen::publicLinkOfATaskHasNoFinishedSwitch() {
    SignedInClient owner(*m_server, QStringLiteral("ida"));
    const Todo task =
        resultOf(TodoService(&owner.api).createTodo(newTask(QStringLiteral("Paint the fence"))));
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    QTRY_VERIFY(app.find(tileName(task.id())));
    // Opens the screen through its own method with the title, an empty group value and the task
    // id. invokeMethod returns false when no method fits these argument types, so a changed
    // signature fails here.
    QVERIFY(QMetaObject::invokeMethod(app.find("todoListScreen"), "openShare", Q_ARG(QString, task.title()),
                                      Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, task.id())));
    waitForShareScreen(app);
    QCOMPARE(textOf(app.find("shareTitle")), QStringLiteral("Paint the fence"));
    QVERIFY(!shareController(app)->isList());

    // The app has already synced while starting, so the number so far is kept and the check at the
    // end asks for more than that.
    const int todoLoads = app.sent(QStringLiteral("/api/changes/"));
    app.click(app.find("shareLinkCreate"));
    QTRY_VERIFY(app.find("shareUrlBox"));
    waitForIdle(app);
    QVERIFY(app.find("shareLinkReset"));
    QVERIFY(!app.find("shareShowFinished"));
    QVERIFY(resultOf(ShareService(&owner.api).fetch(ShareTarget::task(task.id()))).link().has_value());
    // The task store synced after the change, so the list shows the new sharing state.
    QVERIFY(app.sent(QStringLiteral("/api/changes/")) > todoLoads);
}

// An owner inviting their own address is refused by the service, and the app must show the
// service's wording unchanged.
void TestShareScreen::aFailedChangeShowsTheServicesSentence() {
    SignedInClient owner(*m_server, QStringLiteral("jay"));
    const Category group = makeGroup(owner.api, QStringLiteral("Books"));
    QString refusal;
    // The same invitation is sent directly first, to learn the sentence. The test therefore holds
    // no copy of the wording and keeps working when the service rephrases it.
    try {
        resultOf(ShareService(&owner.api)
                     .invite(QStringLiteral("jay@example.com"), QStringLiteral("read"),
                             ShareTarget::group(group.id())));
    } catch (const ApiException& error) {
        refusal = error.message();
    }
    // An empty text would mean that the service accepted the invitation, and the comparison below
    // would then prove nothing.
    QVERIFY(!refusal.isEmpty());

    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Books"));
    app.type(app.find("shareInviteField"), QStringLiteral("jay@example.com"));
    app.press(Qt::Key_Return);
    QTRY_COMPARE(textOf(app.find("toastText")), refusal);
    waitForIdle(app);
    // No reload follows a failure, and the address stays in the field to be corrected.
    QCOMPARE(app.sent(QStringLiteral("/public-links/")), 1);
    // A failed change must leave the page in place; the error state is for a failed fetch.
    QVERIFY(app.find("shareContent"));
    QCOMPARE(textOf(app.find("shareInviteField")), QStringLiteral("jay@example.com"));
}

// Deletes the task behind the app's back, so the screen opens normally and its next fetch fails.
void TestShareScreen::aFailedFetchShowsTheErrorState() {
    SignedInClient owner(*m_server, QStringLiteral("kim"));
    TodoService tasks(&owner.api);
    const Todo task = resultOf(tasks.createTodo(newTask(QStringLiteral("Pack boxes"))));
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    QTRY_VERIFY(app.find(tileName(task.id())));
    QVERIFY(QMetaObject::invokeMethod(app.find("todoListScreen"), "openShare", Q_ARG(QString, task.title()),
                                      Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, task.id())));
    waitForShareScreen(app);

    // The task goes away elsewhere; the next fetch fails with the service's sentence.
    resultOf(tasks.deleteTodo(task.id()));
    QString refusal;
    try {
        // Fetching the deleted task directly gives the sentence that the app is expected to show.
        resultOf(ShareService(&owner.api).fetch(ShareTarget::task(task.id())));
    } catch (const ApiException& error) {
        refusal = error.message();
    }
    QVERIFY(!refusal.isEmpty());

    app.press(Qt::Key_F5);
    QTRY_VERIFY(app.find("shareError"));
    QCOMPARE(textOf(app.find("shareErrorMessage")), refusal);
    QVERIFY(!app.find("shareContent"));
    app.screenshot(QStringLiteral("share-error"));
    // The error looks the same before and after the retry. The request count is what proves that
    // the button really fetched again: from 2 requests it has to reach 3.
    const int fetches = app.sent(QStringLiteral("/shares/"));
    app.click(app.find("shareTryAgain"));
    QTRY_COMPARE(app.sent(QStringLiteral("/shares/")), fetches + 1);
    QTRY_VERIFY(app.find("shareError"));
    QCOMPARE(textOf(app.find("shareErrorMessage")), refusal);
}

// Starts a change and, while it is running, tries two more. The running one has to finish alone
// and leave no trace of the others.
void TestShareScreen::oneChangeAtATime() {
    SignedInClient owner(*m_server, QStringLiteral("lou"));
    const Category group = makeGroup(owner.api, QStringLiteral("Party"));
    const ShareTarget target = ShareTarget::group(group.id());
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Party"));
    ShareController* controller = shareController(app);
    // The spy exists before the click, so it counts each finished change from the first one on.
    QSignalSpy finished(controller, &ShareController::changeFinished);

    app.click(app.find("shareLinkCreate"));
    // Checked without waiting: the controller has to be busy as soon as the click returns, or a
    // second change could slip in before the first request is answered.
    QVERIFY(controller->busy());
    // Every control that starts a change is disabled; the field stays editable.
    QTRY_VERIFY(!app.find("shareLinkCreate") || !app.find("shareLinkCreate")->isEnabled());
    if (QQuickItem* invite = app.find("shareInviteButton"))
        QVERIFY(!invite->isEnabled());
    if (QQuickItem* field = app.find("shareInviteField"))
        QVERIFY(field->isEnabled());
    // Any other attempt is ignored, from whichever control it comes.
    QVERIFY(!controller->invite(QStringLiteral("mia@example.com"), QStringLiteral("read")));
    // This call returns nothing to check. That it was ignored shows in the count of finished
    // changes, which has to stay at 1.
    controller->publish();
    QTRY_COMPARE(finished.count(), 1);
    waitForIdle(app);
    // The refused invitation must not have reached the server either, neither at once nor after
    // the first change ended.
    QVERIFY(sharesOf(owner.api, target).isEmpty());
    QCOMPARE(textOf(app.find("toastText")), QStringLiteral("Public link created."));
    QVERIFY(app.find("shareInviteButton")->isEnabled());
    // Lets events that are already queued run, so a second finish still waiting there would be
    // counted by the next line.
    QTest::qWait(0);
    QCOMPARE(finished.count(), 1);
}

// Uses the controller alone, without a window, and hands it a clipboard in memory. The desktop's
// clipboard is not involved.
void TestShareScreen::copiesThroughTheClipboardItIsGiven() {
    SignedInClient owner(*m_server, QStringLiteral("max"));
    InMemoryClipboard clipboard;
    ShareStore shares(&owner.api, nullptr);
    // The controller works with the store and the clipboard through pointers. Both are declared
    // before it, so they are destroyed after it.
    ShareController controller(&shares, nullptr, &clipboard);
    QSignalSpy toasts(&controller, &ShareController::toastRequested);
    controller.copy(QStringLiteral("http://127.0.0.1/p/abc/"));
    // The second argument names what was copied and becomes the start of the message. Left out, as
    // in the call above, the message begins with "Link".
    controller.copy(QStringLiteral("http://127.0.0.1/invite/def/"), QStringLiteral("Invite link"));
    QCOMPARE(clipboard.text(), QStringLiteral("http://127.0.0.1/invite/def/"));
    // The text holds the last copy alone, so the number of writes is what shows that the first
    // copy arrived too.
    QCOMPARE(clipboard.writes, 2);
    QCOMPARE(toasts.count(), 2);
    QCOMPARE(toasts[0][0].toString(), QStringLiteral("Link copied."));
    QCOMPARE(toasts[1][0].toString(), QStringLiteral("Invite link copied."));
}

// Walks the screen with Tab and then leaves it in two ways, by Escape and by Alt+Left.
void TestShareScreen::keyboardReachesEveryControlAndGoesBack() {
    SignedInClient owner(*m_server, QStringLiteral("nia"));
    const Category group = makeGroup(owner.api, QStringLiteral("Work"));
    // An open invitation is needed so that the list has a row with its access box, remove button
    // and copy button to reach.
    resultOf(ShareService(&owner.api)
                 .invite(QStringLiteral("someone@example.com"), QStringLiteral("read"),
                         ShareTarget::group(group.id())));
    AppUnderTest app(m_server->apiUrl(), &owner.storage);
    openGroupShare(app, QStringLiteral("Work"));
    QTRY_VERIFY(personRow(app, "someone@example.com"));

    app.find("shareInviteField")->forceActiveFocus();
    QStringList reached;
    // Twelve steps for eight expected names leave room for other stops in between. The order is
    // not checked, just that each name was reached.
    for (int i = 0; i < 12; ++i) {
        app.press(Qt::Key_Tab);
        if (QQuickItem* focused = app.window->activeFocusItem())
            reached.append(focused->objectName());
    }
    for (const char* name :
         {"shareInviteAccess_read", "shareInviteAccess_write", "shareInviteButton", "sharePersonAccess",
          "sharePersonRemove", "sharePersonCopyInvite", "shareLinkCreate", "shareBack"}) {
        // On failure the message lists the names that did get the focus, which shows where the
        // chain broke.
        QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(u',')));
    }

    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!app.find("shareScreen"));
    // The list layout has to be back before the helper can open the screen a second time.
    QTRY_VERIFY(app.find("wideLayout"));

    openGroupShare(app, QStringLiteral("Work"));
    app.press(Qt::Key_Left, Qt::AltModifier);
    QTRY_VERIFY(!app.find("shareScreen"));
}

// Supplies main() with the application object. The class is declared in a source file, so the moc
// output has to be included after it.
QTEST_MAIN(TestShareScreen)
#include "tst_share_screen.moc"
