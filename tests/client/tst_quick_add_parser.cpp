// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/repeat_rule.h"
#include "models/text/quick_add_parser.h"

#include <QtTest>

namespace {

// A Wednesday morning in April, and the last Wednesday of a year.
const QDateTime aprilMorning(QDate(2027, 4, 14), QTime(10, 0));
// Two days before the new year, so a date that resolves a few days ahead must also move to 2027.
const QDateTime lateDecember(QDate(2026, 12, 30), QTime(10, 0));

// "Home" is also the start of "Home Office", which forces a choice between a short and a long
// match, and "Two words" has a space for the quoted form. The last string is the path that a group
// piece shows as its label.
const QList<QuickAddGroup> groups = {
    {1, QStringLiteral("Home"), QStringLiteral("Home")},
    {2, QStringLiteral("Work"), QStringLiteral("Work")},
    {3, QStringLiteral("Home Office"), QStringLiteral("Home / Home Office")},
    {4, QStringLiteral("Two words"), QStringLiteral("Two words")},
};

// What a line should make: 0 is "not set" for the numbers, an invalid date or time likewise.
struct Expected {
    // The defaults let a row stop at the last field it cares about. Fields go by position, so a
    // row that sets just an estimate still has to fill in the ones before it, as "Write ~1h30m"
    // does with {}, {}, 0, 0, 90.
    Expected(const char* title = "", QDate date = {}, QTime time = {}, int group = 0, int priority = 0,
             int estimate = 0)
        : title(QString::fromUtf8(title))
        , date(date)
        , time(time)
        , group(group)
        , priority(priority)
        , estimate(estimate) {}

    QString title;
    QDate date;
    QTime time;
    int group;
    int priority;
    int estimate;
};

} // namespace

// Lets Expected travel through a QTest column and QFETCH. The macro has to stand outside any
// namespace, and the type needs a default constructor, which the all-default arguments above
// provide.
Q_DECLARE_METATYPE(Expected)

class TestQuickAddParser : public QObject {
    Q_OBJECT

private slots:
    void readsALine_data();
    void readsALine();
    void readsRepeatPhrases_data();
    void readsRepeatPhrases();
    void piecesNameTheirWords();
    void releasedPiecesStayTitle();
};

void TestQuickAddParser::readsALine_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Expected>("expected");

    // The same day as aprilMorning, so rows can give their dates as an offset from today.
    const QDate wed(2027, 4, 14);
    // Adds one row, streaming the values in the order of the columns above. The clock and locale
    // come last with defaults, so just the rows about the turn of the year, a late hour or another
    // date format have to name them.
    const auto row = [&](const char* name, const char* line, Expected expected,
                         const QDateTime& now = aprilMorning, const char* locale = "en_US") {
        QTest::newRow(name) << QString::fromUtf8(line) << now << QString::fromLatin1(locale) << expected;
    };

    // Everything at once, and the field's own example.
    row("every field", "Submit report friday 9am #Work !3 ~2h",
        {"Submit report", wed.addDays(2), QTime(9, 0), 2, 3, 120});
    // Tomorrow is 15 April, #Home is group 1 and ~30m is 30 minutes; the words left over make the
    // title.
    row("placeholder", "Call Ana tomorrow 3pm #Home !2 ~30m",
        {"Call Ana", wed.addDays(1), QTime(15, 0), 1, 2, 30});

    // Bugs other apps shipped: none of these lines holds a date.
    row("mon inside money", "check money", {"check money"});
    // An ordinal needs a month beside it to be a date, as in "Party 1st May" further down.
    row("ordinal in a title", "The 5th Wave", {"The 5th Wave"});
    row("apr inside paprika", "buy paprika", {"buy paprika"});
    // The British locale matters: in en_US 14/4 would be turned down as month 14, and the row
    // would say nothing about the "@" or the 90m.
    row("90m is no year", "@14/4 90m", {"@14/4 90m"}, aprilMorning, "en_GB");
    // Without its ~ the 90m is plain title text, so 14/4 has title words on both sides and stays
    // in the title.
    row("date not at an end", "Book 14/4 90m", {"Book 14/4 90m"}, aprilMorning, "en_GB");

    // Numbers, brands, months and weekdays inside titles stay title.
    row("bare number at the end", "Dinner at 8", {"Dinner at 8"});
    // Just "tomorrow" is taken from the end. The 3 next to it must not be drawn into the date.
    row("count before a date", "Read chapter 3 tomorrow", {"Read chapter 3", wed.addDays(1)});
    row("number with a unit", "Run 5km tomorrow", {"Run 5km", wed.addDays(1)});
    row("brand with a number", "Fix iPhone 15 Pro", {"Fix iPhone 15 Pro"});
    row("version number", "Upgrade to Windows 11", {"Upgrade to Windows 11"});
    row("film title", "Watch Ocean's 11", {"Watch Ocean's 11"});
    row("month word starts a word", "Marching band practice", {"Marching band practice"});
    row("weekday plural", "Plan sundays", {"Plan sundays"});
    // A month name without a day is not enough to make a date.
    row("month alone", "Wedding in may", {"Wedding in may"});
    row("date in the middle", "Call tomorrow Ana", {"Call tomorrow Ana"});
    // Taking the date would leave nothing to call the task, so the whole line stays the title and
    // no date is set. Sigils are treated differently: "#Work !3" at the end of this table does
    // leave an empty title.
    row("a date alone is a title", "Friday", {"Friday"});
    row("hour out of range", "Call 25:00", {"Call 25:00"});
    // It has the ISO shape, but February has no 30th, so the text is kept and not moved to a
    // nearby day.
    row("impossible ISO date", "Pay 2027-02-30", {"Pay 2027-02-30"});

    // Dates.
    row("today", "Water plants today", {"Water plants", wed});
    // From Wednesday 14 April the coming Monday is the 19th.
    row("weekday is the coming one", "Gym mon", {"Gym", QDate(2027, 4, 19)});
    // Today counts as the coming Wednesday, so the date is the 14th and not the 21st.
    row("today's weekday is today", "Review wednesday", {"Review", wed});
    // The coming Friday is the 16th, still in this week. "next" moves on to the week that starts
    // on Monday the 19th, which gives the 23rd.
    row("next friday is in next week", "Standup next friday", {"Standup", QDate(2027, 4, 23)});
    row("next, short form", "Standup next fri", {"Standup", QDate(2027, 4, 23)});
    row("in 3 days", "Submit taxes in 3 days", {"Submit taxes", QDate(2027, 4, 17)});
    row("in 2 weeks", "Follow up in 2 weeks", {"Follow up", QDate(2027, 4, 28)});
    row("ISO", "Renew passport 2027-05-01", {"Renew passport", QDate(2027, 5, 1)});
    // The locale decides which number is the day. The next two rows read 4/15 in US order and
    // reject 15/4 there, with no attempt to swap the numbers.
    row("day first in Britain", "Dentist 15/4", {"Dentist", QDate(2027, 4, 15)}, aprilMorning, "en_GB");
    row("month first in the US", "Dentist 4/15", {"Dentist", QDate(2027, 4, 15)});
    row("no month 15 in the US", "Dentist 15/4", {"Dentist 15/4"});
    row("with a year", "Dentist 15/4/2028", {"Dentist", QDate(2028, 4, 15)}, aprilMorning, "en_GB");
    // The German form ends in a dot, which belongs to the date and must not be left behind in the
    // title.
    row("German dots", "Arzt 15.4.", {"Arzt", QDate(2027, 4, 15)}, aprilMorning, "de_DE");
    row("day and month name", "Dentist 15 Apr", {"Dentist", QDate(2027, 4, 15)});
    row("month name and day", "Dentist April 15", {"Dentist", QDate(2027, 4, 15)});
    row("month, day, year", "Dentist Apr 15 2028", {"Dentist", QDate(2028, 4, 15)});
    row("comma before the year", "Dentist April 15, 2028", {"Dentist", QDate(2028, 4, 15)});
    row("ordinal beside a month", "Party 1st May", {"Party", QDate(2027, 5, 1)});
    // 1 April is before today, the 14th, so a date without a year moves to 2028.
    row("passed date is next year's", "Taxes April 1", {"Taxes", QDate(2028, 4, 1)});
    // 2027 is no leap year, so the next 29 February is in 2028.
    row("leap day waits for its year", "Party Feb 29", {"Party", QDate(2028, 2, 29)});
    // The connector goes with the date; otherwise the title would end in "by".
    row("by before a date", "Pay bills by friday", {"Pay bills", QDate(2027, 4, 16)});
    // A date may also open the line. The rest keeps its own letter case, so the title starts with
    // a small c.
    row("run at the start", "Tomorrow call Ana", {"call Ana", wed.addDays(1)});

    // The turn of the year.
    row("January next year", "Party Jan 2", {"Party", QDate(2027, 1, 2)}, lateDecember);
    // 30 December 2026 is a Wednesday, so Friday is two days on, 1 January 2027.
    row("weekday across the new year", "Party friday", {"Party", QDate(2027, 1, 1)}, lateDecember);
    row("numeric across the new year", "Party 1/1", {"Party", QDate(2027, 1, 1)}, lateDecember);
    // 30 December plus three days is 2 January.
    row("days across the new year", "Party in 3 days", {"Party", QDate(2027, 1, 2)}, lateDecember);
    row("next week across the new year", "Plan next monday", {"Plan", QDate(2027, 1, 4)}, lateDecember);

    // Times.
    row("noon, still ahead", "Meet at noon", {"Meet", wed, QTime(12, 0)});
    // A time without a date gets one as well: 14:30 is later than the 10:00 clock, so it means
    // today.
    row("24-hour clock", "Meeting 14:30", {"Meeting", wed, QTime(14, 30)});
    row("am apart", "Flight 9 pm", {"Flight", wed, QTime(21, 0)});
    // Adding 12 hours for pm must not apply to 12 itself, which is 12:00.
    row("12pm is noon", "Lunch 12pm", {"Lunch", wed, QTime(12, 0)});
    // 9:00 is already behind the 10:00 clock, so the task falls on the next day.
    row("passed time is tomorrow's", "Call 9am", {"Call", wed.addDays(1), QTime(9, 0)});
    // Midnight is 0:00, the start of a day, and today's has passed.
    row("midnight is tomorrow's", "Deploy midnight", {"Deploy", wed.addDays(1), QTime(0, 0)});
    // The clock for this row is 23:15. By the hour alone 1:30 is earlier, so it belongs to the
    // following day.
    row("past midnight, still ahead", "Deploy 1:30am", {"Deploy", wed.addDays(1), QTime(1, 30)},
        QDateTime(wed, QTime(23, 15)));
    // 0:30 today has passed too, but a date that was typed is kept; the move to tomorrow is for
    // times that stand alone.
    row("given date keeps its time", "Night shift today 0:30", {"Night shift", wed, QTime(0, 30)});
    row("time before the date", "Call Ana 3pm friday", {"Call Ana", wed.addDays(2), QTime(15, 0)});
    // "on" and "at" are dropped along with the date and the time they introduce.
    row("connectors", "Submit report on Apr 20 at 9am", {"Submit report", QDate(2027, 4, 20), QTime(9, 0)});
    row("leading connector", "at 5pm tomorrow Call Ana", {"Call Ana", wed.addDays(1), QTime(17, 0)});

    // Sigils.
    row("longest group name", "Print #home office", {"Print", {}, {}, 3});
    // A group name must end where the word ends, so "Home" does not match inside "#Homework".
    row("group that only begins a word", "Print #Homework", {"Print #Homework"});
    row("unknown group", "Fix #bug now", {"Fix #bug now"});
    // The quotes mark where a name with spaces ends, and they are not left in the title.
    row("quoted group", "File taxes #\"Two words\"", {"File taxes", {}, {}, 4});
    // A sigil counts at the start of a word; after a letter it is ordinary text.
    row("sigil inside a word", "C#Home Hi!3 wait~30m", {"C#Home Hi!3 wait~30m"});
    row("priority words", "Call back !LOW", {"Call back", {}, {}, 0, 1});
    row("no priority 4", "Call back !4", {"Call back !4"});
    // One value per field: the first !1 is taken and the later !3 stays in the title as typed.
    row("first priority counts", "Do it !1 !3", {"Do it !3", {}, {}, 0, 1});
    // 60 + 30 = 90 minutes.
    row("hours and minutes", "Write ~1h30m", {"Write", {}, {}, 0, 0, 90});
    row("no estimate of nothing", "Write ~0m", {"Write ~0m"});
    // A week is 168 hours, so 200 is over the limit and the text stays in the title.
    row("no estimate over a week", "Write ~200h", {"Write ~200h"});
    // The group sits between the date and the time, and the reading must carry on past it to find
    // both.
    row("sigils among date words", "Call Ana friday #Home 3pm",
        {"Call Ana", wed.addDays(2), QTime(15, 0), 1});

    // Quotes.
    row("quoted words are title", "Watch \"Friday Night Lights\" friday",
        {"Watch Friday Night Lights", wed.addDays(2)});
    // Quotes keep words from being read as a date. The marks themselves are removed from the
    // title.
    row("a quoted date is title", "Read \"tomorrow\"", {"Read tomorrow"});
    // A quote that is not closed protects nothing: it stays as a character, and "tomorrow" is
    // still read as the date.
    row("open quote stays", "Say \"hi tomorrow", {"Say \"hi", wed.addDays(1)});
    row("only sigils leave no title", "#Work !3", {"", {}, {}, 2, 3});
}

void TestQuickAddParser::readsALine() {
    QFETCH(QString, line);
    QFETCH(QDateTime, now);
    QFETCH(QString, locale);
    QFETCH(Expected, expected);

    // The clock, locale and groups are passed in, so the results do not depend on the day or the
    // machine the test runs on.
    const QuickAddDraft draft = QuickAddParser(now, QLocale(locale), groups).parse(line);
    QCOMPARE(draft.title, expected.title);
    QCOMPARE(draft.dueDate.value_or(QDate()), expected.date);
    // An unset time becomes the null QTime, which is not equal to QTime(0, 0), so the midnight row
    // still tells midnight from no time at all.
    QCOMPARE(draft.dueTime.value_or(QTime()), expected.time);
    // 0 can stand for "not set" because the group ids above start at 1; the priorities and
    // estimates that are accepted start above zero too.
    QCOMPARE(draft.categoryId.value_or(0), expected.group);
    QCOMPARE(draft.priority.value_or(0), expected.priority);
    QCOMPARE(draft.estimatedMinutes.value_or(0), expected.estimate);
}

void TestQuickAddParser::readsRepeatPhrases_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QDate>("date");

    const QDate wed(2027, 4, 14);
    QTest::newRow("every day") << "Water plants every day"
                               << "Water plants"
                               << "FREQ=DAILY" << wed;
    // 11am is still ahead and Wednesday is one of the five days, so the series begins today.
    QTest::newRow("every weekday, with a time") << "Standup every weekday 11am"
                                                << "Standup"
                                                << "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR" << wed;
    QTest::newRow("every monday starts on the coming one") << "Gym every monday"
                                                           << "Gym"
                                                           << "FREQ=WEEKLY;BYDAY=MO" << QDate(2027, 4, 19);
    // The phrase names no day, so the rule takes it from the first date, today the 14th.
    QTest::newRow("every month keeps today's day") << "Rent every month"
                                                   << "Rent"
                                                   << "FREQ=MONTHLY;BYMONTHDAY=14" << wed;
    // Here the typed date gives both the first day and the day of the month in the rule.
    QTest::newRow("every month from a named date") << "Rent every month May 1"
                                                   << "Rent"
                                                   << "FREQ=MONTHLY;BYMONTHDAY=1" << QDate(2027, 5, 1);
    QTest::newRow("every other week") << "Backup every other week"
                                      << "Backup"
                                      << "FREQ=WEEKLY;INTERVAL=2" << wed;
    QTest::newRow("every 6 months") << "Dentist every 6 months"
                                    << "Dentist"
                                    << "FREQ=MONTHLY;INTERVAL=6;BYMONTHDAY=14" << wed;
    QTest::newRow("at the start") << "Every year renew insurance"
                                  << "renew insurance"
                                  << "FREQ=YEARLY" << wed;
    // 9am has passed, and a daily rule can begin on the very next day.
    QTest::newRow("a time already past starts tomorrow") << "Standup every day 9am"
                                                         << "Standup"
                                                         << "FREQ=DAILY" << wed.addDays(1);
    // 8am has passed, but the next day would be a Thursday, which the rule does not allow. The
    // start moves a whole week, to the 21st.
    QTest::newRow("a weekday already past today starts next week")
        << "Review every wednesday 8am"
        << "Review"
        << "FREQ=WEEKLY;BYDAY=WE" << wed.addDays(7);
    QTest::newRow("a time still ahead starts today") << "Review every wednesday 3pm"
                                                     << "Review"
                                                     << "FREQ=WEEKLY;BYDAY=WE" << wed;
    // The 1st of April is over, so the series starts on 1 May. The time, group and priority are
    // not compared here, but they must be gone from the title.
    QTest::newRow("every month on a day") << "Pay rent every month on the 1st 9am #Home !high"
                                          << "Pay rent"
                                          << "FREQ=MONTHLY;BYMONTHDAY=1" << QDate(2027, 5, 1);
    QTest::newRow("on today's day") << "Invoice every month on the 14th"
                                    << "Invoice"
                                    << "FREQ=MONTHLY;BYMONTHDAY=14" << wed;
    // BYSETPOS=-1 picks the last of the listed days that the month has: the 30th in April, the
    // 31st in May, the 28th in February 2027.
    QTest::newRow("on a day a short month lacks")
        << "Close the books every month on 31st"
        << "Close the books"
        << "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1" << QDate(2027, 4, 30);
    QTest::newRow("every few months on a day")
        << "Filter every 3 months on the 15th"
        << "Filter"
        << "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=15" << QDate(2027, 4, 15);
    // The rule says the 1st, yet the first due date is the typed 20 May: a date of its own
    // outranks the one worked out from the rule.
    QTest::newRow("a named date keeps the named day") << "Rent every month on the 1st May 20"
                                                      << "Rent"
                                                      << "FREQ=MONTHLY;BYMONTHDAY=1" << QDate(2027, 5, 20);
    // April's second Tuesday was the 13th, yesterday. May's Tuesdays are the 4th and the 11th, so
    // the start is the 11th.
    QTest::newRow("the second weekday of the month") << "Book club every 2nd tuesday"
                                                     << "Book club"
                                                     << "FREQ=MONTHLY;BYDAY=2TU" << QDate(2027, 5, 11);
    // -1 counts from the end of the month. April's Fridays are the 2nd, 9th, 16th, 23rd and 30th.
    QTest::newRow("the last weekday of the month") << "Review every last friday"
                                                   << "Review"
                                                   << "FREQ=MONTHLY;BYDAY=-1FR" << QDate(2027, 4, 30);
    // April's first Monday was the 5th, so the series starts on May's, the 3rd.
    QTest::newRow("in words, with a time") << "Board meeting every first monday 10am"
                                           << "Board meeting"
                                           << "FREQ=MONTHLY;BYDAY=1MO" << QDate(2027, 5, 3);
    QTest::newRow("no fifth one this month") << "Extra every 5th friday"
                                             << "Extra"
                                             << "FREQ=MONTHLY;BYDAY=5FR" << QDate(2027, 4, 30);
    QTest::newRow("a day that is no day stays title")
        << "Party every month on the 32nd"
        << "Party every month on the 32nd" << QString() << QDate();
    QTest::newRow("an ordinal without a weekday stays title")
        << "Read every 2nd page"
        << "Read every 2nd page" << QString() << QDate();
    QTest::newRow("weekly stays title") << "Weekly report"
                                        << "Weekly report" << QString() << QDate();
    // As with "Friday" alone, a phrase that fills the whole line stays the title.
    QTest::newRow("every alone stays title") << "Every day"
                                             << "Every day" << QString() << QDate();
    QTest::newRow("every without a unit") << "Read every page"
                                          << "Read every page" << QString() << QDate();
}

// "every ..." makes the task repeat and, without a date of its own, gives the rule's first day.
void TestQuickAddParser::readsRepeatPhrases() {
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(QString, rule);
    QFETCH(QDate, date);
    const QuickAddDraft draft =
        QuickAddParser(aprilMorning, QLocale(QStringLiteral("en_US")), groups).parse(line);
    QCOMPARE(draft.title, title);
    // An unset recurrence becomes an empty string, so rows with an empty rule check that the line
    // does not repeat.
    QCOMPARE(draft.recurrence.value_or(QString()), rule);
    QCOMPARE(draft.dueDate.value_or(QDate()), date);
    if (!rule.isEmpty()) {
        const auto repeat =
            std::find_if(draft.pieces.begin(), draft.pieces.end(), [](const QuickAddPiece& piece) {
                return piece.kind == QuickAddPiece::Kind::Repeat;
            });
        // QVERIFY leaves the function when it fails, so the iterator is not dereferenced below
        // unless a piece was found.
        QVERIFY(repeat != draft.pieces.end());
        // The label is checked against RepeatRule's own description of the expected rule, so the
        // wording need not be written out in each row.
        QCOMPARE(repeat->label, RepeatRule::fromText(rule)->description());
    }
}

void TestQuickAddParser::piecesNameTheirWords() {
    const QString line = QStringLiteral("Submit report on friday 9am #Home Office !3 ~2h");
    const QuickAddDraft draft =
        QuickAddParser(aprilMorning, QLocale(QStringLiteral("en_US")), groups).parse(line);

    QStringList seen;
    for (const QuickAddPiece& piece : draft.pieces) {
        // start and length count characters in the line as typed, so a piece can be found again in
        // the input. "on friday" shows that the connector is part of the piece.
        QCOMPARE(line.mid(piece.start, piece.length), piece.words);
        seen.append(QStringLiteral("%1|%2|%3").arg(piece.kindName(), piece.words, piece.label));
    }
    QCOMPARE(seen, (QStringList{"date|on friday|Fri, Apr 16", "time|9am|9:00 AM",
                                "group|#Home Office|Home / Home Office", "priority|!3|High priority",
                                "estimate|~2h|2h"}));

    // A time alone says which day it falls on.
    const QuickAddDraft alone = QuickAddParser(aprilMorning, QLocale(QStringLiteral("en_US")), groups)
                                    .parse(QStringLiteral("Call 9am"));
    // The day that was worked out for the time does not become a piece of its own, since no words
    // in the line stand for it.
    QCOMPARE(alone.pieces.size(), 1);
    QCOMPARE(alone.pieces.first().label, QStringLiteral("9:00 AM tomorrow"));
}

void TestQuickAddParser::releasedPiecesStayTitle() {
    using Kind = QuickAddPiece::Kind;
    // One parser serves all three lines below; what is released is passed to each parse and not
    // kept in the parser.
    const QuickAddParser parser(aprilMorning, QLocale(QStringLiteral("en_US")), groups);
    const QString line = QStringLiteral("Submit report friday 3pm #Work !3");

    // The time goes back into the title in its place; the date stays.
    QuickAddDraft draft = parser.parse(line, {{Kind::Time, QStringLiteral("3pm")}});
    // A released piece is named by its kind and its words. "3pm" returns to where it stood, after
    // "report", although the date before it is taken out.
    QCOMPARE(draft.title, QStringLiteral("Submit report 3pm"));
    QCOMPARE(draft.dueDate, std::optional<QDate>(QDate(2027, 4, 16)));
    QCOMPARE(draft.dueTime, std::nullopt);

    // Without its date the time is today's, as if typed alone.
    draft =
        parser.parse(line, {{Kind::Date, QStringLiteral("friday")}, {Kind::Group, QStringLiteral("#Work")}});
    QCOMPARE(draft.title, QStringLiteral("Submit report friday #Work"));
    // With "friday" back in the title, 3pm stands alone. It is later than the 10:00 clock, so the
    // date is today, the 14th, and not the 16th.
    QCOMPARE(draft.dueDate, std::optional<QDate>(QDate(2027, 4, 14)));
    QCOMPARE(draft.dueTime, std::optional<QTime>(QTime(15, 0)));
    QCOMPARE(draft.categoryId, std::nullopt);
    // Releasing some pieces leaves the others in force, so !3 is still read.
    QCOMPARE(draft.priority, std::optional<int>(3));

    // Words typed again elsewhere are read afresh.
    draft =
        parser.parse(QStringLiteral("Submit report thursday 3pm"), {{Kind::Date, QStringLiteral("friday")}});
    // The release names "friday", which this line does not contain, so "thursday" is read as usual
    // and gives the 15th.
    QCOMPARE(draft.dueDate, std::optional<QDate>(QDate(2027, 4, 15)));
}

QTEST_GUILESS_MAIN(TestQuickAddParser)
#include "tst_quick_add_parser.moc"
