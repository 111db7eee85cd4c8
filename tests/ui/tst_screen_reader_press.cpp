// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_todo_list_fixture.h"

#include <QAccessible>
#include <QTest>

// A screen reader presses a button through its accessibility Press action, not with the mouse.
// Qt Quick Controls' own buttons ignore that action, so every button of ours answers it.
class TestScreenReaderPress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buttonsAnswerThePressAction_data();
    void buttonsAnswerThePressAction();
    void aDisabledButtonStaysQuiet();
    void aSwitchAnswersTheToggleAction_data();
    void aSwitchAnswersTheToggleAction();

private:
    std::unique_ptr<TestServer> m_server;
};

void TestScreenReaderPress::initTestCase() {
    // As when a screen reader runs from the start: controls name themselves after their text.
    QAccessible::setActive(true);
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestScreenReaderPress::buttonsAnswerThePressAction_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("invited");
    // The controls pressed in turn, by the names a screen reader reads out.
    QTest::addColumn<QStringList>("names");
    // What the last press shows.
    QTest::addColumn<QString>("shown");
    QTest::newRow("side panel: Log out")
        << QSize(1100, 720) << false << QStringList{"Log out", "Sign out"} << "loginScreen";
    QTest::newRow("account menu: Log out")
        << QSize(600, 800) << false << QStringList{"Account", "Log out", "Sign out"} << "loginScreen";
    QTest::newRow("header: New task")
        << QSize(1100, 720) << false << QStringList{"New task"} << "editorHeading";
    QTest::newRow("invitation: Accept") << QSize(600, 800) << true << QStringList{"Accept"} << "toast";
}

void TestScreenReaderPress::buttonsAnswerThePressAction() {
    QFETCH(QSize, size);
    QFETCH(bool, invited);
    QFETCH(QStringList, names);
    QFETCH(QString, shown);
    static int accounts = 0;
    const QString name = QStringLiteral("reader%1").arg(++accounts);
    SignedInClient reader(*m_server, name);
    if (invited) {
        SignedInClient sender(*m_server, name + QStringLiteral("friend"));
        const Category group = resultOf(
            TodoService(&sender.api).createCategory(QStringLiteral("Choir"), QStringLiteral("#10b981"), {}));
        resultOf(ShareService(&sender.api)
                     .invite(name + QStringLiteral("@example.com"), QStringLiteral("write"),
                             ShareTarget::group(group.id())));
    }
    AppUnderTest app(m_server->apiUrl(), &reader.storage, size);
    QTRY_VERIFY(app.find("todoListScreen"));
    for (const QString& control : names) {
        QTRY_VERIFY2(app.findByAccessibleName(control), qPrintable(control));
        QVERIFY2(AppUnderTest::pressByScreenReader(app.findByAccessibleName(control)), qPrintable(control));
    }
    QTRY_VERIFY(app.find(shown));
}

// Pressing a disabled button does nothing, as a click on it would.
void TestScreenReaderPress::aDisabledButtonStaysQuiet() {
    SignedInClient reader(*m_server, QStringLiteral("quietreader"));
    AppUnderTest app(m_server->apiUrl(), &reader.storage, QSize(1100, 720));
    QTRY_VERIFY(app.findByAccessibleName("New task"));
    QQuickItem* button = app.findByAccessibleName("New task");
    button->setEnabled(false);
    AppUnderTest::pressByScreenReader(button);
    QTest::qWait(200);
    QVERIFY(!app.find("editorHeading"));
    button->setEnabled(true);
    QVERIFY(AppUnderTest::pressByScreenReader(button));
    QTRY_VERIFY(app.find("editorHeading"));
}

void TestScreenReaderPress::aSwitchAnswersTheToggleAction_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Toggle") << QAccessibleActionInterface::toggleAction();
    QTest::newRow("Press") << QAccessibleActionInterface::pressAction();
}

// Qt's own Toggle flips a switch without telling anyone, so the form never heard of it; ours runs
// what a click runs.
void TestScreenReaderPress::aSwitchAnswersTheToggleAction() {
    QFETCH(QString, action);
    static int accounts = 0;
    SignedInClient reader(*m_server, QStringLiteral("switcher%1").arg(++accounts));
    AppUnderTest app(m_server->apiUrl(), &reader.storage, QSize(1100, 720));
    QTRY_VERIFY(app.findByAccessibleName("New task"));
    QVERIFY(AppUnderTest::pressByScreenReader(app.findByAccessibleName("New task")));
    QTRY_VERIFY(app.findByAccessibleName("Mark it done by itself"));
    QObject* form = app.window->findChild<QObject*>(QStringLiteral("todoEditorController"));
    QVERIFY(form);
    QCOMPARE(form->property("autoComplete").toBool(), false);

    QAccessibleInterface* face =
        QAccessible::queryAccessibleInterface(app.findByAccessibleName("Mark it done by itself"));
    QVERIFY(face && face->actionInterface());
    face->actionInterface()->doAction(action);
    QTRY_COMPARE(form->property("autoComplete").toBool(), true);
    QVERIFY(app.findByAccessibleName("Mark it done by itself")->property("checked").toBool());
    face->actionInterface()->doAction(action);
    QTRY_COMPARE(form->property("autoComplete").toBool(), false);
}

QTEST_MAIN(TestScreenReaderPress)
#include "tst_screen_reader_press.moc"
