// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "task_screens_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The service reduces uploaded names to their last part; a name with folders in it can only come
// from elsewhere, so the test writes one into the server's database directly.
void renameAttachment(const TestServer& server, int id, const QString& name) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(qPrintable(server.dataDir() + "/brenu.sqlite3"), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    QCOMPARE(
        sqlite3_prepare_v2(db, "UPDATE attachments SET name = ?1 WHERE id = ?2", -1, &statement, nullptr),
        SQLITE_OK);
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, id);
    QCOMPARE(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    // The service has no rename, so no trigger marks this edit as a change its users can see;
    // without the bump and the log entry the app's sync would rightly be told nothing changed.
    QCOMPARE(sqlite3_exec(db, "UPDATE users SET change_count = change_count + 1", nullptr, nullptr, nullptr),
             SQLITE_OK);
    const QByteArray logged = QStringLiteral("INSERT INTO change_log (user_id, kind, item_id, changed_at) "
                                             "SELECT t.owner_id, 'todo', t.id, %1 FROM attachments a "
                                             "JOIN todos t ON t.id = a.todo_id WHERE a.id = %2")
                                  .arg(QDateTime::currentMSecsSinceEpoch())
                                  .arg(id)
                                  .toUtf8();
    QCOMPARE(sqlite3_exec(db, logged.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Presses "Save a copy" on the first file, checks that the save dialog offers `proposed`, and
// accepts it as the user would.
void saveThroughDialog(AppUnderTest& app, const QUrl& proposed) {
    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(AppUnderTest::findIn(app.find("attachmentRow_0"), "attachmentSave"));
    QObject* dialog = app.popup(QStringLiteral("attachmentSaveDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("visible").toBool());
    QCOMPARE(dialog->property("selectedFile").toUrl(), proposed);
    QCOMPARE(dialog->property("currentFolder").toUrl(),
             proposed.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash));
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
}

} // namespace

// The file list of a task against a real server, with the documents folder inside a temporary home.
class TestAttachmentList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void attachSaveTwiceAndRemove();
    void readOnlyListSavesButNeverRemoves();

private:
    std::unique_ptr<TestServer> m_server;
    QTemporaryDir m_home;
    QTemporaryDir m_picked;
};

void TestAttachmentList::initTestCase() {
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
             m_home.path() + "/Documents");
    registerBrenuQml();
    m_server = std::make_unique<TestServer>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

void TestAttachmentList::attachSaveTwiceAndRemove() {
    SignedInApp signedIn(*m_server, QStringLiteral("nora"), QSize(1100, 1000));
    AppUnderTest& app = signedIn.app;
    const Todo todo = resultOf(signedIn.service.createTodo(newTask(QStringLiteral("Taxes"))));
    signedIn.reloadUntil(1);
    signedIn.click(tileName(todo.id()));
    QTRY_VERIFY(signedIn.files("detailFiles"));
    AttachmentListController* files = signedIn.files("detailFiles");
    QCOMPARE(textOf(app.find("attachmentsEmpty")), QStringLiteral("Nothing attached yet."));

    // A file bigger than one read chunk, picked from a temporary folder.
    QByteArray contents(3 * 1024 * 1024 + 17, 'x');
    contents.replace(0, 6, "receip");
    const QString picked = m_picked.filePath("receipt.txt");
    writeFile(picked, contents);
    files->attachFile(QUrl::fromLocalFile(picked));
    QVERIFY(files->busy());
    QVERIFY(!app.find("attachButton")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!files->busy(), 20000);
    QCOMPARE(files->error(), QString());
    QCOMPARE(textOf(app.find("attachmentNote")), QStringLiteral("\u2068receipt.txt\u2069 attached."));
    QTRY_VERIFY(app.find("attachmentRow_0"));
    QCOMPARE(textOf(AppUnderTest::findIn(app.find("attachmentRow_0"), "attachmentName")),
             QStringLiteral("receipt.txt"));
    QCOMPARE(files->attachLabel(), QStringLiteral("Attach another"));
    QVERIFY(!app.find("attachmentsEmpty"));

    // The save dialog starts in the documents folder under the last part of the name, without the
    // sharer's folders and leading dot; what it accepts is saved there, readable by the user alone.
    const int attachmentId = files->attachments().first().id();
    renameAttachment(*m_server, attachmentId, QStringLiteral("../2026/receipts/.receipt.txt"));
    signedIn.controller()->refresh();
    QTRY_COMPARE(files->attachments().first().name(), QStringLiteral("../2026/receipts/.receipt.txt"));
    const QString documents = m_home.path() + "/Documents";
    const QString copy = documents + "/receipt.txt";
    saveThroughDialog(app, QUrl::fromLocalFile(copy));
    QTRY_VERIFY_WITH_TIMEOUT(!files->busy(), 20000);
    QCOMPARE(files->error(), QString());
    QCOMPARE(textOf(app.find("attachmentNote")), QStringLiteral("Saved to \u2068%1\u2069").arg(copy));
    QCOMPARE(readFile(copy), contents);
    QCOMPARE(QFile::permissions(copy) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);

    // A file that is there already is replaced only once the user says so.
    writeFile(copy, "changed on disk");
    for (const char* answer : {"confirmCancel", "confirmAction"}) {
        saveThroughDialog(app, QUrl::fromLocalFile(copy));
        QObject* question = app.popup(QStringLiteral("replaceFileDialog"));
        QVERIFY(question);
        QTRY_VERIFY(question->property("opened").toBool());
        QCOMPARE(files->replaceQuestion(),
                 QStringLiteral("\u2068receipt.txt\u2069 already exists. Replace it?"));
        QCOMPARE(readFile(copy), QByteArray("changed on disk"));
        app.click(app.find(QString::fromLatin1(answer)));
        QTRY_VERIFY(!question->property("visible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!files->busy(), 20000);
        QCOMPARE(files->replaceQuestion(), QString());
    }
    QCOMPARE(readFile(copy), contents);
    QCOMPARE(files->error(), QString());

    // A name starting with a dot, even one the user typed, is refused.
    files->saveCopyTo(attachmentId, QUrl::fromLocalFile(documents + "/.bashrc"));
    QCOMPARE(files->error(), QStringLiteral("Choose a name that does not start with a dot."));
    QVERIFY(!files->busy());
    QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"receipt.txt"});
    QVERIFY(!QFileInfo::exists(m_home.path() + "/2026")); // where "../2026/receipts" would lead

    // A file that cannot be read says so and attaches nothing.
    files->attachFile(QUrl::fromLocalFile(m_picked.filePath("gone.txt")));
    QTRY_VERIFY(!files->busy());
    QVERIFY(files->error().startsWith(QStringLiteral("Could not read gone.txt")));
    QCOMPARE(files->attachments().size(), 1);

    QVERIFY(QQuickTest::qWaitForPolish(app.window));
    app.click(AppUnderTest::findIn(app.find("attachmentRow_0"), "attachmentRemove"));
    QTRY_VERIFY(!app.find("attachmentRow_0"));
    QTRY_VERIFY(!files->busy());
    QCOMPARE(textOf(app.find("attachmentsEmpty")), QStringLiteral("Nothing attached yet."));
    QCOMPARE(files->attachLabel(), QStringLiteral("Attach a file"));
    QVERIFY(serverCopy(signedIn.service, todo.id()).attachments().isEmpty());
}

void TestAttachmentList::readOnlyListSavesButNeverRemoves() {
    SignedInApp signedIn(*m_server, QStringLiteral("otto"), QSize(1100, 1000));
    AppUnderTest& app = signedIn.app;
    SignedInClient owner(*m_server, QStringLiteral("pia"));
    TodoService theirs(&owner.api);
    const Todo shared = resultOf(theirs.createTodo(newTask(QStringLiteral("Recipe"))));
    resultOf(theirs.attach(shared.id(), QByteArray("flour, water, salt"), QStringLiteral("bread.txt")));
    shareAccepted(owner.api, signedIn.account.api, QStringLiteral("otto@example.com"), QStringLiteral("read"),
                  ShareTarget::task(shared.id()));
    signedIn.reloadUntil(1);
    signedIn.click(tileName(shared.id()));
    QTRY_VERIFY(app.find("attachmentRow_0"));
    QVERIFY(AppUnderTest::findIn(app.find("attachmentRow_0"), "attachmentSave"));
    QVERIFY(!AppUnderTest::findIn(app.find("attachmentRow_0"), "attachmentRemove"));
    QVERIFY(!app.find("attachButton"));

    const QString copy = m_home.path() + "/Documents/bread.txt";
    saveThroughDialog(app, QUrl::fromLocalFile(copy));
    QTRY_COMPARE(textOf(app.find("attachmentNote")), QStringLiteral("Saved to \u2068%1\u2069").arg(copy));
    QCOMPARE(readFile(copy), QByteArray("flour, water, salt"));
}

QTEST_MAIN(TestAttachmentList)
#include "tst_attachment_list.moc"
