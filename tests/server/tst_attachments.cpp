// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files on tasks: upload, download, removal, the size limit, hostile names and who may do what.
#include "attachment_requests.h"
#include "server_database.h"
#include "server_test_client.h"

#include <QDir>
#include <QtTest>

namespace {

// Drives a running server over HTTP and then looks at what it stored. A test signs accounts up,
// makes a task with createTodo, sends files with upload and fetches them with download, while
// storedFiles lists the names kept in storage for comparison with the answers. Upload and download
// take an access token, not a session, so a test can also pass an empty or made-up one. The last
// test restarts the same server twice, once with a fault switched on, to see what an interrupted
// upload leaves.
std::int64_t createTodo(ApiSession& session, const std::string& title) {
    // The Qt Test macros return without a value and so cannot be used in a function that returns
    // an id; qFatal ends the program instead.
    auto reply = session.post("/todos/", {{"title", title}});
    if (reply.status != 201)
        qFatal("could not create a task: %s", describe(reply).constData());
    return reply.body["id"].get<std::int64_t>();
}

// Shares the task with `reader` for reading, and has the reader accept, as people do.
void shareForReading(ApiSession& owner, ApiSession& reader, std::int64_t todoId, const std::string& email) {
    // The reader must be signed up already and have no other invitation open, because the one
    // found below is accepted without a look at its task.
    EXPECT_STATUS(owner.post("/shares/", {{"email", email}, {"access", "read"}, {"todo", todoId}}), 201);
    auto invitations = reader.get("/invitations/");
    EXPECT_STATUS(invitations, 200);
    QCOMPARE(invitations.body.size(), std::size_t(1));
    const auto invitationId = invitations.body[0]["id"].get<std::int64_t>();
    // Any 2xx will do; the exact status of accepting is not what these tests are about.
    QVERIFY(reader.post("/invitations/" + std::to_string(invitationId) + "/accept/").status / 100 == 2);
}

} // namespace

// Each test starts its own server, so the counts of stored files begin at zero and the same
// account names can be used again.
class AttachmentsTest : public QObject {
    Q_OBJECT
private slots:
    // One range is honoured; several get the whole file once, never an answer many times its size.
    void severalRangesGetTheWholeFile_data() {
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // This makes 701 ranges of the whole file. Answered one by one, a 20-byte file would grow
        // to over 14,000 bytes.
        QByteArray many = "bytes=0-19";
        for (int i = 0; i < 700; ++i)
            many += ",0-19";
        // Both ends count and the first byte is 0, so 2-5 is four bytes.
        QTest::newRow("one range") << QByteArray("bytes=2-5") << 206 << QByteArray("cdef");
        QTest::newRow("two ranges") << QByteArray("bytes=0-1,4-5") << 200
                                    << QByteArray("abcdefghijklmnopqrst");
        QTest::newRow("seven hundred ranges") << many << 200 << QByteArray("abcdefghijklmnopqrst");
        // "JSON" is a mark, not an expected body: it makes the test ask for an API answer in place
        // of the file.
        QTest::newRow("a range of a JSON answer") << QByteArray("bytes=0-3") << 200 << QByteArray("JSON");
    }
    void severalRangesGetTheWholeFile() {
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto created =
            upload(server, ada.access, createTodo(ada, "Ranges"), "a.txt", "abcdefghijklmnopqrst");
        EXPECT_STATUS(created, 201);
        std::string url = created.body["url"].get<std::string>();
        const bool askedJson = body == "JSON";
        if (askedJson)
            url = server.baseUrl().toStdString() + "/api/auth/me/";
        httplib::Client client(server.host().toStdString(), server.port());
        // The client wants a path, so the server's base URL is cut from the front; this relies on
        // the url beginning with it.
        const auto file =
            client.Get(url.substr(server.baseUrl().size()).c_str(),
                       {{"Authorization", "Bearer " + ada.access}, {"Range", range.toStdString()}});
        // The result is empty when no answer came, so it is checked before it is read.
        QVERIFY(file);
        // Bytes 0-3 of the answer would be a fragment that does not parse.
        if (askedJson) // whole, so it still parses
            QVERIFY(json::accept(file->body));
        else
            QCOMPARE(QByteArray::fromStdString(file->body), body);
        QCOMPARE(file->status, status);
    }

    // Follows one file through its life and checks three views at each stage: the API's answer,
    // the download and the storage. A removal that cleared only one of them would show up in
    // another.
    void uploadDownloadDelete() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Quarterly report");
        // The length is given because the text has a NUL inside. The 20 bytes are the 19
        // characters written here and the literal's own closing NUL.
        const std::string bytes("%PDF-1.4\n\0\x01\x02 binary", 20);

        auto created = upload(server, ada.access, todoId, "Report Q3.pdf", bytes);
        EXPECT_STATUS(created, 201);
        QCOMPARE(created.body["name"], json("Report Q3.pdf"));
        QCOMPARE(created.body["size_bytes"], json(20));
        QCOMPARE(created.body["size_label"], json("20 B"));
        QCOMPARE(created.body["content_type"], json("application/pdf"));
        const std::string url = created.body["url"].get<std::string>();
        // rfind with position 0 tests for a prefix: the url has to be absolute and on this server.
        QVERIFY2(url.rfind(server.baseUrl().toStdString() + "/", 0) == 0, url.c_str());

        // The task answer lists it.
        auto todo = ada.get("/todos/" + std::to_string(todoId) + "/");
        EXPECT_STATUS(todo, 200);
        QCOMPARE(todo.body["attachments"].size(), std::size_t(1));
        // The whole object is compared, so the task lists the same fields and values that the
        // upload answered.
        QCOMPARE(todo.body["attachments"][0], created.body);

        auto file = download(server, url, ada.access);
        QVERIFY(file);
        QCOMPARE(file->status, 200);
        // std::string compares by length, so the bytes after the NULs count too.
        QCOMPARE(file->body, bytes);
        // (httplib's client percent-decodes header values, so only the plain part is compared here.)
        QVERIFY(file->get_header_value("Content-Disposition")
                    .rfind("attachment; filename=\"Report Q3.pdf\"", 0) == 0);
        // Tells browsers to keep to the declared type and not guess one from the bytes.
        QCOMPARE(file->get_header_value("X-Content-Type-Options"), std::string("nosniff"));
        QCOMPARE(file->get_header_value("Content-Type"), std::string("application/pdf"));
        QCOMPARE(storedFiles(server).size(), 1);

        EXPECT_STATUS(ada.del("/attachments/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/"),
                      204);
        // The old url stops working, and below, the stored file and the task's entry are gone as
        // well.
        QCOMPARE(download(server, url, ada.access)->status, 404);
        QVERIFY(storedFiles(server).isEmpty());
        QCOMPARE(ada.get("/todos/" + std::to_string(todoId) + "/").body["attachments"], json::array());
    }

    // A deleted task keeps its files while it can be restored; emptying the trash removes them.
    void filesGoWhenTheDeletedTaskLeavesTheTrash() {
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto doomed = createTodo(ada, "Doomed");
        const auto kept = createTodo(ada, "Kept");
        EXPECT_STATUS(upload(server, ada.access, doomed, "a.txt", "first"), 201);
        EXPECT_STATUS(upload(server, ada.access, doomed, "b.txt", "second"), 201);
        auto survivor = upload(server, ada.access, kept, "c.txt", "third");
        EXPECT_STATUS(survivor, 201);
        // Two files for the doomed task and one for the kept one. The count stays at 3 while the
        // task is in the trash and falls to 1 when it is emptied.
        QCOMPARE(storedFiles(server).size(), 3);

        EXPECT_STATUS(ada.del("/todos/" + std::to_string(doomed) + "/"), 204);
        QCOMPARE(storedFiles(server).size(), 3);
        EXPECT_STATUS(ada.del("/trash/"), 204);
        QCOMPARE(storedFiles(server).size(), 1);
        // A count of one does not say which file is left; its content does.
        QCOMPARE(download(server, survivor.body["url"].get<std::string>(), ada.access)->body,
                 std::string("third"));
    }

    void hostileNames_data() {
        QTest::addColumn<QByteArray>("uploaded");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("climbing out") << QByteArray("../../etc/passwd") << QByteArray("passwd");
        QTest::newRow("both slashes") << QByteArray("a/b\\c.txt") << QByteArray("c.txt");
        QTest::newRow("only dots") << QByteArray("..") << QByteArray("file");
        // The tab goes but the quotes stay: they are allowed in the name, and only the download
        // header has to replace them.
        QTest::newRow("quote and tab") << QByteArray("say \"hi\"\t.txt") << QByteArray("say \"hi\".txt");
    }
    void hostileNames() {
        QFETCH(QByteArray, uploaded);
        QFETCH(QByteArray, kept);
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Task");
        auto created = upload(server, ada.access, todoId, uploaded.toStdString(), "payload");
        EXPECT_STATUS(created, 201);
        QCOMPARE(QByteArray::fromStdString(created.body["name"].get<std::string>()), kept);
        // The bytes sit under a server-chosen name inside the attachments folder, nowhere else.
        const QStringList files = storedFiles(server);
        QCOMPARE(files.size(), 1);
        // The stored name is 32 lower-case hex digits, so no part of the uploaded name reaches it.
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(files.front()).hasMatch());
        QVERIFY(!QFile::exists(server.dataDir() + "/passwd"));
        auto file = download(server, created.body["url"].get<std::string>(), ada.access);
        const std::string disposition = file->get_header_value("Content-Disposition");
        // Checked on the received header, since the name passes through storage and header
        // building after it was reduced.
        QVERIFY(disposition.find_first_of("\r\n/\\") == std::string::npos);
        QVERIFY(disposition.rfind("attachment; filename=\"", 0) == 0);
    }

    // A line break in the name would split the part's headers; the upload must still land
    // safely or be refused, never write outside the folder or break the answer headers.
    void lineBreakInName() {
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Task");
        auto created = upload(server, ada.access, todoId, "evil\r\nX-Injected: 1.txt", "payload");
        // Either outcome is accepted, because it depends on how the broken part headers are read.
        // What must hold differs: a stored file has a name on one line, and a refused one leaves
        // nothing behind.
        if (created.status == 201) {
            const std::string name = created.body["name"].get<std::string>();
            QVERIFY2(name.find_first_of("\r\n") == std::string::npos, name.c_str());
            auto file = download(server, created.body["url"].get<std::string>(), ada.access);
            // Had the break survived into the answer, the text after it would have arrived as a
            // header of its own.
            QVERIFY(!file->has_header("X-Injected"));
        } else {
            EXPECT_STATUS(created, 400);
            QVERIFY(storedFiles(server).isEmpty());
        }
    }

    void sizeLimit() {
        TestServer server({"--max-upload-bytes", "1000"});
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Task");

        // The limit is inclusive, 1000 passing and 1001 not, and it counts the file's bytes alone:
        // the request that carries them is larger than 1000.
        EXPECT_STATUS(upload(server, ada.access, todoId, "fits.bin", std::string(1000, 'x')), 201);
        auto over = upload(server, ada.access, todoId, "over.bin", std::string(1001, 'x'));
        EXPECT_STATUS(over, 413);
        QVERIFY(over.body["detail"].is_string());
        // Far beyond the limit the body is refused before it is read in full, still with a sentence.
        auto huge = upload(server, ada.access, todoId, "huge.bin", std::string(300 * 1024, 'x'));
        EXPECT_STATUS(huge, 413);
        QVERIFY(huge.body["detail"].is_string());
        // Only the file that fitted is stored; the two refused ones left nothing, not even a
        // partial file.
        QCOMPARE(storedFiles(server).size(), 1);
    }

    // Three accounts see one file: its owner, a stranger and a reader. The refusals differ on
    // purpose: 401 without a valid token, 404 for a stranger, and 403 for a reader, who may know
    // that the task exists.
    void accessRules() {
        TestServer server;
        ApiSession ada(server);
        ApiSession eve(server);
        ApiSession reader(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        EXPECT_STATUS(eve.signUp("eve@example.com", "eve"), 201);
        EXPECT_STATUS(reader.signUp("rita@example.com", "rita"), 201);
        const auto todoId = createTodo(ada, "Private");
        auto created = upload(server, ada.access, todoId, "secret.txt", "top secret");
        EXPECT_STATUS(created, 201);
        const std::string url = created.body["url"].get<std::string>();
        const std::string path =
            "/attachments/" + std::to_string(created.body["id"].get<std::int64_t>()) + "/";

        // Without a token: 401 and never the bytes.
        auto anonymous = download(server, url, "");
        QCOMPARE(anonymous->status, 401);
        // The status does not rule out that the content was sent along with it, so the body is
        // searched as well.
        QVERIFY(anonymous->body.find("top secret") == std::string::npos);
        QCOMPARE(download(server, url, "not-a-token")->status, 401);
        EXPECT_STATUS(upload(server, "", todoId, "x.txt", "x"), 401);

        // Someone else's task looks like no task at all.
        auto foreign = download(server, url, eve.access);
        QCOMPARE(foreign->status, 404);
        QVERIFY(foreign->body.find("top secret") == std::string::npos);
        EXPECT_STATUS(upload(server, eve.access, todoId, "x.txt", "x"), 404);
        EXPECT_STATUS(eve.del(path), 404);

        // Read access downloads but neither adds nor removes.
        shareForReading(ada, reader, todoId, "rita@example.com");
        // A failed check in shareForReading returns only from that helper, so the test has to stop
        // itself; the checks below would otherwise fail for lack of a share.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(download(server, url, reader.access)->body, std::string("top secret"));
        EXPECT_STATUS(upload(server, reader.access, todoId, "x.txt", "x"), 403);
        EXPECT_STATUS(reader.del(path), 403);

        // None of the refused uploads and removals above changed the storage, and the owner can
        // still download.
        QCOMPARE(storedFiles(server).size(), 1);
        QCOMPARE(download(server, url, ada.access)->status, 200);
    }

    // The files an account uploads share one allowance; removing some makes room again, and other
    // accounts are not charged for them.
    void uploadsStopAtTheAccountsAllowance() {
        TestServer server({"--storage-quota-bytes", "2048"});
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Task");
        const std::string kilobyte(1024, 'k');
        auto first = upload(server, ada.access, todoId, "one.txt", kilobyte);
        EXPECT_STATUS(first, 201);
        // This fills the allowance exactly, 1024 + 1024 = 2048, and is still accepted; the single
        // byte that follows is one too many.
        EXPECT_STATUS(upload(server, ada.access, todoId, "two.txt", kilobyte), 201);
        auto refused = upload(server, ada.access, todoId, "three.txt", "x");
        EXPECT_STATUS(refused, 413);
        // A file over the upload limit gets 413 too, so the sentence has to show which rule
        // refused it.
        QVERIFY2(refused.body["detail"].get<std::string>().find("an account may keep for its files") !=
                     std::string::npos,
                 refused.text.c_str());
        QCOMPARE(storedFiles(server).size(), 2);

        // The server now holds 3072 bytes in all, more than one allowance, which works only if
        // each account is counted by itself.
        ApiSession bob(server);
        EXPECT_STATUS(bob.signUp("bob@example.com", "bob"), 201);
        EXPECT_STATUS(upload(server, bob.access, createTodo(bob, "Bob's"), "b.txt", kilobyte), 201);

        // Leaves 1024 bytes in use, so the byte refused before now fits: 1025 of 2048.
        EXPECT_STATUS(ada.del("/attachments/" + std::to_string(first.body["id"].get<int>()) + "/"), 204);
        EXPECT_STATUS(upload(server, ada.access, todoId, "three.txt", "x"), 201);
    }

    void uploadWithoutAFilePart() {
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Task");
        // post() sends JSON, so the "file" key here is an ordinary value and not an uploaded file
        // part.
        auto reply = ada.post("/todos/" + std::to_string(todoId) + "/attachments/", {{"file", "nope"}});
        EXPECT_STATUS(reply, 400);
        QVERIFY(!fieldSentence(reply, "file").empty());
        // The reverse case: a proper file for a task number that does not exist.
        EXPECT_STATUS(upload(server, ada.access, 999999, "x.txt", "x"), 404);
    }

    // The server dies at a point of an upload (fault injection); after a restart the folder holds
    // exactly the files that rows name, and a finished upload is still there.
    void interruptedUploadLeavesNothingBehind_data() {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("leftOnDisk"); // what the crash leaves before the restart sweeps
        // The bytes are still under their temporary name, which contains ".part".
        QTest::newRow("after the file is written") << "after-write"
                                                   << "temporary";
        // The file has its final name but no row refers to it, so the name alone cannot show that
        // it is left over.
        QTest::newRow("after the rename, before the commit") << "after-rename"
                                                             << "stored";
    }
    // The server runs three times on the same data: normally, with the fault on, and normally
    // again. The list of files taken in the first run is what the third has to return to.
    void interruptedUploadLeavesNothingBehind() {
        QFETCH(QString, point);
        QFETCH(QString, leftOnDisk);
        TestServer server;
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);
        const auto todoId = createTodo(ada, "Quarterly report");
        // Uploaded before the fault is switched on, so there is a finished file that the clean-up
        // must not touch.
        auto kept = upload(server, ada.access, todoId, "kept.txt", "finished before the crash");
        EXPECT_STATUS(kept, 201);
        const QStringList before = storedFiles(server);
        QCOMPARE(before.size(), 1);

        QVERIFY(server.restart({"--crash-during-upload", point}));
        // A session takes host and port when it is built and holds its own tokens, so a new one is
        // made after each restart.
        ApiSession again(server);
        EXPECT_STATUS(again.signIn("ada"), 200);
        // Status 0 means that no answer came, which shows that the server did die during the
        // upload. Without this check a fault that did not fire could go unnoticed.
        QCOMPARE(upload(server, again.access, todoId, "lost.txt", "never finished").status, 0);
        const QStringList crashed = storedFiles(server);
        if (server.usesPostgres()) {
            // Row and bytes go in one transaction, which the crash never committed.
            QCOMPARE(crashed, before);
        } else {
            QCOMPARE(crashed.size(), 2);
            // Of the two files one is the finished upload, so if neither has ".part" in its name,
            // the extra one had already been renamed.
            const QString extra = crashed.filter(".part").isEmpty() ? "stored" : "temporary";
            QCOMPARE(extra, leftOnDisk);
        }

        // Started without the fault; the leftover has to be gone once this start is done, with no
        // request needed.
        QVERIFY(server.restart({}));
        // Names are compared, not just counts: removing the finished file and keeping the leftover
        // would also give one.
        QCOMPARE(storedFiles(server), before);
        ApiSession after(server);
        EXPECT_STATUS(after.signIn("ada"), 200);
        const auto attachments = after.get("/todos/" + std::to_string(todoId) + "/").body["attachments"];
        // The storage is right by now; this checks the rows, where the lost upload must not appear
        // either.
        QCOMPARE(attachments.size(), std::size_t(1));
        QCOMPARE(attachments[0]["name"], json("kept.txt"));
        const auto file = download(server, attachments[0]["url"].get<std::string>(), after.access);
        QVERIFY(file);
        // The row and the file still belong together: the bytes come back through the url that the
        // task lists.
        QCOMPARE(file->body, std::string("finished before the crash"));
    }
};

QTEST_GUILESS_MAIN(AttachmentsTest)
#include "tst_attachments.moc"
