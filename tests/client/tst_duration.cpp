// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/planning/schedule_duration.h"

#include <QtTest>

// Checks three functions that belong together: parseDuration reads what a user types,
// formatDuration writes the short form and spokenDuration the form in words. Each slot ending in
// _data supplies the rows for the slot of the same name.
class TestDuration : public QObject {
    Q_OBJECT

private slots:
    void format_data() {
        // A QVariant can be invalid, which keeps "no value" apart from 0 in one column.
        QTest::addColumn<QVariant>("minutes"); // invalid for no value
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << QVariant(45) << "45m";
        QTest::newRow("60") << QVariant(60) << "1h";
        QTest::newRow("90") << QVariant(90) << "1h 30m";
        QTest::newRow("1440") << QVariant(1440) << "1d";
        // Parts that are zero are left out: 1441 is one day, no hours and one minute.
        QTest::newRow("1441") << QVariant(1441) << "1d 1m";
        QTest::newRow("1500") << QVariant(1500) << "1d 1h";
        QTest::newRow("10080") << QVariant(10080) << "7d";
        // 8 days are 11520 minutes and the remaining 480 are 8 hours. Days are the largest unit,
        // so a week stays "7d".
        QTest::newRow("12000") << QVariant(12000) << "8d 8h";
        QTest::newRow("no value") << QVariant() << "";
        // Zero and negative numbers read like no value at all.
        QTest::newRow("0") << QVariant(0) << "";
        QTest::newRow("-5") << QVariant(-5) << "";
    }

    void format() {
        QFETCH(QVariant, minutes);
        QFETCH(QString, text);
        const std::optional<int> value =
            minutes.isValid() ? std::optional<int>(minutes.toInt()) : std::nullopt;
        QCOMPARE(formatDuration(value), text);
    }

    void formatReadsBack() {
        // What is shown in an edit field must be accepted again: 4321 becomes "3d 1m" and has to
        // come back as 4321.
        for (int minutes : {1, 59, 61, 1439, 1441, 2880, 4321, 10080})
            QCOMPARE(parseDuration(formatDuration(minutes)), std::optional<int>(minutes));
    }

    void parse_data() {
        QTest::addColumn<QString>("typed");
        // -1 can stand for no value because no row expects a negative result, while 0 is a real
        // one, as "0:00" shows.
        QTest::addColumn<int>("minutes"); // -1 for no value
        QTest::newRow("90") << "90" << 90;
        QTest::newRow("1.5h") << "1.5h" << 90;
        QTest::newRow("decimal comma, upper case") << "1,5 H" << 90;
        QTest::newRow("1h30") << "1h30" << 90;
        QTest::newRow("1 h 30 m") << "1 h 30 m" << 90;
        QTest::newRow("1 hour 30 mins") << "1 hour 30 mins" << 90;
        QTest::newRow("2 hrs 1 minute") << "2 hrs 1 minute" << 121;
        QTest::newRow("2 days") << "2 days" << 2880;
        QTest::newRow("1 day") << "1 day" << 1440;
        // A bare number means minutes, and halves go up: 2.5 gives 3 and 0.5 gives 1.
        QTest::newRow("rounds half up") << "2.5" << 3;
        QTest::newRow("half a minute") << "0.5m" << 1;
        QTest::newRow("1:30") << "1:30" << 90;
        QTest::newRow("0:00 has no lower limit") << "0:00" << 0;
        // The clock form skips the limits of the other forms: 200 * 60 = 12000 is accepted,
        // although a plain "10081" is too long.
        QTest::newRow("200:00 has no upper limit") << "200:00" << 12000;
        QTest::newRow("168:00") << "168:00" << 10080;
        QTest::newRow("169:00") << "169:00" << 10140;
        QTest::newRow("a week") << "10080" << 10080;
        QTest::newRow("surrounding blanks") << "  45 min \t" << 45;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("white space only") << " \t " << -1;
    }

    void parse() {
        QFETCH(QString, typed);
        QFETCH(int, minutes);
        const std::optional<int> expected = minutes >= 0 ? std::optional<int>(minutes) : std::nullopt;
        QCOMPARE(parseDuration(typed), expected);
    }

    void parseFails_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString nothing = QStringLiteral("A task takes more than no time at all.");
        const QString tooLong = QStringLiteral("That is longer than a week. Split it into smaller tasks.");
        // Rounds to 0 minutes, which is refused here, while "0:00" is accepted.
        QTest::newRow("0.2") << "0.2" << nothing;
        QTest::newRow("0") << "0" << nothing;
        QTest::newRow("8d") << "8d" << tooLong;
        QTest::newRow("10081") << "10081" << tooLong;
        // Too large for any integer type, yet it must be reported as too long and not as
        // unreadable.
        QTest::newRow("huge number") << "99999999999999999999999999m" << tooLong;
        QTest::newRow("clock form beyond an int") << "99999999999:00" << tooLong;
        // The minutes of the clock form need two digits, and further down "1:60" shows that they
        // must stay below 60.
        QTest::newRow("1:5") << "1:5"
                             << "Could not read \"1:5\" as a length of time.";
        QTest::newRow("1h, 30m") << "1h, 30m"
                                 << "Could not read \"1h, 30m\" as a length of time.";
        QTest::newRow("unit without number") << "minutes"
                                             << "Could not read \"minutes\" as a length of time.";
        // The message repeats the input with its blanks and capitals, so any trimming or
        // lower-casing done for reading must not reach it.
        QTest::newRow("quotes input as typed") << "  Two Hours "
                                               << "Could not read \"  Two Hours \" as a length of time.";
        QTest::newRow("negative") << "-5"
                                  << "Could not read \"-5\" as a length of time.";
        QTest::newRow("1:60") << "1:60"
                              << "Could not read \"1:60\" as a length of time.";
        QTest::newRow("two decimal points") << "1.5.5h"
                                            << "Could not read \"1.5.5h\" as a length of time.";
        QTest::newRow("unknown unit") << "2 weeks"
                                      << "Could not read \"2 weeks\" as a length of time.";
    }

    void parseFails() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        try {
            const std::optional<int> result = parseDuration(typed);
            // Reached only when nothing was thrown. It reports the accepted value, with -1 for no
            // value.
            QFAIL(qPrintable(QStringLiteral("accepted as %1").arg(result.value_or(-1))));
        } catch (const DurationFormatException& error) {
            QCOMPARE(error.message(), message);
        }
    }

    void spoken_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // Unlike the short form, which is empty for zero and below, the spoken form always has
        // something to say.
        QTest::newRow("0") << 0 << "under a minute";
        QTest::newRow("negative") << -3 << "under a minute";
        QTest::newRow("1") << 1 << "1 minute";
        QTest::newRow("5") << 5 << "5 minutes";
        QTest::newRow("60") << 60 << "1 hour";
        QTest::newRow("61") << 61 << "1 hour 1 minute";
        QTest::newRow("125") << 125 << "2 hours 5 minutes";
        // Hours are the largest unit here: 1500 minutes are "25 hours", where the short form gives
        // "1d 1h".
        QTest::newRow("1500") << 1500 << "25 hours";
    }

    void spoken() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(spokenDuration(minutes), text);
    }
};

QTEST_GUILESS_MAIN(TestDuration)
#include "tst_duration.moc"
