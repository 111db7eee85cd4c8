// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A controller works everything out again after any change; QML hears only of what now reads
// differently, group by group.
#include "widgets/common/change_announcer.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class Counter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int open READ open NOTIFY countsChanged)
    Q_PROPERTY(int done READ done NOTIFY countsChanged)
    Q_PROPERTY(QString title READ title NOTIFY headerChanged)

public:
    int open() const { return m_open; }
    int done() const { return m_done; }
    QString title() const { return m_title; }

    int m_open = 0;
    int m_done = 0;
    QString m_title;
    ChangeAnnouncer announcer{this, {"countsChanged", "headerChanged"}};

signals:
    void countsChanged();
    void headerChanged();
};

} // namespace

class TestChangeAnnouncer : public QObject {
    Q_OBJECT

private slots:
    void onlyWhatMovedIsAnnounced() {
        Counter counter;
        QSignalSpy counts(&counter, &Counter::countsChanged);
        QSignalSpy header(&counter, &Counter::headerChanged);
        // The first time, everything: nothing was said before.
        counter.announcer.announce();
        QCOMPARE(counts.size(), 1);
        QCOMPARE(header.size(), 1);

        counter.announcer.announce();
        QCOMPARE(counts.size(), 1);
        QCOMPARE(header.size(), 1);

        counter.m_done = 3;
        counter.announcer.announce();
        QCOMPARE(counts.size(), 2);
        QCOMPARE(header.size(), 1);

        counter.m_title = QStringLiteral("Home");
        counter.m_open = 1;
        counter.announcer.announce();
        QCOMPARE(counts.size(), 3);
        QCOMPARE(header.size(), 2);

        // A value that goes and comes back before the next announcement was never seen to move.
        counter.m_open = 5;
        counter.m_open = 1;
        counter.announcer.announce();
        QCOMPARE(counts.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestChangeAnnouncer)
#include "tst_change_announcer.moc"
