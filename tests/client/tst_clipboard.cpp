// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doubles/in_memory_clipboard.h"
#include "platform/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

// The clipboard the share screen copies links to: the desktop's own through Qt, and the double.
class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void systemClipboardHoldsWhatWasCopied();
    void inMemoryClipboardKeepsTheLastText();
};

void TestClipboard::systemClipboardHoldsWhatWasCopied() {
    Clipboard* clipboard = SystemClipboard::instance();
    QCOMPARE(clipboard, SystemClipboard::instance());
    // The spy has to exist before the first write, because the count at the end expects one signal
    // for each of the two texts.
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::dataChanged);

    clipboard->setText(QStringLiteral("http://127.0.0.1/p/first/"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1/p/first/"));
    clipboard->setText(QStringLiteral("http://127.0.0.1/invite/second/"));
    // Reading through the wrapper and through Qt must give the same text, so the wrapper can't
    // pass by returning a copy of its own.
    QCOMPARE(clipboard->text(), QStringLiteral("http://127.0.0.1/invite/second/"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1/invite/second/"));
    QCOMPARE(changed.count(), 2);
}

void TestClipboard::inMemoryClipboardKeepsTheLastText() {
    InMemoryClipboard clipboard;
    QCOMPARE(clipboard.text(), QString());
    clipboard.setText(QStringLiteral("a"));
    clipboard.setText(QStringLiteral("b"));
    QCOMPARE(clipboard.text(), QStringLiteral("b"));
    // Counts the calls to setText, so a test can tell a repeated copy from a single one.
    QCOMPARE(clipboard.writes, 2);
    // Copying never reaches the desktop's clipboard.
    QVERIFY(QGuiApplication::clipboard()->text() != QStringLiteral("b"));
}

// Unlike the guiless variant, this main creates a GUI application, which
// QGuiApplication::clipboard() needs.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
