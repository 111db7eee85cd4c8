// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/calendar_event.h"
#include "models/records/category.h"
#include "models/records/json_reader.h"
#include "models/records/todo.h"
#include "time_zone.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Text that is not valid JSON gives an empty object here and no error, so a slip in a literal
// looks like missing keys. Take care with it in the checks that expect an exception.
QJsonObject object(const char* json) {
    return QJsonDocument::fromJson(json).object();
}

// Takes the object by value and returns the changed copy, so a shared base stays as it was.
// insert() replaces a key that is already there, which lets the same call add a key or spoil one,
// and calls can be nested to set several.
QJsonObject withKey(QJsonObject base, const QString& key, const QJsonValue& value) {
    base.insert(key, value);
    return base;
}

// The two keys a task cannot do without; the failure table below drops each in turn.
const QJsonObject minimalTodo{{"id", 1}, {"title", "Write report"}};

} // namespace

// Checks how the records read JSON. Optional keys that are absent or null take defaults, a value
// of the wrong JSON type throws ParseException, and some text that cannot be understood, such as a
// bad date or colour, falls back quietly. The slots are independent and build their own records.
class TestRecords : public QObject {
    Q_OBJECT

private slots:
    void todoWithoutOptionalKeysTakesDefaults() {
        const Todo todo = Todo::fromJson(minimalTodo);
        QCOMPARE(todo.id(), 1);
        QCOMPARE(todo.title(), QStringLiteral("Write report"));
        // QString treats null and empty as equal, so this accepts either.
        QCOMPARE(todo.notes(), QString());
        QVERIFY(!todo.category());
        QCOMPARE(todo.priority(), 2);
        QCOMPARE(todo.priorityLabel(), QStringLiteral("Medium"));
        // A task without an access key counts as the user's own, and the two checks after this one
        // follow from that.
        QCOMPARE(todo.access(), QStringLiteral("owner"));
        QVERIFY(todo.canEdit());
        QVERIFY(todo.isMine());
        QVERIFY(!todo.hasDueDate());
        QVERIFY(!todo.dueTime());
        QVERIFY(!todo.completed());
        QVERIFY(!todo.autoComplete());
        QVERIFY(!todo.estimatedMinutes());
        QVERIFY(!todo.isShared());
        QVERIFY(!todo.ownerName());
        QVERIFY(todo.reminders().isEmpty());
        QVERIFY(todo.attachments().isEmpty());
    }

    void todoNullValuesCountAsAbsent() {
        QJsonObject json = minimalTodo;
        // Sets each optional key to null. id and title are left out because null is not accepted
        // for a title, as the failure table shows.
        for (const char* key :
             {"notes", "category", "category_name", "category_color", "priority", "priority_label",
              "due_date", "due_time", "completed", "auto_complete", "estimated_minutes", "access",
              "is_shared", "owner_name", "reminders", "attachments"})
            json.insert(QLatin1String(key), QJsonValue::Null);
        const Todo todo = Todo::fromJson(json);
        QCOMPARE(todo.priority(), 2);
        QCOMPARE(todo.access(), QStringLiteral("owner"));
        QCOMPARE(todo.notes(), QString());
        QVERIFY(todo.reminders().isEmpty());
    }

    void todoReadsEveryField() {
        const QJsonObject reminder{{"id", 1}, {"remind_at", "2025-03-05T08:00:00Z"}};
        // 5000000000 is beyond a 32-bit int, whose largest value is 2147483647, so the size must
        // be read into a wider type for this record to load.
        const QJsonObject attachment{{"id", 4},
                                     {"name", "plan.pdf"},
                                     {"size_bytes", 5000000000.0},
                                     {"size_label", "4.7 GB"},
                                     {"content_type", "application/pdf"},
                                     {"url", "https://x.test/a/4"}};
        const Todo todo = Todo::fromJson(QJsonObject{{"id", 7},
                                                     {"title", "Plan trip"},
                                                     {"notes", "book hotel"},
                                                     {"category", 3},
                                                     {"category_name", "Travel"},
                                                     {"category_color", "#f43f5e"},
                                                     {"priority", 3},
                                                     {"priority_label", "High"},
                                                     {"due_date", "2025-03-05"},
                                                     {"due_time", "09:30"},
                                                     {"completed", true},
                                                     {"auto_complete", true},
                                                     {"estimated_minutes", 45},
                                                     {"access", "read"},
                                                     {"is_shared", true},
                                                     {"owner_name", "Ada"},
                                                     {"reminders", QJsonArray{reminder}},
                                                     {"attachments", QJsonArray{attachment}}});
        QCOMPARE(todo.category(), std::optional<int>(3));
        QCOMPARE(todo.categoryName(), std::optional<QString>(QStringLiteral("Travel")));
        QCOMPARE(todo.priorityLabel(), QStringLiteral("High"));
        QCOMPARE(todo.dueDate(), QDate(2025, 3, 5));
        QVERIFY(todo.completed());
        QVERIFY(todo.autoComplete());
        QCOMPARE(todo.estimatedMinutes(), std::optional<int>(45));
        // "read" access takes away editing and ownership together; a group with "write" access
        // further down keeps the first and loses the second.
        QVERIFY(!todo.canEdit());
        QVERIFY(!todo.isMine());
        QCOMPARE(todo.ownerName(), std::optional<QString>(QStringLiteral("Ada")));
        QCOMPARE(todo.reminders().size(), 1);
        QCOMPARE(todo.attachments().size(), 1);
        QCOMPARE(todo.attachments().first().sizeLabel(), QStringLiteral("4.7 GB"));
        QCOMPARE(todo.attachments().first().url(), QStringLiteral("https://x.test/a/4"));

        // The argument is the new completed flag. The rest is carried over to the copy.
        const Todo reopened = todo.copyWith(false);
        QVERIFY(!reopened.completed());
        QCOMPARE(reopened.title(), todo.title());
        QCOMPARE(reopened.dueAt(), todo.dueAt());
        QVERIFY(todo.completed()); // the original stays as it was
    }

    void equalityComparesEveryField() {
        const QJsonObject reminder{{"id", 1}, {"remind_at", "2025-03-05T08:00:00Z"}};
        const QJsonObject json =
            withKey(withKey(minimalTodo, "due_date", "2025-03-05"), "reminders", QJsonArray{reminder});
        const Todo todo = Todo::fromJson(json);
        QVERIFY(todo == Todo::fromJson(json)); // separately read, same content
        // The JSON has no completed key, so the task is open and setting the flag to false changes
        // nothing.
        QVERIFY(todo == todo.copyWith(false));
        QVERIFY(!(todo == todo.copyWith(true)));
        QVERIFY(!(todo == Todo::fromJson(withKey(json, "notes", "changed"))));
        // Same reminder id, five minutes later. Comparing reminders by id or by number would miss
        // the change.
        const QJsonObject laterReminder{{"id", 1}, {"remind_at", "2025-03-05T08:05:00Z"}};
        QVERIFY(!(todo == Todo::fromJson(withKey(json, "reminders", QJsonArray{laterReminder}))));
        QVERIFY(Todo() == Todo());
    }

    void todoWrongTypeFailsTheRecord_data() {
        QTest::addColumn<QJsonObject>("json");
        // The rows that use this base differ from it in a single key, so a failure can be blamed
        // on that key.
        const QJsonObject base = minimalTodo;
        QTest::newRow("id as text") << withKey(base, "id", "1");
        // JSON has one number type, so an id with a fraction has to be refused and not rounded.
        QTest::newRow("id fractional") << withKey(base, "id", 1.5);
        QTest::newRow("id missing") << QJsonObject{{"title", "x"}};
        QTest::newRow("title missing") << QJsonObject{{"id", 1}};
        // Null stands for "absent" on optional keys, but a title is required, so here it fails.
        QTest::newRow("title null") << withKey(base, "title", QJsonValue::Null);
        QTest::newRow("title number") << withKey(base, "title", 5);
        QTest::newRow("notes number") << withKey(base, "notes", 3);
        QTest::newRow("category text") << withKey(base, "category", "2");
        QTest::newRow("priority text") << withKey(base, "priority", "high");
        // The digits look like a day, but a number is the wrong type for a date, and the record is
        // refused before they are looked at.
        QTest::newRow("due_date number") << withKey(base, "due_date", 20250305);
        QTest::newRow("due_time number") << withKey(base, "due_time", 930);
        QTest::newRow("completed text") << withKey(base, "completed", "true");
        QTest::newRow("estimate text") << withKey(base, "estimated_minutes", "30");
        QTest::newRow("access bool") << withKey(base, "access", true);
        QTest::newRow("reminders object") << withKey(base, "reminders", QJsonObject());
        QTest::newRow("reminder not object") << withKey(base, "reminders", QJsonArray{1});
        QTest::newRow("reminder without time")
            << withKey(base, "reminders", QJsonArray{QJsonObject{{"id", 1}}});
        // Text of the right type can still fail a record: a reminder needs a usable time. An
        // unreadable due date, by contrast, simply counts as no date.
        QTest::newRow("reminder time unreadable")
            << withKey(base, "reminders", QJsonArray{QJsonObject{{"id", 1}, {"remind_at", "soon"}}});
        QTest::newRow("attachment not object") << withKey(base, "attachments", QJsonArray{"a"});
        QTest::newRow("attachment size text")
            << withKey(base, "attachments", QJsonArray{QJsonObject{{"id", 1}, {"size_bytes", "1 MB"}}});
    }

    void todoWrongTypeFailsTheRecord() {
        QFETCH(QJsonObject, json);
        // Passes just for ParseException or a type derived from it; another exception fails the
        // row.
        QVERIFY_THROWS_EXCEPTION(ParseException, Todo::fromJson(json));
    }

    void oneBadTaskFailsTheWholeList() {
        // The first task is good and the second is not. The good one is not returned on its own:
        // the exception replaces the whole answer.
        const QJsonArray answer{minimalTodo, withKey(minimalTodo, "priority", "high")};
        QVERIFY_THROWS_EXCEPTION(ParseException, recordsFromJsonArray<Todo>(answer, "task"));
        // A lone task object is not accepted as a list of one.
        QVERIFY_THROWS_EXCEPTION(ParseException, recordsFromJsonArray<Todo>(QJsonValue(minimalTodo), "task"));
        QVERIFY_THROWS_EXCEPTION(ParseException, recordsFromJsonArray<Todo>(QJsonArray{1}, "task"));
        // Both entries have id 1 and both are kept, so reading a list does not remove duplicates.
        QCOMPARE(recordsFromJsonArray<Todo>(QJsonArray{minimalTodo, minimalTodo}, "task").size(), 2);
    }

    void dueDate_data() {
        QTest::addColumn<QJsonValue>("dueDate");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("plain day") << QJsonValue("2025-03-05") << QDate(2025, 3, 5);
        QTest::newRow("leap day") << QJsonValue("2024-02-29") << QDate(2024, 2, 29);
        // An empty string is text, so it passes the type check and then means no date.
        QTest::newRow("empty") << QJsonValue("") << QDate();
        QTest::newRow("month 13") << QJsonValue("2025-13-01") << QDate();
        // An impossible day gives an invalid QDate and is not carried over into March. The task
        // itself still loads.
        QTest::newRow("february 30") << QJsonValue("2025-02-30") << QDate();
        QTest::newRow("not a date") << QJsonValue("next week") << QDate();
    }

    void dueDate() {
        QFETCH(QJsonValue, dueDate);
        QFETCH(QDate, expected);
        const Todo todo = Todo::fromJson(withKey(minimalTodo, "due_date", dueDate));
        QCOMPARE(todo.dueDate(), expected);
        // The date and the flag must agree: an unreadable date counts as having none.
        QCOMPARE(todo.hasDueDate(), expected.isValid());
    }

    void dueTime_data() {
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("dueTime");
        QTest::addColumn<QVariant>("label"); // QString or invalid for none
        QTest::addColumn<int>("partsHour");  // -1 for no parts
        QTest::addColumn<int>("partsMinute");
        QTest::addColumn<QDateTime>("dueAt");

        const QDate day(2025, 3, 5);
        // The seconds are cut from the label and play no part in the due moment.
        QTest::newRow("with seconds")
            << "2025-03-05"
            << "09:30:00" << QVariant("09:30") << 9 << 30 << QDateTime(day, QTime(9, 30));
        // A missing minute counts as 0, while the label shows the time just as it was sent.
        QTest::newRow("hour only") << "2025-03-05"
                                   << "9" << QVariant("9") << 9 << 0 << QDateTime(day, QTime(9, 0));
        QTest::newRow("bad minute") << "2025-03-05"
                                    << "10:xx" << QVariant("10:xx") << 10 << 0
                                    << QDateTime(day, QTime(10, 0));
        // Without a readable hour there are no parts, but dueAt still gets a value: the hour
        // counts as 0 and the minutes stay, which makes 00:30.
        QTest::newRow("letter hour") << "2025-03-05"
                                     << "ab:30" << QVariant("ab:30") << -1 << 0
                                     << QDateTime(day, QTime(0, 30));
        // The parts keep 25 and 10 as sent, while dueAt counts on from the start of the day: 25
        // hours and 10 minutes after it is 01:10 on the 6th.
        QTest::newRow("hour past midnight carries over")
            << "2025-03-05"
            << "25:10" << QVariant("25:10") << 25 << 10 << QDateTime(day.addDays(1), QTime(1, 10));
        QTest::newRow("empty time is none") << "2025-03-05"
                                            << "" << QVariant() << -1 << 0 << QDateTime();
        // The label and the parts do not need a date, but without one there is no moment, so dueAt
        // is invalid.
        QTest::newRow("time without date") << ""
                                           << "09:30" << QVariant("09:30") << 9 << 30 << QDateTime();
    }

    void dueTime() {
        QFETCH(QString, dueDate);
        QFETCH(QString, dueTime);
        QFETCH(QVariant, label);
        QFETCH(int, partsHour);
        QFETCH(int, partsMinute);
        QFETCH(QDateTime, dueAt);

        const Todo todo =
            Todo::fromJson(withKey(withKey(minimalTodo, "due_date", dueDate), "due_time", dueTime));
        // An invalid QVariant in the table stands for no label at all, which is not the same as an
        // empty one.
        QCOMPARE(todo.dueTimeLabel().has_value(), label.isValid());
        if (label.isValid())
            QCOMPARE(*todo.dueTimeLabel(), label.toString());
        QCOMPARE(todo.dueTimeParts().has_value(), partsHour >= 0);
        // Rows with -1 have no parts to compare, and the optional must not be dereferenced for
        // them; their minute column is just a filler.
        if (partsHour >= 0)
            QCOMPARE(*todo.dueTimeParts(), (DueTimeParts{partsHour, partsMinute}));
        QCOMPARE(todo.dueAt(), dueAt);
    }

    void dueAtInsideTheSpringGapMovesForward() {
        // Fixes the zone before the record and the expected times are built. Both are local times,
        // and without a known zone there might be no gap on this day.
        ScopedTimeZone berlin("Europe/Berlin");
        const Todo todo =
            Todo::fromJson(withKey(withKey(minimalTodo, "due_date", "2025-03-30"), "due_time", "02:30"));
        // In Berlin the clocks went from 02:00 straight to 03:00 on 30 March 2025, so 02:30 did
        // not exist. The result is one hour later, 03:30, and not an invalid time.
        QCOMPARE(todo.dueAt(), QDateTime(QDate(2025, 3, 30), QTime(3, 30)));
        QVERIFY(todo.dueAt().isValid());
    }

    void colours_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonValue>("text");
        QTest::addColumn<quint32>("expected");
        // The value is laid out as alpha, red, green, blue. The text gives the last three bytes,
        // and the alpha is set to FF.
        QTest::newRow("task with hash") << "todo" << QJsonValue("#14b8a6") << 0xFF14B8A6u;
        QTest::newRow("task without hash") << "todo" << QJsonValue("14b8a6") << 0xFF14B8A6u;
        QTest::newRow("task upper case") << "todo" << QJsonValue("#F43F5E") << 0xFFF43F5Eu;
        // 80 would be the alpha byte. It is dropped and replaced by FF, which leaves 102030.
        QTest::newRow("task eight digits lose the first two")
            << "todo" << QJsonValue("#80102030") << 0xFF102030u;
        // Three digits are not doubled to AABBCC as in CSS: the text is read as the number 0xABC
        // and filled up with zeros on the left.
        QTest::newRow("task short hex is a number") << "todo" << QJsonValue("#abc") << 0xFF000ABCu;
        // -1 has all its bits set; the low 24 give FFFFFF, and the alpha is FF as usual.
        QTest::newRow("task negative keeps low bits") << "todo" << QJsonValue("-1") << 0xFFFFFFFFu;
        // With one hash gone, "#abc" is left, which is not a number, so the task's fallback colour
        // is used.
        QTest::newRow("task only first hash removed") << "todo" << QJsonValue("##abc") << 0xFF94A3B8u;
        QTest::newRow("task not hex") << "todo" << QJsonValue("teal") << 0xFF94A3B8u;
        QTest::newRow("task 0x prefix is not hex") << "todo" << QJsonValue("0x14b8a6") << 0xFF94A3B8u;
        // 18 hex digits need 72 bits, more than a 64-bit number holds, so the text counts as
        // unreadable and is not cut short.
        QTest::newRow("task too long") << "todo" << QJsonValue("#1234567890abcdef12") << 0xFF94A3B8u;
        QTest::newRow("task none") << "todo" << QJsonValue(QJsonValue::Null) << 0xFF94A3B8u;
        QTest::newRow("group valid") << "category" << QJsonValue("#3b82f6") << 0xFF3B82F6u;
        // Groups fall back to a different colour from tasks, and events to a third one, for absent
        // and unreadable text alike.
        QTest::newRow("group absent") << "category" << QJsonValue(QJsonValue::Null) << 0xFF14B8A6u;
        QTest::newRow("group not hex") << "category" << QJsonValue("blue") << 0xFF14B8A6u;
        QTest::newRow("event valid") << "event" << QJsonValue("0ea5e9") << 0xFF0EA5E9u;
        QTest::newRow("event not hex") << "event" << QJsonValue("") << 0xFF8B5CF6u;
        QTest::newRow("event absent") << "event" << QJsonValue(QJsonValue::Null) << 0xFF8B5CF6u;
    }

    void colours() {
        QFETCH(QString, kind);
        QFETCH(QJsonValue, text);
        QFETCH(quint32, expected);
        // Picks the record to build. The key differs as well: category_color for a task, color for
        // a group, colour for an event. Any other kind lands in the last branch and is tested as
        // an event.
        if (kind == u"todo") {
            QCOMPARE(Todo::fromJson(withKey(minimalTodo, "category_color", text)).categoryColorValue(),
                     expected);
        } else if (kind == u"category") {
            const QJsonObject json{{"id", 1}, {"name", "Work"}, {"color", text}};
            QCOMPARE(Category::fromJson(json).colorValue(), expected);
        } else {
            // An event cannot be read without its start and end, so they are given although just
            // the colour is checked.
            const QJsonObject json{{"id", 1},
                                   {"starts_at", "2025-03-05T09:00:00"},
                                   {"ends_at", "2025-03-05T10:00:00"},
                                   {"colour", text}};
            QCOMPARE(CalendarEvent::fromJson(json).colour(), expected);
        }
    }

    void reminderLabel_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("first of three") << 0 << 3 << "1st reminder";
        QTest::newRow("second of three") << 1 << 3 << "2nd reminder";
        // index counts from 0, so 2 is the third. The count of 10 keeps it from being the last
        // one.
        QTest::newRow("third of ten") << 2 << 10 << "3rd reminder";
        QTest::newRow("fourth of ten") << 3 << 10 << "4th reminder";
        // Being last goes before the number: this would otherwise be "3rd reminder".
        QTest::newRow("last of three") << 2 << 3 << "Final reminder";
        QTest::newRow("only one") << 0 << 1 << "Final reminder";
        // An index past the end is labelled like the last one and is not an error.
        QTest::newRow("beyond the count") << 5 << 3 << "Final reminder";
        // 11, 12 and 13 end in 1, 2 and 3 but take "th", while 21 and 22 below follow their last
        // digit.
        QTest::newRow("11th") << 10 << 20 << "11th reminder";
        QTest::newRow("12th") << 11 << 20 << "12th reminder";
        QTest::newRow("13th") << 12 << 20 << "13th reminder";
        QTest::newRow("21st") << 20 << 30 << "21st reminder";
        QTest::newRow("22nd") << 21 << 30 << "22nd reminder";
        QTest::newRow("102nd") << 101 << 200 << "102nd reminder";
        // The exception goes by the last two digits: 112 ends in 12 and takes "th", while 102
        // above ends in 02 and takes "nd".
        QTest::newRow("112th") << 111 << 200 << "112th reminder";
    }

    void reminderLabel() {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, label);
        QCOMPARE(Reminder::labelFor(index, count), label);
    }

    void reminderTimeBecomesLocal() {
        // The zone must differ from UTC, or a reminder that was not converted would show the same
        // hour and pass.
        ScopedTimeZone berlin("Europe/Berlin");
        const Reminder reminder =
            Reminder::fromJson(QJsonObject{{"id", 3}, {"remind_at", "2025-03-05T08:00:00.000Z"}});
        // Comparing two QDateTime values compares the moments, whatever their time spec, so the
        // change to local time has to be checked on its own.
        QCOMPARE(reminder.remindAt().timeSpec(), Qt::LocalTime);
        // Berlin is an hour ahead of UTC in early March, so 08:00Z reads 09:00.
        QCOMPARE(reminder.remindAt().time(), QTime(9, 0));
        QCOMPARE(reminder.remindAt().toUTC(), QDateTime(QDate(2025, 3, 5), QTime(8, 0), Qt::UTC));
    }

    void attachmentDefaults() {
        // id is given; the name and the other texts are absent and the size is null. The name then
        // becomes "file", so there is something to show, and the other texts are empty.
        const Attachment attachment =
            Attachment::fromJson(QJsonObject{{"id", 9}, {"size_bytes", QJsonValue::Null}});
        QCOMPARE(attachment.name(), QStringLiteral("file"));
        QCOMPARE(attachment.sizeLabel(), QString());
        QCOMPARE(attachment.contentType(), QString());
        QCOMPARE(attachment.url(), QString());
    }

    void category() {
        // The empty parent_name is there on purpose: it must count as no parent, or the path would
        // begin with a bare separator.
        const Category top = Category::fromJson(object(R"({"id": 1, "name": "Home", "parent_name": ""})"));
        QCOMPARE(top.color(), QStringLiteral("#14b8a6"));
        QCOMPARE(top.todoCount(), 0);
        QCOMPARE(top.shareCount(), 0);
        QVERIFY(!top.parent());
        QVERIFY(!top.parentName()); // empty counts as none
        QCOMPARE(top.pathLabel(), QStringLiteral("Home"));
        // With no access key the group belongs to the user, the same default as for tasks.
        QVERIFY(top.canEdit() && top.isMine() && !top.sharedWithMe());

        const Category nested = Category::fromJson(object(
            R"({"id": 2, "name": "Garden", "parent": 1, "parent_name": "Home", "access": "write", "todo_count": 4})"));
        QCOMPARE(nested.pathLabel(), QStringLiteral("Home / Garden"));
        QCOMPARE(nested.parent(), std::optional<int>(1));
        // "write" allows changes without making the group the user's own, so it is editable and
        // shared at the same time.
        QVERIFY(nested.canEdit() && !nested.isMine() && nested.sharedWithMe());

        const Category readOnly =
            Category::fromJson(object(R"({"id": 3, "name": "Team", "access": "read"})"));
        QVERIFY(!readOnly.canEdit() && readOnly.sharedWithMe());

        // A group needs its name as well as its id. The next check shows that an optional count
        // must still be a number when it is present.
        QVERIFY_THROWS_EXCEPTION(ParseException, Category::fromJson(object(R"({"id": 1})")));
        QVERIFY_THROWS_EXCEPTION(ParseException,
                                 Category::fromJson(object(R"({"id": 1, "name": "x", "share_count": "2"})")));
    }

    void eventSummaryAndZones() {
        ScopedTimeZone berlin("Europe/Berlin");
        const CalendarEvent blank = CalendarEvent::fromJson(object(
            R"({"id": 1, "summary": "   ", "starts_at": "2025-03-05T09:00:00Z", "ends_at": "2025-03-05T10:00:00+02:00"})"));
        // A summary of nothing but spaces is treated like a missing one.
        QCOMPARE(blank.summary(), QStringLiteral("Busy"));
        // A time with a zone is kept in UTC here, whereas a reminder's is turned into local time.
        QCOMPARE(blank.startsAt().timeSpec(), Qt::UTC);
        QCOMPARE(blank.startsAt(), QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC));
        QCOMPARE(blank.endsAt().timeSpec(), Qt::UTC);
        // 10:00 at +02:00 is 08:00 UTC. That is before the start of 09:00, and the event still
        // loads: reading does not compare the two.
        QCOMPARE(blank.endsAt(), QDateTime(QDate(2025, 3, 5), QTime(8, 0), Qt::UTC));
        QCOMPARE(blank.colourHex(), QStringLiteral("#8b5cf6"));

        const CalendarEvent local = CalendarEvent::fromJson(QJsonObject{{"id", 2},
                                                                        {"summary", " Lunch "},
                                                                        {"location", QJsonValue::Null},
                                                                        {"all_day", false},
                                                                        {"feed_name", "Work"},
                                                                        {"starts_at", "2025-03-05T12:00:00"},
                                                                        {"ends_at", "2025-03-05T13:00:00"}});
        QCOMPARE(local.summary(), QStringLiteral(" Lunch ")); // stored as sent
        // Without a zone in the text the time is taken as the user's own wall clock, so 12:00
        // stays 12:00 local and nothing is shifted.
        QCOMPARE(local.startsAt().timeSpec(), Qt::LocalTime);
        QCOMPARE(local.startsAt(), QDateTime(QDate(2025, 3, 5), QTime(12, 0)));

        const CalendarEvent unnamed = CalendarEvent::fromJson(
            object(R"({"id": 3, "starts_at": "2025-03-05T12:00:00", "ends_at": "2025-03-05T13:00:00"})"));
        QCOMPARE(unnamed.summary(), QStringLiteral("Busy"));
    }

    void eventWrongTypeFails_data() {
        QTest::addColumn<QJsonObject>("json");
        // A valid event with just its required keys, so the rows that change one key fail because
        // of that key.
        const QJsonObject base{
            {"id", 1}, {"starts_at", "2025-03-05T09:00:00"}, {"ends_at", "2025-03-05T10:00:00"}};
        QTest::newRow("id missing") << QJsonObject{{"starts_at", "2025-03-05T09:00:00"},
                                                   {"ends_at", "2025-03-05T10:00:00"}};
        QTest::newRow("id text") << withKey(base, "id", "e1");
        QTest::newRow("summary number") << withKey(base, "summary", 4);
        QTest::newRow("location number") << withKey(base, "location", 4);
        // Null does not pass as "absent" here, because an event must have a start.
        QTest::newRow("start missing") << withKey(base, "starts_at", QJsonValue::Null);
        QTest::newRow("start unreadable") << withKey(base, "starts_at", "tomorrow");
        QTest::newRow("end number") << withKey(base, "ends_at", 1741165200);
        QTest::newRow("all_day text") << withKey(base, "all_day", "yes");
        QTest::newRow("feed_name bool") << withKey(base, "feed_name", true);
        // Text that is not a colour falls back to the default, but a number is the wrong type and
        // fails the event.
        QTest::newRow("colour number") << withKey(base, "colour", 0x8b5cf6);
    }

    void eventWrongTypeFails() {
        QFETCH(QJsonObject, json);
        QVERIFY_THROWS_EXCEPTION(ParseException, CalendarEvent::fromJson(json));
    }
};

// Reading records needs no window, so the tests run without a display. The .moc include has to
// come after the class it belongs to.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
