// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_now.h"
#include "time_zone.h"
#include "tst_schedule_fixtures.h"

#include <QtTest>

using namespace fixtures;

namespace {

const QDate day(2025, 3, 5);

// "10:00-10:30 #1 +0" per slice: start, end, task id, moreRunning.
QString describe(const QList<NowSlice>& slices) {
    // No slices give an empty string, which is what the rows without a result expect. Dates are
    // not printed, so a slice on the next day reads like one today.
    QStringList out;
    for (const NowSlice& slice : slices) {
        out << QStringLiteral("%1-%2 #%3 +%4")
                   .arg(slice.start().toString(u"HH:mm"), slice.end().toString(u"HH:mm"))
                   .arg(slice.todo().id())
                   .arg(slice.moreRunning());
    }
    return out.join(u", ");
}

} // namespace

class TestScheduleNow : public QObject {
    Q_OBJECT

private slots:
    void slices_data() {
        QTest::addColumn<QList<Todo>>("todos");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("slices");

        const Todo a = taskBetween(1, day, QTime(10, 0), QTime(11, 0));
        const Todo b = taskBetween(2, day, QTime(10, 30), QTime(12, 0));
        // The starts and ends cut the time at 10:00, 10:30, 11:00 and 12:00. Between 10:30 and
        // 11:00 both tasks run: #1 wins because it ends first, and #2 is counted in the "+1".
        QTest::newRow("overlap, deadline first")
            << QList<Todo>{a, b} << at(day, 9) << "10:00-10:30 #1 +0, 10:30-11:00 #1 +1, 11:00-12:00 #2 +0";
        QTest::newRow("already running starts at now")
            << QList<Todo>{a} << at(day, 10, 20) << "10:20-11:00 #1 +0";
        QTest::newRow("gap between tasks") << QList<Todo>{a, taskBetween(2, day, QTime(13, 0), QTime(14, 0))}
                                           << at(day, 9) << "10:00-11:00 #1 +0, 13:00-14:00 #2 +0";
        QTest::newRow("completed is no candidate")
            << QList<Todo>{task(1, day, "11:00", 60, true), b} << at(day, 9) << "10:30-12:00 #2 +0";
        // The end of a window is exclusive, so a task from 10:00 to 11:00 is over at 11:00.
        QTest::newRow("ends exactly now") << QList<Todo>{a} << at(day, 11) << "";
        QTest::newRow("undated is no candidate") << QList<Todo>{task(1)} << at(day, 9) << "";
        // The horizon lies 18 hours after 09:00, at 03:00 the next day. A task starting at that
        // moment is already out, while the 02:00 start in the next row is in and keeps its full
        // end.
        QTest::newRow("starts exactly at the horizon")
            << QList<Todo>{taskBetween(1, day.addDays(1), QTime(3, 0), QTime(4, 0))} << at(day, 9) << "";
        QTest::newRow("last slice may end after the horizon")
            << QList<Todo>{taskBetween(1, day.addDays(1), QTime(2, 0), QTime(5, 0))} << at(day, 9)
            << "02:00-05:00 #1 +0";
        // #3 runs alone from 09:30. From 10:00 both end at 11:00, and #7 wins because it stands
        // first in the list, although #3 started earlier and has the lower id.
        QTest::newRow("equal deadlines keep input order")
            << QList<Todo>{taskBetween(7, day, QTime(10, 0), QTime(11, 0)),
                           taskBetween(3, day, QTime(9, 30), QTime(11, 0))}
            << at(day, 9) << "09:30-10:00 #3 +0, 10:00-11:00 #7 +1";
        // Without a time or an estimate the window is 16:30 to 17:00, and `now` cuts off its first
        // ten minutes.
        QTest::newRow("all-day task ends at five")
            << QList<Todo>{task(1, day)} << at(day, 16, 40) << "16:40-17:00 #1 +0";
        QTest::newRow("nested: the short one first, the long one resumes")
            << QList<Todo>{taskBetween(1, day, QTime(9, 0), QTime(13, 0)),
                           taskBetween(2, day, QTime(10, 0), QTime(11, 0))}
            << at(day, 9) << "09:00-10:00 #1 +0, 10:00-11:00 #2 +1, 11:00-13:00 #1 +0";
    }

    void slices() {
        QFETCH(QList<Todo>, todos);
        QFETCH(QDateTime, now);
        QFETCH(QString, slices);
        QCOMPARE(describe(nowSlices(todos, now)), slices);
    }

    void atMostTwentyFourSlices() {
        // Thirty back-to-back half-hour tasks from 09:00: every start is a boundary with an open task.
        QList<Todo> todos;
        for (int i = 0; i < 30; ++i) {
            const QTime start = QTime(9, 0).addSecs(i * 1800);
            todos << taskBetween(i + 1, day, start, start.addSecs(1800));
        }
        // Twenty-four half hours from 09:00 end at 21:00, well before the 18-hour horizon, so it
        // is the limit on the count that stops the list here.
        const QList<NowSlice> slices = nowSlices(todos, at(day, 9));
        QCOMPARE(slices.size(), 24);
        QCOMPARE(slices.first().todo().id(), 1);
        QCOMPARE(slices.last().todo().id(), 24);
        QCOMPARE(slices.last().end(), at(day, 21));
        for (qsizetype i = 1; i < slices.size(); ++i)
            QCOMPARE(slices[i].start(), slices[i - 1].end());
    }

    void sliceCarriesTheWindow() {
        const Todo a = task(1, day, "11:00");
        const QList<NowSlice> slices = nowSlices({a}, at(day, 9));
        QCOMPARE(slices.size(), 1);
        QCOMPARE(slices.first().window().start(), at(day, 10, 30));
        QVERIFY(slices.first().window().assumedLength());
    }

    void horizonIsEighteenRealHours() {
        // The night of the autumn change has 25 hours: 18 hours after 09:00 is 02:00, not 03:00.
        ScopedTimeZone berlin("Europe/Berlin");
        const QDate saturday(2025, 10, 25);
        const QDateTime now(saturday, QTime(9, 0));
        // Both tasks get a 150-minute estimate, counted back from the due time in real minutes.
        // That puts the start of `early` in the first pass through 02:30 and the start of `late`
        // in the second. The horizon is the second 02:00, between the two; a horizon at 03:00 on
        // the wall clock would let `late` in as well.
        const Todo early = taskBetween(1, saturday.addDays(1), QTime(1, 30), QTime(4, 0));
        const Todo late = taskBetween(2, saturday.addDays(1), QTime(2, 30), QTime(5, 0));
        const QList<NowSlice> slices = nowSlices({early, late}, now);
        QCOMPARE(slices.size(), 1);
        QCOMPARE(slices.first().todo().id(), 1);
        QCOMPARE(slices.first().end(), QDateTime(saturday.addDays(1), QTime(4, 0)));
    }
};

QTEST_GUILESS_MAIN(TestScheduleNow)
#include "tst_schedule_now.moc"
