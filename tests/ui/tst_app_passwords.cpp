// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "../client/tst_todo_service_fixture.h"
#include "app_under_test.h"
#include "screens/settings/app_passwords_controller.h"
#include "test_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

// The status of a CalDAV PROPFIND of the user's calendar home, signed in with `password`.
int caldavStatus(const TestServer& server, const QString& user, const QString& password) {
    // Waits in a local event loop, so callers get a plain number: 207 when the password is
    // accepted, 401 when it is not, and 0 when no HTTP answer came, because a missing status
    // attribute converts to 0.
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server.baseUrl() + QStringLiteral("/dav/")));
    // The credentials go out with the first request, so a refused password shows directly as the
    // returned status.
    request.setRawHeader("Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64());
    request.setRawHeader("Depth", "0");
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network.sendCustomRequest(request, "PROPFIND");
    // Connecting after the send loses nothing: the reply reports its end through the event loop,
    // which runs again only inside wait().
    QSignalSpy finished(reply, &QNetworkReply::finished);
    finished.wait(30000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

} // namespace

// "Other apps" in the settings: the CalDAV address, and app passwords made, shown once, used by a
// CalDAV client and revoked, driven through the names a screen reader announces.
class TestAppPasswords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void madeShownOnceUsedAndRevoked();
    void blankNameIsRefusedHere();
    void detailSaysWhenItWasMadeAndUsed_data();
    void detailSaysWhenItWasMadeAndUsed();

private:
    void openSettings(AppUnderTest& app);
    QQuickItem* pressByName(AppUnderTest& app, const QString& name);

    // One server serves all the test functions. Those that sign in do so under different user
    // names, so the passwords made by one do not show up in another's list.
    std::unique_ptr<TestServer> m_server;
};

void TestAppPasswords::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// A failed check in here returns from this helper alone; the calling test carries on with its next
// line.
void TestAppPasswords::openSettings(AppUnderTest& app) {
    QTRY_VERIFY(app.find("todoListScreen"));
    app.window->requestActivate();
    // Qt delivers shortcuts to the active window, so Ctrl+comma has to wait for the activation.
    QVERIFY(QTest::qWaitForWindowActive(app.window));
    app.press(Qt::Key_Comma, Qt::ControlModifier);
    QTRY_VERIFY(app.find("settingsScreen"));
    QTRY_VERIFY(!app.find("listPages")->property("busy").toBool());
    // The section sits under the account; bring it into the window for the pictures.
    QQuickItem* section = app.find("appPasswordsSection");
    QQuickItem* scroller = app.find("settingsScroller");
    QVERIFY(section && scroller);
    // Mapping to the content item gives a position that does not depend on the current scroll
    // offset. A section at y 600 sets contentY to 576, which leaves 24 units of space above it.
    scroller->setProperty(
        "contentY",
        section->mapToItem(scroller->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y() - 24);
}

QQuickItem* TestAppPasswords::pressByName(AppUnderTest& app, const QString& name) {
    QQuickItem* item = nullptr;
    // On failure the macro leaves with a bare return, which a function returning a pointer cannot
    // contain, so a lambda takes it. After a timeout the test is marked failed, but the code below
    // still runs, with item null or still disabled.
    [&] { QTRY_VERIFY2((item = app.findByAccessibleName(name)) && item->isEnabled(), qPrintable(name)); }();
    if (item && !AppUnderTest::pressByScreenReader(item))
        qWarning("%s offers no press action", qPrintable(name));
    return item;
}

void TestAppPasswords::madeShownOnceUsedAndRevoked() {
    SignedInClient client(*m_server, QStringLiteral("petra"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    app.window->resize(1100, 900);
    openSettings(app);
    // The item may not exist yet, so each attempt looks for it before asking whether it is
    // visible.
    QTRY_VERIFY(app.find("noAppPasswords") && app.find("noAppPasswords")->isVisible());
    QCOMPARE(textOf(app.find("caldavAddress")), m_server->baseUrl() + QStringLiteral("/dav/"));

    QQuickItem* field = app.findByAccessibleName(QStringLiteral("Name of the new app password"));
    QVERIFY(field);
    field->forceActiveFocus();
    app.type(field, QStringLiteral("Phone"));
    pressByName(app, QStringLiteral("Make app password"));

    QObject* dialog = app.popup(QStringLiteral("newAppPasswordDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("App password for Phone"));
    // Kept in a local, because the dialog gives up its own copy once it closes and the text is
    // needed for the later checks.
    const QString password = textOf(app.find("newAppPassword"));
    QCOMPARE(password.size(), 24);
    app.screenshot(QStringLiteral("app-password-made"));
    // 207 is the Multi-Status answer of a successful PROPFIND, so the server itself accepts the
    // password just shown.
    QCOMPARE(caldavStatus(*m_server, QStringLiteral("petra"), password), 207);

    pressByName(app, QStringLiteral("Copy the app password"));
    QCOMPARE(QGuiApplication::clipboard()->text(), password);
    pressByName(app, QStringLiteral("Done"));
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QCOMPARE(dialog->property("password").toString(), QString());
    QCOMPARE(textOf(field), QString());

    // Listed by name and dates only; the secret is nowhere on the page any more.
    QQuickItem* row = nullptr;
    // Each attempt assigns row again, so it holds the match once the wait succeeds. Asking for a
    // valid passwordId passes over other items that merely have the name Phone.
    QTRY_VERIFY((row = app.findWhere([](QQuickItem* item) {
        return item->property("passwordId").isValid() &&
               item->property("name").toString() == QLatin1String("Phone");
    })));
    // Either wording passes, so the check does not depend on whether the list already reflects the
    // CalDAV request made above.
    QVERIFY(row->property("detail").toString().contains(QLatin1String("Never used")) ||
            row->property("detail").toString().contains(QLatin1String("Last used")));
    QVERIFY(!app.findWhere([&](QQuickItem* item) { return textOf(item) == password; }));
    app.screenshot(QStringLiteral("app-passwords-listed"));

    pressByName(app, QStringLiteral("Revoke Phone"));
    QTRY_VERIFY(app.find("confirmAction"));
    app.click(app.find("confirmAction"));
    QTRY_COMPARE(textOf(app.find("toastText")), QStringLiteral("Revoked the app password for Phone."));
    QTRY_VERIFY(app.find("noAppPasswords")->isVisible());
    // The same call gave 207 before, so the revocation is checked at the server and not just in
    // the list.
    QCOMPARE(caldavStatus(*m_server, QStringLiteral("petra"), password), 401);
}

void TestAppPasswords::blankNameIsRefusedHere() {
    SignedInClient client(*m_server, QStringLiteral("blank"));
    AppUnderTest app(m_server->apiUrl(), &client.storage);
    openSettings(app);
    QQuickItem* button = app.findByAccessibleName(QStringLiteral("Make app password"));
    QVERIFY(button);
    QVERIFY(!button->isEnabled());
    QQuickItem* field = app.find("appPasswordName");
    field->forceActiveFocus();
    // Three spaces make the field non-empty, yet the button must stay disabled: a name of only
    // whitespace counts as blank.
    app.type(field, QStringLiteral("   "));
    QVERIFY(!button->isEnabled());
    // Return in the focused field is a second way to submit that does not go through the disabled
    // button, so it has to refuse the name and say why.
    app.press(Qt::Key_Return);
    QTRY_COMPARE(textOf(app.find("appPasswordError")),
                 QStringLiteral("Name the device or app this password is for."));
    QVERIFY(!app.popup(QStringLiteral("newAppPasswordDialog"))->property("visible").toBool());
}

void TestAppPasswords::detailSaysWhenItWasMadeAndUsed_data() {
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("lastUsed");
    QTest::addColumn<QString>("detail");
    // "now" is 2026-12-16 15:00 local time (UTC in the tests).
    QTest::newRow("never used") << "2026-12-16T09:05:00Z"
                                << ""
                                << "Made today at 9:05 AM · Never used";
    // The day before "now" reads as yesterday, while an earlier day of the same year gets month
    // and day without the year; 18:30 becomes 6:30 PM.
    QTest::newRow("used yesterday") << "2026-12-02T09:00:00Z"
                                    << "2026-12-15T18:30:00Z"
                                    << "Made Dec 2 · Last used yesterday at 6:30 PM";
    // A date from another year carries its year.
    QTest::newRow("made last year") << "2025-03-04T09:00:00Z"
                                    << "2026-12-16T14:00:00Z"
                                    << "Made Mar 4, 2025 · Last used today at 2:00 PM";
}

void TestAppPasswords::detailSaysWhenItWasMadeAndUsed() {
    QFETCH(QString, created);
    QFETCH(QString, lastUsed);
    QFETCH(QString, detail);
    QJsonObject json{{"id", 1}, {"name", "Phone"}, {"created_at", created}};
    // An empty column stands for a password never used and is passed on as a JSON null, not as an
    // empty string.
    json.insert(QStringLiteral("last_used_at"), lastUsed.isEmpty() ? QJsonValue() : QJsonValue(lastUsed));
    // A fixed "now" is handed in, so today and yesterday do not shift with the day the test runs.
    const QDateTime now(QDate(2026, 12, 16), QTime(15, 0));
    QCOMPARE(appPasswordDetail(AppPassword::fromJson(json), now), detail);
}

QTEST_MAIN(TestAppPasswords)
#include "tst_app_passwords.moc"
