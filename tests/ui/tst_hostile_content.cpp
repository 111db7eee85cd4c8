// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a sharer writes (their display name, a group's name, a task's title and notes, a file's name)
// lands in the receiving user's app as text and nothing more: no markup is rendered, no image or
// address in it is fetched, no hidden control character disguises it. A local HTTP server stands
// where a sharer's image would be fetched from and counts every connection to it.

#include "services/desktop/settings_choices.h"
#include "services/net/auth_service.h"
#include "task_screens_fixture.h"

#include <QQmlComponent>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>

class TestHostileContent : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void othersTextIsShownAsTyped_data();
    void othersTextIsShownAsTyped();

private:
    QString withPort(QString text) const {
        return text.replace(QStringLiteral("PORT"), QString::number(m_listener.serverPort()));
    }

    std::unique_ptr<TestServer> m_server;
    QTcpServer m_listener;
    int m_fetches = 0;
    int m_accounts = 0;
};

void TestHostileContent::initTestCase() {
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
    QVERIFY(m_listener.listen(QHostAddress::LocalHost));
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
            ++m_fetches;
            socket->close();
            socket->deleteLater();
        }
    });

    // The counter sees a fetch when there is one: rich text with a remote image makes it.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        withPort(QStringLiteral("import QtQuick\nWindow { visible: true; Text { textFormat: "
                                "Text.RichText; text: '<img src=\"http://127.0.0.1:PORT/probe\">' } }"))
            .toUtf8(),
        QUrl());
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(m_fetches > 0, 10000);
    probe.reset();
    QTest::qWait(100);
    m_fetches = 0;
}

void TestHostileContent::othersTextIsShownAsTyped_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown"); // as a name or title; notes are kept as written

    QTest::newRow("remote image") << "<img src=\"http://127.0.0.1:PORT/seen\">"
                                  << "<img src=\"http://127.0.0.1:PORT/seen\">";
    QTest::newRow("link that would tick") << "<a href=\"brenu://toggle?id=1\">Pay now</a>"
                                          << "<a href=\"brenu://toggle?id=1\">Pay now</a>";
    QTest::newRow("markup and entities") << "<b>Rent</b> &amp; <i>bills</i>"
                                         << "<b>Rent</b> &amp; <i>bills</i>";
    QTest::newRow("right-to-left override")
        << QString::fromUtf8("Invoice \u202Efdp.exe") << "Invoice fdp.exe";
}

void TestHostileContent::othersTextIsShownAsTyped() {
    QFETCH(QString, written);
    QFETCH(QString, shown);
    written = withPort(written);
    shown = withPort(shown);
    const QString tag = QString::number(++m_accounts);
    m_fetches = 0;

    SignedInClient sharer(*m_server, QStringLiteral("sharer") + tag);
    ProfileChanges name;
    name.name = written;
    resultOf(AuthService(&sharer.api).updateProfile(name));
    TodoService theirs(&sharer.api);
    const Category group = resultOf(theirs.createCategory(written, QStringLiteral("#10b981"), {}));
    NewTodo todo = newTask(written, QDate::currentDate(), group.id());
    todo.notes = written;
    todo.dueTime = QStringLiteral("23:00");
    const Todo task = resultOf(theirs.createTodo(todo));
    const Attachment file = resultOf(theirs.attach(task.id(), QByteArray("bytes"), written));
    // The reader has an account first: a share for an address without one waits for its owner
    // to confirm it.
    SignedInClient reader(*m_server, QStringLiteral("reader") + tag);
    resultOf(ShareService(&sharer.api)
                 .invite(QStringLiteral("reader%1@example.com").arg(tag), QStringLiteral("write"),
                         ShareTarget::group(group.id())));
    AppUnderTest app(m_server->apiUrl(), &reader.storage, QSize(1300, 900));
    // The invitation names the sharer and the group in a sentence of our own.
    QTRY_VERIFY(app.find("invitationCard"));
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(app.find("invitationAccept"));

    // The list, the group in the side panel, the task's detail with its notes and file.
    QTRY_VERIFY_WITH_TIMEOUT(app.find(tileName(task.id())), 20000);
    QCOMPARE(textOf(AppUnderTest::findIn(app.find(tileName(task.id())), "tileTitle")), shown);
    QTRY_COMPARE(textOf(app.find("groupName")), shown);
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(app.find(tileName(task.id())));
    QTRY_VERIFY(app.find("detailTitle"));
    QCOMPARE(textOf(app.find("detailTitle")), shown);
    QCOMPARE(textOf(app.find("detailNotes")), written);
    QCOMPARE(textOf(app.find("detailAddedBy")), QStringLiteral("Added by \u2068%1\u2069").arg(shown));
    QTRY_VERIFY(app.find("attachmentName"));
    QCOMPARE(textOf(app.find("attachmentName")), file.name());

    // The week, where the task sits before its deadline tonight.
    app.controller()->chooseView(ViewChoice::Week);
    QTRY_VERIFY(app.find(QStringLiteral("block_%1").arg(task.id())));
    QCOMPARE(app.find(QStringLiteral("block_%1").arg(task.id()))->property("title").toString(), shown);

    // Every screen has been drawn; whatever would have been fetched has had its chance.
    bool drawn = false;
    connect(app.window, &QQuickWindow::frameSwapped, this, [&] { drawn = true; });
    app.window->requestUpdate();
    QTRY_VERIFY(drawn);
    QTest::qWait(300);
    QCOMPARE(m_fetches, 0);
}

QTEST_MAIN(TestHostileContent)
#include "tst_hostile_content.moc"
