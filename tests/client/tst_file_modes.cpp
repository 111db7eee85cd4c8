// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every file the app writes into the user's folders is readable by the user alone: the widget's
// feed holds every open task's title, the pending reminders their times, a saved copy whatever a
// sharer attached.

#include "platform/desktop_widget_bridge.h"
#include "platform/document_files.h"
#include "platform/pending_reminder_file.h"
#include "platform/private_file.h"
#include "platform/reminder_agent_launcher.h"
#include "platform/widget_channel.h"
#include "services/sync/local_accounts.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

using WriteFile = std::function<QStringList()>; // writes, and names the files written

// Needed for the "write" column: QTest stores column values by meta-type.
Q_DECLARE_METATYPE(WriteFile)

class TestFileModes : public QObject {
    Q_OBJECT

private slots:
    // Runs before any row. The XDG variables have to be set before a path is worked out, so that
    // the writes land in the temporary directory. With the mask at 022, a file created with the
    // common 0666 ends up 0644, so a result of 0600 shows that the writer narrowed the mode
    // itself.
    void initTestCase() {
        // A failure here ends the run before the variables are set, since QTest skips the test
        // functions when initTestCase fails.
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
        // The usual mask, which would leave new files readable by everyone.
        ::umask(022);
    }

    // The callables only run in the test function. Each returns the paths it wrote, so a row can
    // cover more than one file.
    void writtenFilesAreTheUsersAlone_data() {
        QTest::addColumn<WriteFile>("write");
        // One update has to leave two private files, the shared store with the task title and the
        // redraw stamp, and both are checked.
        QTest::newRow("widget feed and its redraw stamp") << WriteFile([] {
            DesktopWidgetBridge bridge;
            bridge.setAppGroupId(WidgetChannel::appGroupId());
            bridge.store().setValue(QStringLiteral("group_0_item_0_title"), QStringLiteral("Pay rent"));
            bridge.updateWidget(QStringLiteral("brenu"));
            return QStringList{WidgetChannel::sharedStorePath(WidgetChannel::appGroupId()),
                               WidgetChannel::redrawStampPath(WidgetChannel::appGroupId())};
        });
        QTest::newRow("pending reminders") << WriteFile([] {
            PendingReminderFile file;
            file.update([](QList<NotificationRequest>& requests) {
                requests.append({1, QDateTime::currentDateTime().addDays(1), "Task due", "Pay rent", false, 1,
                                 QString()});
            });
            return QStringList{file.path()};
        });
        QTest::newRow("reminder autostart entry") << WriteFile([] {
            ReminderAgentLauncher(QStringLiteral("/usr/bin/brenu-agent")).writeAutostartEntry();
            return QStringList{ReminderAgentLauncher::autostartPath()};
        });
        QTest::newRow("account profile") << WriteFile([] {
            const QUrl service(QStringLiteral("http://127.0.0.1:8000/api"));
            const User user =
                User::fromJson({{QStringLiteral("id"), 7}, {QStringLiteral("email"), "ann@example.com"}});
            // The path returned below is worked out from the same service address and user id that
            // these two calls receive.
            local_accounts::rememberSignedIn(service, user.id());
            local_accounts::rememberProfile(service, user);
            return QStringList{local_accounts::profilePath(service, user.id())};
        });
        // The only row that captures `this`, for the temporary directory. `context` and `progress`
        // are locals, which is enough because waitFor blocks until the write has finished.
        QTest::newRow("saved copy") << WriteFile([this] {
            const QString path = m_home.filePath(QStringLiteral("report.pdf"));
            QObject context;
            const TransferProgress progress;
            QCoro::waitFor(writeLocalFile(path, QByteArray("%PDF"), ExistingFile::Keep, &context, progress));
            return QStringList{path};
        });
    }

    void writtenFilesAreTheUsersAlone() {
        QFETCH(WriteFile, write);
        const QStringList paths = write();
        // With an empty list the loop would check nothing and the row would pass.
        QVERIFY(!paths.isEmpty());
        for (const QString& path : paths) {
            QVERIFY2(QFile::exists(path), qPrintable(path));
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
            // The mask drops the file type bits from st_mode. The comparison is exact, so a
            // missing owner permission fails just as an extra one for group or others does.
            QCOMPARE(info.st_mode & 0777, mode_t(0600));
        }
    }

    // A start writes the account's profile and the autostart entry again. The same content for the
    // user alone stays the same file, with no replacement and no sync to disk; other content, or
    // a file others may read, is replaced.
    void aFileIsReplacedOnlyWhenItWouldChange_data() {
        // An empty `before` also means that `modeBefore` is not used.
        QTest::addColumn<QByteArray>("before"); // empty: no file yet
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no file yet") << QByteArray() << 0 << QByteArray("Name=brenu") << true;
        QTest::newRow("the same content")
            << QByteArray("Name=brenu") << 0600 << QByteArray("Name=brenu") << false;
        QTest::newRow("other content")
            << QByteArray("Name=brenu") << 0600 << QByteArray("Name=brenu 2") << true;
        // Equal content is not enough to keep a file: 0644 lets others read it, so it has to be
        // replaced.
        QTest::newRow("the same, readable by others")
            << QByteArray("Name=brenu") << 0644 << QByteArray("Name=brenu") << true;
        // The old file begins with all ten bytes of the new content. A comparison that stopped
        // after those ten would take the two for equal and leave "More" behind.
        QTest::newRow("a longer file that starts the same")
            << QByteArray("Name=brenu\nMore") << 0600 << QByteArray("Name=brenu") << true;
    }

    // Replacement is told by the inode number: a file left alone keeps its inode, while a new file
    // renamed over the path brings another. Content and mode are checked in every row, replaced or
    // not.
    void aFileIsReplacedOnlyWhenItWouldChange() {
        QFETCH(QByteArray, before);
        QFETCH(int, modeBefore);
        QFETCH(QByteArray, written);
        QFETCH(bool, replaced);
        // The row's tag is part of the name, so no row finds a file that another one left.
        const QString path = m_home.filePath(QStringLiteral("entry-%1").arg(QTest::currentDataTag()));
        const QByteArray name = QFile::encodeName(path);
        struct stat info {};
        if (!before.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
            file.close();
            // chmod sets the mode exactly, whereas the mode given at creation would be cut by the
            // umask.
            QCOMPARE(::chmod(name.constData(), mode_t(modeBefore)), 0);
            QCOMPARE(::stat(name.constData(), &info), 0);
        }
        // Zero stands for "no file", so a newly created file counts as replaced.
        const ino_t inodeBefore = before.isEmpty() ? 0 : info.st_ino;

        QString error;
        QVERIFY2(writePrivateFile(path, written, &error), qPrintable(error));
        QCOMPARE(::stat(name.constData(), &info), 0);
        QCOMPARE(info.st_ino != inodeBefore, replaced);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
    }

private:
    // Shared by all rows and removed, with the files in it, when the test object is destroyed.
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestFileModes)
#include "tst_file_modes.moc"
