// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_todo_service_fixture.h"
#include "../server/smtp_sink.h"
#include "app_under_test.h"
#include "platform/desktop_notifications.h"
#include "platform/in_memory_secure_storage.h"
#include "platform/pending_reminder_file.h"
#include "platform/reminder_agent_launcher.h"
#include "providers/auth_provider.h"
#include "providers/invitation_store.h"
#include "providers/settings_provider.h"
#include "providers/todo_provider.h"
#include "services/net/api_exception.h"
#include "services/net/auth_service.h"
#include "services/net/todo_service.h"
#include "session_entries.h"
#include "test_server.h"
#include "theme.h"

#include <QDBusConnection>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Stands in for the desktop's notification server and records what it was asked to show.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One entry for each call, the summary and the body joined by a bar, as in "Reminders are
    // on|This is what a task reminder looks like.", so a single comparison covers both texts.
    QStringList shown;

public slots:
    // D-Bus finds a slot by its name and argument types, so the unused parameters have to stay.
    // The id returned is the size after appending: 1 for the first call, never the 0 that the
    // protocol does not allow.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int) {
        shown.append(summary + u'|' + body);
        return uint(shown.size());
    }
    // Present so that a request to close a notification gets an answer and not an unknown-method
    // error.
    void CloseNotification(uint) {}
};

} // namespace

// The settings page with real stores against a real server, offscreen.
class TestSettingsScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void opensFromBothLayoutsAndTheKeyboard();
    void accountSectionAndEditDialog();
    void aServerOutOfReachIsSaidInPlainWords();
    void changePasswordThenSignOutEverywhere();
    void joinWithAnInvitationLink();
    void anUnconfirmedAddressAsksForALink();
    void sundaySendsOnlyTheWeekStart();
    void weekendSwitchSendsOnlyThatFlag();
    void localChoicesAreStoredAtOnce();
    void opacitySliderPreviewsEveryStepAndStoresTheFinalValue();
    void updateCheckSaysLatestBuild();
    void testReminderWithAndWithoutNotificationServer();
    void signOutClearsPendingRemindersAndAutostart();

private:
    // Signs in through the stored tokens of `client` and opens the settings page.
    void openSettings(AppUnderTest& app);
    // Waits until the page stack has stopped sliding, so clicks land where the items are drawn.
    void waitForPages(AppUnderTest& app);
    // Scrolls the settings page until `item` is inside the window.
    QQuickItem* scrolledTo(AppUnderTest& app, const QString& objectName);
    User serverUser(SignedInClient& client);

    // Keeps its accounts for the whole run, so each test signs in under a name of its own. Tests
    // that stop the server, or need it to send mail, start another.
    std::unique_ptr<TestServer> m_server;
    // Removed together with the test object, and with it the reminder and autostart files written
    // during the run.
    QTemporaryDir m_home;
};

void TestSettingsScreen::initTestCase() {
    // This test's own pending reminders and autostart folder, apart from other tests running at once.
    qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    // Both folders are set before the first app is built, so it does not look up the user's real
    // ones.
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// The shortcut reaches the page only through an active window, so the window is activated and
// waited for before the keys are sent. The list has to be on screen first, because the settings
// open from it.
void TestSettingsScreen::openSettings(AppUnderTest& app) {
    QVERIFY(app.window);
    QTRY_VERIFY(app.find("todoListScreen"));
    app.window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(app.window));
    app.press(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(app.find("settingsScreen"));
    waitForPages(app);
}

// Finding a page is not enough: it exists as soon as the slide begins. The stack's busy property
// turns false when the slide is over.
void TestSettingsScreen::waitForPages(AppUnderTest& app) {
    QQuickItem* pages = app.find("listPages");
    QVERIFY(pages);
    QTRY_VERIFY(!pages->property("busy").toBool());
}

// Gives back null when the item does not exist, and the item without scrolling when there is no
// scroller, so the result can go straight to click() in the usual case.
QQuickItem* TestSettingsScreen::scrolledTo(AppUnderTest& app, const QString& objectName) {
    QQuickItem* item = app.find(objectName);
    QQuickItem* scroller = app.find("settingsScroller");
    if (!item || !scroller)
        return item;
    // Measured against the scrolled content and not the window, so the position is the same
    // however far the page is scrolled already.
    const double top =
        item->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
    // Content shorter than the view would give a negative limit. The 0 keeps the upper bound from
    // falling below the lower one, which std::clamp requires.
    const double maxY = std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height());
    // Puts the item's top a third of the way down the view. With a view of 600 and content of
    // 1500, an item at 700 gives 500; one at 100 gives -100 and stops at 0; one at 1400 gives 1200
    // and stops at 900.
    scroller->setProperty("contentY", std::clamp(top - scroller->height() / 3, 0.0, maxY));
    return item;
}

// Asks the server itself, so a test can tell what was really saved from what the page merely
// shows.
User TestSettingsScreen::serverUser(SignedInClient& client) {
    return resultOf(AuthService(&client.api).me());
}

// Takes three ways in: the side panel's entry, the keyboard shortcut, and the account menu of the
// narrow window. The first two also go back out, by the button and by Escape.
void TestSettingsScreen::opensFromBothLayoutsAndTheKeyboard() {
    SignedInClient client(*m_server, QStringLiteral("opener"));
    {
        // The block ends this app before the narrow one starts on the same stored session.
        AppUnderTest app(m_server->apiUrl(), &client.storage);
        QTRY_VERIFY(app.find("panelSettings"));
        app.click(app.find("panelSettings"));
        QTRY_VERIFY(app.find("settingsScreen"));
        waitForPages(app);
        app.click(app.find("settingsBack"));
        QTRY_VERIFY(!app.find("settingsScreen"));
        openSettings(app);
        app.press(Qt::Key_Escape);
        QTRY_VERIFY(!app.find("settingsScreen"));
    }
    // At this width the settings are reached through the account button's menu, so the menu has to
    // open before its entry can be clicked.
    AppUnderTest compact(m_server->apiUrl(), &client.storage, QSize(600, 800));
    QTRY_VERIFY(compact.find("accountButton"));
    compact.click(compact.find("accountButton"));
    QTRY_VERIFY(compact.find("menuSettings"));
    compact.click(compact.find("menuSettings"));
    QTRY_VERIFY(compact.find("settingsScreen"));
}

// Tries a name the server refuses, then one it accepts, then Cancel. After each save the server is
// asked as well as the page.
void TestSettingsScreen::accountSectionAndEditDialog() {
    // Exists only to hold the username that the first attempt asks for.
    SignedInClient taken(*m_server, QStringLiteral("bobby"));
    SignedInClient client(*m_server, QStringLiteral("carla"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    QCOMPARE(textOf(app.find("accountEmail")), QStringLiteral("carla@example.com"));
    QCOMPARE(textOf(app.find("accountUsername")), QStringLiteral("@carla"));

    app.click(app.find("editAccount"));
    QTRY_VERIFY(app.find("accountEditUsername"));
    QCOMPARE(textOf(app.find("accountEditEmail")), QStringLiteral("carla@example.com"));
    QVERIFY(!app.find("accountEditError"));
    // The field opens filled with the present name. Selecting it all first makes the typed text
    // replace that name instead of adding to it.
    app.find("accountEditUsername")->forceActiveFocus();
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type(app.find("accountEditUsername"), QStringLiteral("bobby"));
    app.click(app.find("accountEditSave"));
    QTRY_COMPARE(textOf(app.find("accountEditError")), QStringLiteral("That username is taken."));
    // The refusal leaves the dialog open with Save usable again, which the second attempt below
    // relies on.
    QVERIFY(app.find("accountEditSave")->isEnabled());
    QCOMPARE(serverUser(client).username(), QStringLiteral("carla"));

    // A name with white space around it is sent trimmed; the dialog closes and the page follows.
    app.find("accountEditUsername")->forceActiveFocus();
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type(app.find("accountEditUsername"), QStringLiteral("  carla2 "));
    app.click(app.find("accountEditSave"));
    QTRY_VERIFY(!app.find("accountEditDialog"));
    QTRY_COMPARE(textOf(app.find("accountUsername")), QStringLiteral("@carla2"));
    QCOMPARE(serverUser(client).username(), QStringLiteral("carla2"));

    // Cancel sends nothing and the next opening starts from the account again.
    app.click(app.find("editAccount"));
    QTRY_VERIFY(app.find("accountEditUsername"));
    QCOMPARE(textOf(app.find("accountEditUsername")), QStringLiteral("carla2"));
    app.click(app.find("accountEditCancel"));
    QTRY_VERIFY(!app.find("accountEditDialog"));
}

// The network layer's own words ("Connection refused") never reach the page.
void TestSettingsScreen::aServerOutOfReachIsSaidInPlainWords() {
    // A server of its own, since it is killed half way and the shared one has to go on for the
    // other tests.
    TestServer server;
    QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
    SignedInClient client(server, QStringLiteral("dora"));
    AppUnderTest app(server.apiUrl(), &client.storage);
    // The page and the dialog are opened while the server still runs, so the save is the first
    // thing to fail.
    openSettings(app);
    app.click(app.find("editAccount"));
    QTRY_VERIFY(app.find("accountEditUsername"));
    server.kill();

    app.find("accountEditUsername")->forceActiveFocus();
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type(app.find("accountEditUsername"), QStringLiteral("dora2"));
    app.click(app.find("accountEditSave"));
    QTRY_COMPARE(textOf(app.find("accountEditError")),
                 QStringLiteral("Could not save your changes. Check your connection."));
    app.click(app.find("accountEditCancel"));
    // The dialog has to be gone before the page beneath it can be clicked.
    QTRY_VERIFY(!app.find("accountEditDialog"));

    // The same lost server seen from another section, which has its own error line and its own
    // wording.
    app.click(scrolledTo(app, "weekStartSunday"));
    QTRY_VERIFY(app.find("weekError"));
    QCOMPARE(textOf(app.find("weekError")),
             QStringLiteral("Could not reach the server. Check your connection."));
}

// Three sessions take part: the app's, a phone signed in before the change, and a later one signed
// in with the new password. The change must end the phone's session and spare the app's; signing
// out everywhere must then end both the app's and the later one.
void TestSettingsScreen::changePasswordThenSignOutEverywhere() {
    SignedInClient client(*m_server, QStringLiteral("pavel"));
    const QString email = QStringLiteral("pavel@example.com");
    const QString oldPassword = QStringLiteral("correct horse battery 7");
    const QString newPassword = QStringLiteral("a brand new secret");
    // The same account signed in on another device.
    InMemorySecureStorage phoneKeychain;
    // A keychain of its own gives the phone a session separate from the app's.
    ApiClient phone(QUrl(m_server->apiUrl()), &phoneKeychain);
    resultOf(AuthService(&phone).login(email, oldPassword));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);

    // Replaces the contents of both fields and presses Save without waiting for the outcome, so
    // each caller waits for the message it expects.
    const auto changeWith = [&](const QString& current, const QString& fresh) {
        app.find("passwordCurrent")->forceActiveFocus();
        app.press(Qt::Key_A, Qt::ControlModifier);
        app.type(app.find("passwordCurrent"), current);
        app.find("passwordNew")->forceActiveFocus();
        app.press(Qt::Key_A, Qt::ControlModifier);
        app.type(app.find("passwordNew"), fresh);
        app.click(app.find("passwordSave"));
    };
    app.click(app.find("changePassword"));
    QTRY_VERIFY(app.find("passwordCurrent"));
    changeWith(QStringLiteral("not my password"), newPassword);
    QTRY_COMPARE(textOf(app.find("passwordError")), QStringLiteral("That is not your current password."));
    // The current password is right this time, so the refusal can only be about the new one:
    // "short" has 5 characters and 8 are needed.
    changeWith(oldPassword, QStringLiteral("short"));
    QTRY_COMPARE(textOf(app.find("passwordError")),
                 QStringLiteral("Use at least 8 characters for the password."));
    // Kept while the dialog is known to be open, so that its closing can be followed below. Two
    // refusals must not have closed it.
    QObject* dialog = app.popup(QStringLiteral("passwordDialog"));
    QVERIFY(dialog && dialog->property("opened").toBool());

    changeWith(oldPassword, newPassword);
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QTRY_COMPARE(textOf(app.find("toastText")),
                 QStringLiteral("Password changed. Other devices are signed out."));
    // This device goes on; the other one is out, and only the new password signs in.
    QCOMPARE(resultOf(AuthService(&app.api).me()).email(), email);
    const QString mePath = QStringLiteral("/auth/me/");
    // The phone still holds its tokens, but the server no longer accepts them, so the request ends
    // in an exception.
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(phone.get(mePath)));
    InMemorySecureStorage laterKeychain;
    ApiClient later(QUrl(m_server->apiUrl()), &laterKeychain);
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(AuthService(&later).login(email, oldPassword)));
    // The old password has just been refused on this same client. The successful login leaves it
    // with a session, which the last check needs.
    resultOf(AuthService(&later).login(email, newPassword));

    // Sign out everywhere asks first, then ends every session, this one too.
    app.click(app.find("signOutEverywhere"));
    QTRY_VERIFY(app.find("confirmAction"));
    app.click(app.find("confirmAction"));
    QTRY_COMPARE(app.root->authProvider()->status(), AuthProvider::AuthStatus::Unauthenticated);
    // The app was started on this storage, so its tokens must be gone from the device and not
    // merely refused by the server.
    QVERIFY(!test::holdsAnyToken(client.storage));
    // This session was valid until the sign-out on another device, so its failure shows that the
    // others were ended too.
    QVERIFY_THROWS_EXCEPTION(ApiException, resultOf(later.get(mePath)));
}

// The owner's side is done with plain requests and the invited person's through the page. An
// unknown link is tried first, then the real one, which must leave an invitation waiting and not
// accept it.
void TestSettingsScreen::joinWithAnInvitationLink() {
    // Olivia shares a group with an address that has no account; Jonas gets the link and pastes it.
    SignedInClient owner(*m_server, QStringLiteral("olivia"));
    const QJsonValue group = resultOf(owner.api.post(
        QStringLiteral("/categories/"), QByteArray(R"({"name":"Garden","color":null,"parent":null})")));
    // The group's id is passed on as the JSON value the server gave, so its type does not matter
    // here.
    const QByteArray share = QJsonDocument(QJsonObject{{"email", "jonas.elsewhere@example.com"},
                                                       {"access", "write"},
                                                       {"category", group[QLatin1String("id")]}})
                                 .toJson(QJsonDocument::Compact);
    const QJsonValue shared = resultOf(owner.api.post(QStringLiteral("/shares/"), share));
    const QString link = shared[QLatin1String("invite_url")].toString();
    // The link comes with the answer to the share request, so no mail has to be read to get it.
    QVERIFY(link.contains(QLatin1String("/invite/")));

    // Signed in under another address than the one invited, so the invitation can reach this
    // account only through the link.
    SignedInClient client(*m_server, QStringLiteral("jonas"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    QQuickItem* field = scrolledTo(app, QStringLiteral("invitationLinkField"));
    QVERIFY(field);

    field->forceActiveFocus();
    // The server's address is right and only the invitation is unknown, so the message is about
    // the invitation and not about the address.
    app.type(field, m_server->baseUrl() + QStringLiteral("/invite/no-such-invitation"));
    app.click(scrolledTo(app, QStringLiteral("joinWithLink")));
    QTRY_COMPARE(textOf(app.find("invitationLinkError")),
                 QStringLiteral("This invitation link does not work any more. Ask the person who sent it."));
    app.screenshot(QStringLiteral("settings-invitation-link"));

    field->forceActiveFocus();
    // The refused link is still in the field and has to be replaced, not added to.
    app.press(Qt::Key_A, Qt::ControlModifier);
    app.type(field, link);
    // Return does what the button did for the first link, so both ways of sending the field are
    // used.
    app.press(Qt::Key_Return);
    QTRY_COMPARE(textOf(app.find("toastText")),
                 QStringLiteral("The invitation is waiting for your answer in the task list."));
    QCOMPARE(field->property("text").toString(), QString());
    QVERIFY(!app.find("invitationLinkError"));
    // One invitation waits in the store under the group's name; the user still has to answer it.
    const QList<Invitation> invitations = app.root->invitationStore()->invitations();
    QCOMPARE(invitations.size(), 1);
    QCOMPARE(invitations.first().targetName(), QStringLiteral("Garden"));
}

// The same button is pressed against a server that mails and one that does not, and finally once
// more after the address has been confirmed from the command line.
void TestSettingsScreen::anUnconfirmedAddressAsksForALink() {
    // A server that mails: the link goes out, and the page says where.
    SmtpSink sink;
    // The sink comes first because the server is started with its address, and it is destroyed
    // only after the server.
    TestServer mailing({QStringLiteral("--smtp"), sink.url(), QStringLiteral("--mail-from"),
                        QStringLiteral("brenu@example.com")});
    QVERIFY2(mailing.isRunning(), qPrintable(mailing.errorString()));
    {
        SignedInClient client(mailing, QStringLiteral("uma"));
        AppUnderTest app(mailing.apiUrl(), &client.storage);
        openSettings(app);
        QVERIFY(app.find("accountUnconfirmed"));
        // Mail may have arrived before the click, so the count is compared with what was there: if
        // it was 1, it must become 2.
        const int before = int(sink.messages().size());
        app.click(app.find("sendConfirmationLink"));
        QTRY_COMPARE(textOf(app.find("toastText")),
                     QStringLiteral("A confirmation link is on its way to uma@example.com."));
        // Waited for separately, as the message on screen and the mail do not have to arrive
        // together.
        QTRY_COMPARE(int(sink.messages().size()), before + 1);
    }

    // A server that sends no mail says whom to ask; once the administrator has confirmed the
    // address, asking again just clears the notice.
    SignedInClient client(*m_server, QStringLiteral("vera"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    app.click(app.find("sendConfirmationLink"));
    QTRY_COMPARE(textOf(app.find("securityError")),
                 QStringLiteral("This server sends no mail. Ask its administrator to confirm your address."));
    app.screenshot(QStringLiteral("settings-unconfirmed-address"));
    // The command works on the same server the app is signed in to. Its exit code 0 says that the
    // confirmation was carried out.
    QCOMPARE(m_server->runCommand({QStringLiteral("confirm-email"), QStringLiteral("--email"),
                                   QStringLiteral("vera@example.com")}),
             0);
    // The open page does not know of the confirmation yet; asking again is what makes it notice.
    app.click(app.find("sendConfirmationLink"));
    QTRY_VERIFY(!app.find("accountUnconfirmed"));
    QVERIFY(!app.find("securityError"));
}

// The weekend flag is switched on at the server while the page still shows it off. If it is still
// on after the click, the page sent the week start alone.
void TestSettingsScreen::sundaySendsOnlyTheWeekStart() {
    SignedInClient client(*m_server, QStringLiteral("sunny"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    // Starting from Monday without the weekend makes sure that both values seen at the end were
    // changed during the test.
    QVERIFY(app.find("weekStartMonday")->property("selected").toBool());
    QVERIFY(!app.find("weekendSwitch")->property("checked").toBool());
    // Changed behind the page's back: a request that carried the page's stale flag would undo it.
    ProfileChanges weekend;
    // Fields that are not set are left out of the change, so this touches the flag and not the
    // week start.
    weekend.showWeekend = true;
    resultOf(AuthService(&client.api).updateProfile(weekend));

    app.click(scrolledTo(app, "weekStartSunday"));
    QTRY_VERIFY(app.find("weekStartSunday")->property("selected").toBool());
    QVERIFY(!app.find("weekStartMonday")->property("selected").toBool());
    const User user = serverUser(client);
    // Sunday is stored as 7, the last day of a week counted from Monday as 1.
    QCOMPARE(user.weekStartsOn(), 7);
    QCOMPARE(user.showWeekend(), true);
    QVERIFY(!app.find("weekError"));
}

// The reverse of the Sunday test: here the week start is changed behind the page, and the switch
// must not carry the old one back.
void TestSettingsScreen::weekendSwitchSendsOnlyThatFlag() {
    SignedInClient client(*m_server, QStringLiteral("weekender"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    QCOMPARE(textOf(app.find("weekendSubtitle")),
             QStringLiteral("Monday to Friday, so the five columns are wider."));
    // The page goes on showing Monday, so a request with both values would turn this 7 back.
    ProfileChanges sunday;
    sunday.weekStartsOn = 7;
    resultOf(AuthService(&client.api).updateProfile(sunday));

    app.click(scrolledTo(app, "weekendSwitch"));
    QTRY_COMPARE(textOf(app.find("weekendSubtitle")), QStringLiteral("The whole week, seven columns."));
    QVERIFY(app.find("weekendSwitch")->property("checked").toBool());
    const User user = serverUser(client);
    QCOMPARE(user.showWeekend(), true);
    QCOMPARE(user.weekStartsOn(), 7);
}

// Each choice is checked in up to three places: the provider, the stored preference and the
// control on the page. There is no Save button, so the click alone has to reach them.
void TestSettingsScreen::localChoicesAreStoredAtOnce() {
    SignedInClient client(*m_server, QStringLiteral("chooser"));
    AppUnderTest app(m_server->apiUrl(), &client.storage, QSize(1100, 1700));
    openSettings(app);
    app.screenshot(QStringLiteral("settings-light"));

    QQuickItem* themeBox = app.find("appThemeBox");
    QVERIFY(themeBox);
    QCOMPARE(themeBox->property("displayText").toString(), QStringLiteral("Follow system"));
    QCOMPARE(app.find("widgetThemeBox")->property("displayText").toString(), QStringLiteral("Follow system"));
    // The list is clicked only once the popup has finished opening and laid it out.
    auto popupOpened = [&] {
        // Opened turns true when the opening animation has ended, later than visible does.
        return themeBox->property("popup").value<QObject*>()->property("opened").toBool();
    };
    app.click(themeBox);
    QTRY_VERIFY(popupOpened());
    QTRY_VERIFY(app.find("choice_Light"));
    // The delegate's own click, as a tap on it sends; a mouse click on a popup list that may still
    // be settling lands unreliably offscreen.
    QVERIFY(QMetaObject::invokeMethod(app.find("choice_Light"), "clicked"));
    QTRY_COMPARE(app.root->settingsProvider()->appTheme(), AppThemeChoice::Light);
    QCOMPARE(app.preferences.value("app_theme"), QVariant("light"));
    // The old popup must be completely closed before the box is clicked again, so that the click
    // opens it anew and does not meet one that is still going away.
    QTRY_VERIFY(!app.find("choice_Light"));
    QTRY_VERIFY(!popupOpened());
    app.click(themeBox);
    QTRY_VERIFY(popupOpened());
    QTRY_VERIFY(app.find("choice_Dark"));
    QVERIFY(QMetaObject::invokeMethod(app.find("choice_Dark"), "clicked"));
    QTRY_COMPARE(app.root->settingsProvider()->appTheme(), AppThemeChoice::Dark);
    QCOMPARE(app.preferences.value("app_theme"), QVariant("dark"));
    // Says which theme was chosen; the colours follow gradually, so they are waited for
    // separately.
    QTRY_VERIFY(app.root->theme()->isDark());
    // The switch between the themes is animated; the picture is taken once it has ended.
    QTRY_COMPARE(app.root->theme()->palette().background, AppPalette::dark().background);
    app.screenshot(QStringLiteral("settings-dark"));

    app.click(scrolledTo(app, "defaultView_Week"));
    QTRY_COMPARE(app.root->settingsProvider()->defaultView(), ViewChoice::Week);
    QCOMPARE(app.preferences.value("default_view"), QVariant("week"));
    // The choices exclude each other, so the one selected before must have been released.
    QVERIFY(app.find("defaultView_Week")->property("selected").toBool());
    QVERIFY(!app.find("defaultView_Automatic")->property("selected").toBool());

    // The text for sorting by priority stands here before anything is clicked, so it describes the
    // default.
    QCOMPARE(textOf(app.find("sortExplanation")),
             QStringLiteral("High priority first, then whatever is due soonest."));
    app.click(scrolledTo(app, "widgetSort_Deadline"));
    QTRY_COMPARE(textOf(app.find("sortExplanation")),
                 QStringLiteral("Soonest deadline first; undated tasks last."));
    QCOMPARE(app.preferences.value("widget_sort"), QVariant("deadline"));
    // The name is built from the visible label, space included. No scrolling is needed, because
    // the step before brought this group of choices into view.
    app.click(app.find("widgetSort_As listed"));
    QTRY_COMPARE(textOf(app.find("sortExplanation")), QStringLiteral("The order the app lists them in."));
    QVERIFY(app.find("widgetSort_As listed")->property("checked").toBool());
    QVERIFY(!app.find("widgetSort_Deadline")->property("checked").toBool());
}

// One drag in three parts: press at the right end, move through several values, release at 35%.
// The label must follow each move, while the preference is written at the release.
void TestSettingsScreen::opacitySliderPreviewsEveryStepAndStoresTheFinalValue() {
    SignedInClient client(*m_server, QStringLiteral("slider"));
    AppUnderTest app(m_server->apiUrl(), &client.storage, QSize(1100, 1400));
    openSettings(app);
    QQuickItem* slider = scrolledTo(app, "opacitySlider");
    QVERIFY(slider);
    QCOMPARE(textOf(app.find("opacityValue")), QStringLiteral("100%"));
    // Nothing is stored yet, so the 100% shown is the default. This also makes the missing value a
    // usable sign during the drag.
    QVERIFY(!app.preferences.value("widget_opacity"));

    // The handle travels between the paddings, not over the full width. With a width of 220 and
    // paddings of 10, 200 are usable, and a fraction of 0.35 lies at 10 + 70 = 80. The result is
    // in window coordinates, which the mouse events need.
    auto pointAt = [&](double fraction) {
        const double left = slider->property("leftPadding").toDouble();
        const double usable = slider->width() - left - slider->property("rightPadding").toDouble();
        return slider->mapToScene(QPointF(left + usable * fraction, slider->height() / 2)).toPoint();
    };
    // Pressing at the far end, where the handle already is, starts the drag without changing the
    // value.
    QTest::mousePress(app.window, Qt::LeftButton, Qt::NoModifier, pointAt(1.0));
    QStringList shown;
    for (double fraction : {0.8, 0.6, 0.4, 0.2, 0.0}) {
        QTest::mouseMove(app.window, pointAt(fraction));
        shown << textOf(app.find("opacityValue"));
        // Checked inside the loop, since a value written in mid-drag could not be told from the
        // final one later.
        QVERIFY(!app.preferences.value("widget_opacity"));
    }
    QCOMPARE(shown, (QStringList{"80%", "60%", "40%", "20%", "0%"}));
    // Zero has a hint of its own; after the move to 35% the general one must return.
    QCOMPARE(textOf(app.find("opacityHint")), QStringLiteral("Fully transparent: only the text shows."));
    // Moved and released at the same point, so the label and the stored number have to agree on
    // 35.
    QTest::mouseMove(app.window, pointAt(0.35));
    QTest::mouseRelease(app.window, Qt::LeftButton, Qt::NoModifier, pointAt(0.35));
    QTRY_COMPARE(app.preferences.value("widget_opacity"), QVariant(35));
    QCOMPARE(textOf(app.find("opacityValue")), QStringLiteral("35%"));
    QCOMPARE(textOf(app.find("opacityHint")), QStringLiteral("Lower it to let your wallpaper through."));
}

void TestSettingsScreen::updateCheckSaysLatestBuild() {
    SignedInClient client(*m_server, QStringLiteral("updater"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    app.click(scrolledTo(app, "checkForUpdates"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("You're on the latest build."));
}

void TestSettingsScreen::testReminderWithAndWithoutNotificationServer() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("No D-Bus session bus: run under dbus-run-session (scripts/test does)");
    SignedInClient client(*m_server, QStringLiteral("tester"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);

    // Nobody shows notifications on this bus yet.
    app.click(scrolledTo(app, "sendTestReminder"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Could not post a notification."));
    // Put away by hand, so that a toast found after the second press can only be a new one.
    app.find("toast")->setVisible(false);

    FakeNotificationServer server;
    // The object is registered before the name, so whoever finds the service also finds something
    // that answers at its path.
    QVERIFY(bus.registerObject(DesktopNotifications::path, &server, QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(DesktopNotifications::service));
    app.click(app.find("sendTestReminder"));
    QTRY_COMPARE(server.shown, QStringList{"Reminders are on|This is what a task reminder looks like."});
    // An error toast could follow a moment after the call; without the pause its absence would be
    // checked too early.
    QTest::qWait(50);
    QVERIFY(!app.find("toast"));
    bus.unregisterService(DesktopNotifications::service);
    bus.unregisterObject(DesktopNotifications::path);
}

// Follows a task's reminder into the file kept for the time the app is closed, then signs out and
// expects both that file's entries and the autostart file to be gone.
void TestSettingsScreen::signOutClearsPendingRemindersAndAutostart() {
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("No D-Bus session bus: run under dbus-run-session (scripts/test does)");
    SignedInClient client(*m_server, QStringLiteral("leaver"));
    NewTodo todo;
    todo.title = QStringLiteral("Private errand");
    // A day ahead, so the reminder is still pending when it is looked for and does not go off
    // during the test.
    todo.reminderTimes = {QDateTime::currentDateTime().addDays(1)};
    // Created before the app starts, so its first load brings the task and plans the reminder.
    resultOf(TodoService(&client.api).createTodo(todo));

    AppUnderTest app(m_server->apiUrl(), &client.storage);
    const PendingReminderFile pending;
    // The file is written some time after the list has loaded, so it is read again until the entry
    // appears.
    QTRY_COMPARE(pending.read().size(), 1);
    // The body is the task's own title, text that must not stay on the device for the next person
    // after a sign-out.
    QCOMPARE(pending.read().first().body, QStringLiteral("Private errand"));
    // Checked before signing out; otherwise its absence at the end would prove nothing.
    QVERIFY(QFile::exists(ReminderAgentLauncher::autostartPath()));

    app.click(app.find("panelLogout"));
    QTRY_VERIFY(app.find("confirmAction"));
    app.click(app.find("confirmAction"));
    QTRY_VERIFY(app.find("loginScreen"));
    // The login screen may appear before the file has been emptied, so this is waited for as well.
    QTRY_VERIFY(pending.read().isEmpty());
    QVERIFY(!QFile::exists(ReminderAgentLauncher::autostartPath()));
}

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
