// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/text/date_format.h"

#include <QtTest>

// Pins the exact English text that formatDate and formatShortTime produce. patterns_data pairs a
// moment and a pattern with the expected text, and patterns compares them row by row. The other
// slots cover the default locale, invalid dates and the short time form. One of them changes the
// process-wide default locale and must put it back for the slots that follow.
class TestDateFormat : public QObject {
    Q_OBJECT

private slots:
    // The number of repeated letters picks the form: MMM gives Mar and MMMM March, EEE gives Wed
    // and EEEE Wednesday, d gives 5 and dd 05. These are not Qt's own format letters, which write
    // the weekday as ddd.
    void patterns_data() {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Day, hour, minute and second are single digits, so missing or unwanted zero padding
        // shows up.
        const QDateTime wednesday(QDate(2025, 3, 5), QTime(9, 7, 3));
        const QDateTime evening(QDate(2025, 3, 5), QTime(21, 30));
        const QDateTime midnight(QDate(2025, 3, 5), QTime(0, 0));
        QTest::newRow("MMM d") << wednesday << "MMM d"
                               << "Mar 5";
        QTest::newRow("EEE, MMM d") << wednesday << "EEE, MMM d"
                                    << "Wed, Mar 5";
        QTest::newRow("EEEE, MMM d") << wednesday << "EEEE, MMM d"
                                     << "Wednesday, Mar 5";
        // A single y gives the full year, 2025, while yy gives 25.
        QTest::newRow("EEE d MMM y") << wednesday << "EEE d MMM y"
                                     << "Wed 5 Mar 2025";
        QTest::newRow("EEE d MMM, HH:mm") << wednesday << "EEE d MMM, HH:mm"
                                          << "Wed 5 Mar, 09:07";
        QTest::newRow("with middle dot") << wednesday << "EEE, MMM d · HH:mm"
                                         << "Wed, Mar 5 · 09:07";
        QTest::newRow("EEEE d MMMM") << wednesday << "EEEE d MMMM"
                                     << "Wednesday 5 March";
        QTest::newRow("EEE d") << wednesday << "EEE d"
                               << "Wed 5";
        QTest::newRow("d") << wednesday << "d"
                           << "5";
        QTest::newRow("padded") << wednesday << "dd/MM/yy HH:mm:ss"
                                << "05/03/25 09:07:03";
        QTest::newRow("12-hour evening") << evening << "h:mm a"
                                         << "9:30 PM";
        // Hour 0 must print as 12 with AM, not as 0.
        QTest::newRow("12-hour midnight") << midnight << "h:mm a"
                                          << "12:00 AM";
        // Quotes keep letters literal; without them the a in "at" would be read as the AM/PM
        // field.
        QTest::newRow("quoted text") << wednesday << "'Due' MMM d 'at' HH:mm"
                                     << "Due Mar 5 at 09:07";
        // Inside quoted text, two single quotes stand for one apostrophe.
        QTest::newRow("quote inside quotes") << wednesday << "'o''clock' H"
                                             << "o'clock 9";
    }

    void patterns() {
        QFETCH(QDateTime, moment);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(formatDate(moment, pattern), text);
    }

    void ignoresTheSystemLocale() {
        // A default-constructed QLocale takes the current default, so it must be made before
        // setDefault.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString text = formatDate(QDate(2025, 3, 5), u"EEEE, MMM d");
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // German set for later tests.
        QLocale::setDefault(previous);
        QCOMPARE(text, QStringLiteral("Wednesday, Mar 5"));
    }

    void invalidDatesGiveNoText() {
        QCOMPARE(formatDate(QDate(), u"MMM d"), QString());
        QCOMPARE(formatDate(QDateTime(), u"MMM d"), QString());
    }

    // The hour is not padded but the minute is, and noon counts as PM.
    void shortTime() {
        QCOMPARE(formatShortTime(QTime(9, 5)), QStringLiteral("9:05 AM"));
        QCOMPARE(formatShortTime(QTime(12, 0)), QStringLiteral("12:00 PM"));
    }
};

QTEST_GUILESS_MAIN(TestDateFormat)
#include "tst_schedule_date_format.moc"
