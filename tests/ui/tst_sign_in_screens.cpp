// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app_under_test.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "services/net/api_exception.h"
#include "services/net/auth_service.h"
#include "services/net/session_keys.h"
#include "session_entries.h"
#include "test_server.h"
#include "theme.h"

#include "wait_for.h"

#include <QCoroTask>
#include <QDir>
#include <QQmlComponent>
#include <QTcpServer>
#include <QTest>

// The sign-in and sign-up screens behind the root gate, with real stores against a real server.
class TestSignInScreens : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once before the test slots, which then run in the order they are declared.
    void initTestCase();
    void wrongPasswordShowsTheServersSentence();
    void emptyFieldsShowBothSentencesAndSendNothing();
    void tabWalksTheFormInOrder();
    void signUpLandsOnTheSignedInScreenAndSignOutReturns();
    void restartWithStoredTokensSignsInWithoutTyping();
    void busyButtonAndEnterSendOnlyOnce();
    void darkThemeRecoloursTheWindow();
    void theServerFieldTakesTheSignInToAnotherServer();
    void aServerClosedToSignUpSaysSoBeforeThePasswordGoes();

private:
    // Replaces what the field holds, as a user selecting all and typing does.
    static void retype(AppUnderTest& app, QQuickItem* field, const QString& text) {
        // Ctrl+A goes to whichever item has the keyboard, so the field must take it first. The
        // typed text then replaces the selection; app.type on its own adds to what the field
        // already holds.
        field->forceActiveFocus();
        app.press(Qt::Key_A, Qt::ControlModifier);
        app.type(field, text);
    }
    // Creates an account by calling the service directly. The storage is a throwaway one, so
    // nothing of this call ends up in the keychain of the app under test.
    void registerAccount(const QString& username, const QString& password);
    // From the sign-in screen to the sign-up form, once it has slid into place (where clicks land).
    static void openSignUp(AppUnderTest& app) {
        QTRY_VERIFY(app.find("loginScreen"));
        app.click(app.find("createAccountLink"));
        QTRY_VERIFY(app.find("signupScreen"));
        QTRY_VERIFY(!app.find("rootStack")->property("busy").toBool());
    }
    // Asks the server itself how it words a wrong password, so that the test does not repeat the
    // sentence. Returns an empty string if the sign-in unexpectedly succeeds, which the caller has
    // to check.
    QString wrongPasswordSentence(const QString& account);

    // One server for the whole class, started in initTestCase. The tests share its accounts, so
    // each test that creates one uses its own user name (amy, bob, cat, dot).
    std::unique_ptr<TestServer> m_server;
};

void TestSignInScreens::initTestCase() {
    // The QML types have to be registered before the first AppUnderTest loads any QML.
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    // When a check fails in initTestCase, QTest skips all the test slots, so they can use m_server
    // without checking it again.
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestSignInScreens::registerAccount(const QString& username, const QString& password) {
    InMemorySecureStorage storage;
    ApiClient api(QUrl(m_server->apiUrl()), &storage);
    test::waitFor(AuthService(&api).registerAccount(username + QStringLiteral("@example.com"), QString(),
                                                    password, username));
}

QString TestSignInScreens::wrongPasswordSentence(const QString& account) {
    InMemorySecureStorage storage;
    ApiClient api(QUrl(m_server->apiUrl()), &storage);
    try {
        test::waitFor(AuthService(&api).login(account, QStringLiteral("not the password")));
    } catch (const ApiException& error) {
        return error.message();
    }
    return QString();
}

void TestSignInScreens::wrongPasswordShowsTheServersSentence() {
    registerAccount(QStringLiteral("amy"), QStringLiteral("the right one"));
    // The password used here differs from the one typed below, so the comparison holds only while
    // the server's sentence does not depend on what was typed.
    const QString expected = wrongPasswordSentence(QStringLiteral("amy"));
    QVERIFY(!expected.isEmpty());

    // Declared before the app, because the app is given a pointer to it and locals are destroyed
    // in reverse order. The other tests keep the same order.
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    QVERIFY(app.window);
    QTRY_VERIFY(app.find("loginScreen"));
    // The banner must be absent first, otherwise finding it after the click would prove nothing.
    QVERIFY(!app.find("loginErrorBanner"));

    app.type(app.find("loginAccountField"), QStringLiteral("amy"));
    app.type(app.find("loginPasswordField"), QStringLiteral("wrong password"));
    app.click(app.find("loginButton"));

    QTRY_VERIFY(app.find("loginErrorBanner"));
    QCOMPARE(textOf(app.find("errorBannerText")), expected);
    QVERIFY(app.find("loginScreen"));
    QCOMPARE(app.root->authProvider()->status(), AuthProvider::AuthStatus::Unauthenticated);
}

void TestSignInScreens::emptyFieldsShowBothSentencesAndSendNothing() {
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    QTRY_VERIFY(app.find("loginScreen"));
    QVERIFY(!app.find("loginAccountError"));

    // Spaces alone count as an empty field.
    app.type(app.find("loginAccountField"), QStringLiteral("   "));
    app.click(app.find("loginButton"));
    QTRY_COMPARE(textOf(app.find("loginAccountError")), QStringLiteral("Enter your email or username"));
    QCOMPARE(textOf(app.find("loginPasswordError")), QStringLiteral("Enter your password"));
    // Runs the event loop for a moment, so that a request sent by mistake has time to show up in
    // sentPaths before the check that it is empty.
    QTest::qWait(50);
    QVERIFY2(app.sentPaths.isEmpty(), qPrintable(app.sentPaths.join(QLatin1Char(' '))));

    // Fixing one field clears its sentence on the next submit; the other stays.
    app.type(app.find("loginPasswordField"), QStringLiteral("something"));
    // Enter in the password field submits like the button does. The account field still holds its
    // three spaces, so this attempt is refused locally as well.
    app.press(Qt::Key_Return);
    QTRY_VERIFY(!app.find("loginPasswordError"));
    QCOMPARE(textOf(app.find("loginAccountError")), QStringLiteral("Enter your email or username"));
    QVERIFY(app.sentPaths.isEmpty());
}

void TestSignInScreens::tabWalksTheFormInOrder() {
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    QTRY_VERIFY(app.find("loginScreen"));
    // The account field has the keyboard as soon as the window has it.
    app.window->requestActivate();
    // An item has active focus only while its window is active, so the focus checks below depend
    // on this wait.
    QVERIFY(QTest::qWaitForWindowActive(app.window));
    QQuickItem* account = app.find("loginAccountField");
    QTRY_VERIFY(account->hasActiveFocus());
    app.press(Qt::Key_Tab);
    // TextInput.EchoMode's values (the class is private to Qt Quick).
    constexpr int normalEcho = 0;
    constexpr int passwordEcho = 2;
    QQuickItem* password = app.find("loginPasswordField");
    QVERIFY(password->hasActiveFocus());
    // typeKeys names no field: the keys go to whatever has the keyboard, so finding the text in
    // the password field below proves that Tab moved it there.
    app.typeKeys(QStringLiteral("secret"));
    QCOMPARE(password->property("echoMode").toInt(), passwordEcho);
    // The eye after the password shows it, and Space on it hides it again.
    app.press(Qt::Key_Tab);
    QQuickItem* reveal = app.find("loginPasswordFieldReveal");
    QVERIFY(reveal->hasActiveFocus());
    app.press(Qt::Key_Space);
    QCOMPARE(password->property("echoMode").toInt(), normalEcho);
    // The text is still exactly what was typed: Space worked the eye and was not added to the
    // password.
    QCOMPARE(textOf(password), QStringLiteral("secret"));
    app.press(Qt::Key_Space);
    QCOMPARE(password->property("echoMode").toInt(), passwordEcho);
    app.press(Qt::Key_Tab);
    QVERIFY(app.find("loginButton")->hasActiveFocus());
    app.press(Qt::Key_Tab);
    QVERIFY(app.find("createAccountLink")->hasActiveFocus());

    // Enter on the focused link opens the sign-up form, whose first field takes the keyboard.
    app.press(Qt::Key_Return);
    // The form opens over several turns of the event loop, so its appearance and first focus are
    // waited for. A Tab press moves the focus at once and is checked directly.
    QTRY_VERIFY(app.find("signupScreen"));
    QTRY_VERIFY(app.find("signupNameField")->hasActiveFocus());
    app.press(Qt::Key_Tab);
    QVERIFY(app.find("signupUsernameField")->hasActiveFocus());
    // Escape leads back to the sign-in screen. The form goes only after the transition, hence the
    // wait.
    app.press(Qt::Key_Escape);
    QTRY_VERIFY(!app.find("signupScreen"));
}

void TestSignInScreens::signUpLandsOnTheSignedInScreenAndSignOutReturns() {
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    openSignUp(app);

    // The local checks first: a short user name, no "@", a short password.
    app.type(app.find("signupUsernameField"), QStringLiteral("bo"));
    app.type(app.find("signupEmailField"), QStringLiteral("bo.example.com"));
    app.type(app.find("signupPasswordField"), QStringLiteral("short"));
    app.click(app.find("signupButton"));
    QTRY_COMPARE(textOf(app.find("signupUsernameError")),
                 QStringLiteral("Pick a username (min 3 characters)"));
    QCOMPARE(textOf(app.find("signupEmailError")), QStringLiteral("Enter a valid email"));
    QCOMPARE(textOf(app.find("signupPasswordError")), QStringLiteral("Use at least 8 characters"));
    QVERIFY(app.sentPaths.isEmpty());

    app.type(app.find("signupNameField"), QStringLiteral("  Bo Diddley "));
    // These add to what the first attempt left in the fields: bo + b gives bob, bo.example.com +
    // @example.com gives an address with an at sign, and short + " enough" gives a password of 12
    // characters. The spaces around the name are trimmed, as the checks below show.
    app.type(app.find("signupUsernameField"), QStringLiteral("b"));
    app.type(app.find("signupEmailField"), QStringLiteral("@example.com"));
    app.type(app.find("signupPasswordField"), QStringLiteral(" enough"));
    app.press(Qt::Key_Return);

    // Signing up also signs in: the list opens without a visit to the sign-in screen.
    QTRY_VERIFY(app.find("todoListScreen"));
    QTRY_VERIFY(!app.find("signupScreen"));
    const std::optional<User> user = app.root->authProvider()->user();
    QVERIFY(user);
    QCOMPARE(user->displayName(), QStringLiteral("Bo Diddley"));
    QCOMPARE(user->email(), QStringLiteral("bo.example.com@example.com"));
    QCOMPARE(user->username(), QStringLiteral("bob"));
    // The refresh token must be stored under the entry that belongs to this server's address,
    // since that is where the next start looks for it.
    QVERIFY(keychain.contains(test::resumedEntries(keychain, QUrl(m_server->apiUrl())).refresh));

    // The window is wide, so the account row of the side panel holds the sign-out control.
    // It asks first, naming the account and what leaves this computer.
    app.click(app.find("panelLogout"));
    QTRY_COMPARE(textOf(app.find("confirmTitle")), QStringLiteral("Sign out of bo.example.com@example.com?"));
    QCOMPARE(textOf(app.find("confirmMessage")),
             QStringLiteral("Its tasks and groups leave this computer; they stay on the server."));
    QCOMPARE(textOf(app.find("confirmAction")), QStringLiteral("Sign out"));
    app.click(app.find("confirmAction"));
    QTRY_VERIFY(app.find("loginScreen"));
    // Signing out must clear the stored tokens too, or the next start would sign the account in
    // again.
    QVERIFY(!test::holdsAnyToken(keychain));
}

void TestSignInScreens::restartWithStoredTokensSignsInWithoutTyping() {
    registerAccount(QStringLiteral("cat"), QStringLiteral("purr purr"));
    InMemorySecureStorage keychain;
    {
        // The block ends the first app before the second is built, so the keychain is the only
        // thing handed from one to the other.
        AppUnderTest first(m_server->apiUrl(), &keychain);
        QTRY_VERIFY(first.find("loginScreen"));
        // Surrounding spaces in the account name are not part of it.
        first.type(first.find("loginAccountField"), QStringLiteral("  cat  "));
        first.type(first.find("loginPasswordField"), QStringLiteral("purr purr"));
        first.press(Qt::Key_Return);
        QTRY_VERIFY(first.find("todoListScreen"));
    }

    // The second start is in a narrow window, where signing out goes through the account menu.
    AppUnderTest second(m_server->apiUrl(), &keychain, QSize(600, 800));
    QTRY_VERIFY(second.find("todoListScreen"));
    QCOMPARE(second.root->authProvider()->user()->username(), QStringLiteral("cat"));
    // No request for a new token by password was made, so the session came from the keychain
    // alone.
    QCOMPARE(second.sent(QStringLiteral("/auth/token/")), 0);

    // The list shows before the window has taken its narrow size.
    QTRY_VERIFY(second.find("accountButton"));
    second.click(second.find("accountButton"));
    QTRY_VERIFY(second.find("menuLogout"));
    second.click(second.find("menuLogout"));
    QTRY_VERIFY(second.find("confirmAction"));
    second.click(second.find("confirmAction"));
    QTRY_VERIFY(second.find("loginScreen"));
    QVERIFY(!test::holdsAnyToken(keychain));
}

void TestSignInScreens::busyButtonAndEnterSendOnlyOnce() {
    registerAccount(QStringLiteral("dot"), QStringLiteral("dot dot dot"));
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    QTRY_VERIFY(app.find("loginScreen"));
    app.type(app.find("loginAccountField"), QStringLiteral("dot"));
    app.type(app.find("loginPasswordField"), QStringLiteral("dot dot dot"));

    // The checks right after this click must not wait: running the event loop could let the answer
    // arrive, and the busy state would be gone before it was looked at.
    app.click(app.find("loginButton"));
    // The request is under way: the button shows its ring and refuses, and so does Enter.
    QVERIFY(app.root->authProvider()->busy());
    QVERIFY(!app.find("loginButton")->isEnabled());
    QVERIFY(app.find("busyRing"));
    app.click(app.find("loginButton"));
    // Puts the keyboard back in the password field, so that Enter reaches the form's own submit
    // path and not the disabled button.
    app.find("loginPasswordField")->forceActiveFocus();
    app.press(Qt::Key_Return);

    QTRY_VERIFY(app.find("todoListScreen"));
    // The second click or the Enter would have raised this to 2 or 3 had either got through.
    QCOMPARE(app.sent(QStringLiteral("/auth/token/")), 1);
}

void TestSignInScreens::darkThemeRecoloursTheWindow() {
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    // Sets the starting theme explicitly, so the test does not depend on the default or on the
    // desktop's own setting.
    app.root->settingsProvider()->setAppTheme(AppThemeChoice::Light);
    QTRY_VERIFY(app.find("loginScreen"));
    QTRY_COMPARE(app.window->color(), AppPalette::light().background);
    // Pictures are saved only when this variable names a directory. It has to be one that can be
    // written to, because a failed save fails the test.
    const QString shots = qEnvironmentVariable("BRENU_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        QVERIFY(app.window->grabWindow().save(QDir(shots).filePath(QStringLiteral("sign-in-light.png"))));

    // The switch is made the way the settings screen makes it: from QML, with the choice by name.
    QQmlComponent chooser(app.engine.get());
    chooser.setData("import QtQml\nimport Brenu\nQtObject { Component.onCompleted: "
                    "SettingsProvider.appTheme = Choices.Dark }",
                    QUrl(QStringLiteral("qrc:/tests/ThemeChooser.qml")));
    // create() runs Component.onCompleted before it returns, so the theme is already chosen on the
    // next line. It returns null if the QML does not load, and the caller owns the object.
    std::unique_ptr<QObject> chosen(chooser.create());
    QVERIFY2(chosen, qPrintable(chooser.errorString()));
    QCOMPARE(app.root->settingsProvider()->appTheme(), AppThemeChoice::Dark);
    // The switch is animated: not there at once, there after its 200 ms.
    QVERIFY(app.window->color() != AppPalette::dark().background);
    QTRY_COMPARE(app.window->color(), AppPalette::dark().background);
    QCOMPARE(app.find("loginScreen")->property("color").value<QColor>(), AppPalette::dark().background);
    if (!shots.isEmpty())
        QVERIFY(app.window->grabWindow().save(QDir(shots).filePath(QStringLiteral("sign-in-dark.png"))));
    // The choice is stored by name, not by its enum number, so reordering the enum would not
    // change what a stored preference means.
    QCOMPARE(app.preferences.value(QStringLiteral("app_theme"))->toString(), QStringLiteral("dark"));
}

void TestSignInScreens::theServerFieldTakesTheSignInToAnotherServer() {
    // A second server just for this test. The account zed is registered only here, so signing in
    // as zed can succeed only if the request really goes to this one.
    TestServer other;
    QVERIFY2(other.isRunning(), qPrintable(other.errorString()));
    {
        InMemorySecureStorage storage;
        ApiClient api(QUrl(other.apiUrl()), &storage);
        test::waitFor(AuthService(&api).registerAccount(QStringLiteral("zed@example.com"), QString(),
                                                        QStringLiteral("zed's password"),
                                                        QStringLiteral("zed")));
    }
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    QTRY_VERIFY(app.find("loginScreen"));
    // The field starts out with the server the app was given, shown as its base address and not
    // the API address.
    QCOMPARE(textOf(app.find("loginServerField")), m_server->baseUrl());

    // Plain http to another computer is refused under the field; nothing is sent anywhere.
    retype(app, app.find("loginServerField"), QStringLiteral("http://todo.example.org"));
    app.type(app.find("loginAccountField"), QStringLiteral("zed"));
    app.type(app.find("loginPasswordField"), QStringLiteral("zed's password"));
    app.click(app.find("loginButton"));
    QTRY_COMPARE(textOf(app.find("loginServerError")),
                 QStringLiteral("brenu only talks to other computers over https."));
    QVERIFY(app.sentPaths.isEmpty());

    // A closed port is named in the banner.
    quint16 closedPort = 0;
    {
        // Listening without naming a port lets the system pick a free one. The probe closes at the
        // end of the block, which leaves a port number that nothing is expected to answer on.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    retype(app, app.find("loginServerField"), QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    app.click(app.find("loginButton"));
    QTRY_VERIFY(app.find("loginErrorBanner"));
    QCOMPARE(textOf(app.find("errorBannerText")),
             QStringLiteral("Could not reach 127.0.0.1:%1.").arg(closedPort));
    // The sentence from the refused address is cleared by the new attempt; a connection failure
    // goes to the banner, not under the field.
    QVERIFY(!app.find("loginServerError"));
    QVERIFY(app.sentPaths.isEmpty());

    // The other server: the sign-in, the session and the list are its.
    retype(app, app.find("loginServerField"), other.baseUrl());
    app.click(app.find("loginButton"));
    QTRY_VERIFY(app.find("todoListScreen"));
    // After the successful sign-in the app's client points at the new server, so later requests
    // follow the session there.
    QCOMPARE(app.api.apiUrl(), QUrl(other.apiUrl()));
    QCOMPARE(app.root->authProvider()->user()->username(), QStringLiteral("zed"));
    // Counts all three attempts together: the refused address and the closed port never got as far
    // as sending the password.
    QCOMPARE(app.sent(QStringLiteral("/auth/token/")), 1);
    QVERIFY(keychain.contains(test::resumedEntries(keychain, QUrl(other.apiUrl())).refresh));
    // The current account is remembered per server address, so the server the app started with
    // must have no entry.
    QVERIFY(!keychain.contains(session_keys::currentAccount(QUrl(m_server->apiUrl()))));
}

void TestSignInScreens::aServerClosedToSignUpSaysSoBeforeThePasswordGoes() {
    // The extra arguments start this server with sign-up closed, unlike the shared one.
    TestServer closed({QStringLiteral("--sign-up"), QStringLiteral("closed")});
    QVERIFY2(closed.isRunning(), qPrintable(closed.errorString()));
    InMemorySecureStorage keychain;
    AppUnderTest app(m_server->apiUrl(), &keychain);
    openSignUp(app);

    retype(app, app.find("signupServerField"), closed.baseUrl());
    // These values pass the local checks (6 characters, an at sign, 11 characters), so the refusal
    // can only come from what the chosen server allows.
    app.type(app.find("signupUsernameField"), QStringLiteral("newbie"));
    app.type(app.find("signupEmailField"), QStringLiteral("newbie@example.com"));
    app.type(app.find("signupPasswordField"), QStringLiteral("long enough"));
    app.click(app.find("signupButton"));
    QTRY_VERIFY(app.find("signupErrorBanner"));
    QCOMPARE(textOf(app.find("errorBannerText")), QStringLiteral("Ask the administrator for an account."));
    // Neither the account details nor the password left the app: the closed sign-up was noticed
    // before the sign-up request.
    QVERIFY(app.sentPaths.isEmpty());
    // A failed attempt leaves the client on its earlier server; typing an address does not by
    // itself switch it.
    QCOMPARE(app.api.apiUrl(), QUrl(m_server->apiUrl()));
}

// Creates the application object that the windows, the key events and the waiting need.
QTEST_MAIN(TestSignInScreens)
#include "tst_sign_in_screens.moc"
