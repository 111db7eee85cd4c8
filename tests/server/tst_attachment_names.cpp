// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What becomes of the names and types that uploads bring with them.
#include "attachments/attachment_files.h"
#include "attachments/attachment_names.h"

#include <QtTest>

// Feeds names, sizes and types straight to the attachment functions and compares what they return,
// with no server running. Each _data slot fills the table for the slot of the same name, which Qt
// Test then runs once per row. The last two tests have no table: they check the download header
// built from a name, and the random names files are stored under.
class AttachmentNamesTest : public QObject {
    Q_OBJECT
private slots:
    void reduceFileName_data() {
        QTest::addColumn<QByteArray>("uploaded");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("plain") << QByteArray("report.pdf") << QByteArray("report.pdf");
        QTest::newRow("climbing out") << QByteArray("../../etc/passwd") << QByteArray("passwd");
        // A backslash separates folders too, whatever system the server runs on.
        QTest::newRow("both slashes") << QByteArray("a/b\\c.txt") << QByteArray("c.txt");
        // Line breaks are taken out, not replaced, so the text on both sides closes up.
        QTest::newRow("header injection")
            << QByteArray("evil\r\nSet-Cookie: x.txt") << QByteArray("evilSet-Cookie: x.txt");
        // When nothing usable is left the name becomes "file", so the result is not empty.
        QTest::newRow("only dots") << QByteArray("..") << QByteArray("file");
        // The slash at the end is dropped before the last part is taken; otherwise nothing would
        // remain and the name would be "file".
        QTest::newRow("trailing slash") << QByteArray("photos/") << QByteArray("photos");
        QTest::newRow("empty") << QByteArray("") << QByteArray("file");
        QTest::newRow("only controls and blanks") << QByteArray("\x01\x7f  \t") << QByteArray("file");
        // A lone E9 byte is not valid UTF-8 and turns into U+FFFD, the three bytes EF BF BD.
        QTest::newRow("not utf-8") << QByteArray("caf\xE9.txt") << QByteArray("caf\xEF\xBF\xBD.txt");
        QTest::newRow("unicode kept") << QByteArray("Übersicht 📎.md") << QByteArray("Übersicht 📎.md");
        // The length is given because QByteArray would otherwise stop at the NUL and test only
        // "a".
        QTest::newRow("nul byte") << QByteArray("a\0b.txt", 7) << QByteArray("ab.txt");
        // Saved under this name, a dot file would replace a shell's or a program's settings.
        QTest::newRow("dot file") << QByteArray(".bashrc") << QByteArray("bashrc");
        // Dots and blanks at the front go as one mixed run, not just the first kind met.
        QTest::newRow("dots and blanks") << QByteArray(" .. .profile") << QByteArray("profile");
        QTest::newRow("three dots") << QByteArray("...") << QByteArray("file");
        QTest::newRow("inner dots kept") << QByteArray("a..b.tar.gz") << QByteArray("a..b.tar.gz");
        // "Invoice \u202Efdp.exe" reads as "Invoice exe.pdf".
        QTest::newRow("right-to-left override") << QByteArray("Invoice \xE2\x80\xAE"
                                                              "fdp.exe")
                                                << QByteArray("Invoice fdp.exe");
        QTest::newRow("zero-width space and isolate")
            << QByteArray("re\xE2\x80\x8Bport\xE2\x81\xA6.pdf") << QByteArray("report.pdf");
        // U+200D joins two pictures into one emoji, so invisible characters cannot all be stripped
        // alike.
        QTest::newRow("joiner in an emoji kept")
            << QByteArray("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB.png")
            << QByteArray("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB.png");
    }
    void reduceFileName() {
        QFETCH(QByteArray, uploaded);
        QFETCH(QByteArray, kept);
        // The leading :: is needed: inside the class the plain name means this slot.
        QCOMPARE(QByteArray::fromStdString(::reduceFileName(uploaded.toStdString())), kept);
    }

    void longNamesAreCutOnACharacterBoundary() {
        std::string longName;
        for (int i = 0; i < 200; ++i)
            longName += "é"; // two bytes each
        const std::string cut = ::reduceFileName(longName);
        QVERIFY(cut.size() <= 255);
        // The name is 400 bytes long and the limit of 255 is odd, so a cut at exactly 255 would
        // leave half an "é". An even size shows that whole characters were kept.
        QCOMPARE(cut.size() % 2, std::size_t(0));
    }

    void sizeLabel_data() {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("label");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("bytes") << qint64(1023) << "1023 B";
        QTest::newRow("one kilobyte") << qint64(1024) << "1 KB";
        // 1536 / 1024 = 1.5; whole values are shown without a decimal, as in "1 KB".
        QTest::newRow("fraction") << qint64(1536) << "1.5 KB";
        QTest::newRow("large kilobytes") << qint64(500 * 1024) << "500 KB";
        QTest::newRow("limit") << qint64(25 * 1024 * 1024) << "25 MB";
        // LL keeps the product, over three thousand million before the halving, from overflowing
        // an int.
        QTest::newRow("gigabytes") << qint64(3LL * 1024 * 1024 * 1024 / 2) << "1.5 GB";
    }
    void sizeLabel() {
        QFETCH(qint64, bytes);
        QTEST(QString::fromStdString(::sizeLabel(bytes)), "label");
    }

    void contentType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("type");
        // The generic type says nothing about the file, so the extension decides, in either case
        // of letters.
        QTest::newRow("generic upload, picture") << "Photo.JPG"
                                                 << "application/octet-stream"
                                                 << "image/jpeg";
        QTest::newRow("generic upload, unknown") << "data.bin"
                                                 << "application/octet-stream"
                                                 << "application/octet-stream";
        // Parameters after the semicolon are dropped.
        QTest::newRow("declared wins") << "notes"
                                       << "text/plain; charset=utf-8"
                                       << "text/plain";
        // A declared type with a line break is rejected whole, not cut to "text/html", and the
        // extension decides instead.
        QTest::newRow("declared nonsense") << "a.pdf"
                                           << "text/html\r\nX-Evil: 1"
                                           << "application/pdf";
        QTest::newRow("no extension") << "README"
                                      << ""
                                      << "application/octet-stream";
    }
    void contentType() {
        QFETCH(QString, name);
        QFETCH(QString, declared);
        QTEST(QString::fromStdString(contentTypeFor(name.toStdString(), declared.toStdString())), "type");
    }

    // The header carries the name twice. The plain form puts one underscore for each quote,
    // backslash or non-ASCII character, and filename* percent-encodes the UTF-8 bytes: "Ü" is one
    // underscore in the first and %C3%9C in the second.
    void dispositionQuotesEveryName() {
        QCOMPARE(QString::fromStdString(attachmentDisposition("a \"b\"\\c.txt")),
                 QString("attachment; filename=\"a _b__c.txt\"; filename*=UTF-8''a%20%22b%22%5Cc.txt"));
        QCOMPARE(QString::fromStdString(attachmentDisposition("Ü.md")),
                 QString("attachment; filename=\"_.md\"; filename*=UTF-8''%C3%9C.md"));
    }

    void storedNamesAreRandomAndRecognised() {
        const std::string first = newStoredName();
        QVERIFY(isStoredName(first));
        QVERIFY(first != newStoredName());
        // "../" replaces three characters, so the length is still right and only the characters
        // give it away.
        QVERIFY(!isStoredName("../" + first.substr(3)));
        QVERIFY(!isStoredName(first + ".part"));
        QVERIFY(!isStoredName(""));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included below, or the program would not link.
QTEST_GUILESS_MAIN(AttachmentNamesTest)
#include "tst_attachment_names.moc"
