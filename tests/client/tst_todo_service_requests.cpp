// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "models/records/iso_date_time.h"
#include "models/records/local_time.h"
#include "models/records/parse_exception.h"
#include "services/net/todo_requests.h"
#include "services/net/todo_service.h"
#include "services/net/wire_format.h"
#include "time_zone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(NewTodo)
Q_DECLARE_METATYPE(TodoChanges)

// What the task endpoints are sent, byte for byte: the server reads keys by name, but the fixed
// order, the nulls and the clear flags are the contract.
class TodoServiceRequestsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name, so renaming one without its _data partner leaves QFETCH
    // with no row to read. The last slot has no table.
    void paths_data();
    void paths();
    void createBodies_data();
    void createBodies();
    void updateBodies_data();
    void updateBodies();
    void reminderInBerlinFollowsTheSeason_data();
    void reminderInBerlinFollowsTheSeason();
    void dates_data();
    void dates();
    void eventAnswers_data();
    void eventAnswers();
    void eventInADaylightSavingGap();
};

// The path functions are called while the table is being built, so each row already holds the
// finished path and paths() only compares strings.
void TodoServiceRequestsTest::paths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all tasks have no query") << todo_requests::todosPath(std::nullopt) << "/todos/";
    QTest::newRow("one group") << todo_requests::todosPath(12) << "/todos/?category=12";
    QTest::newRow("one task") << todo_requests::todoPath(7) << "/todos/7/";
    QTest::newRow("groups") << todo_requests::categoriesPath() << "/categories/";
    QTest::newRow("attachments of a task") << todo_requests::attachmentsPath(7) << "/todos/7/attachments/";
    QTest::newRow("one attachment") << todo_requests::attachmentPath(3) << "/attachments/3/";
    // A late-evening local moment still asks for its own local day, not the UTC one.
    QTest::newRow("event range in whole local days")
        << todo_requests::eventsPath(QDateTime(QDate(2026, 1, 1), QTime(23, 30)),
                                     QDateTime(QDate(2026, 2, 15), QTime(0, 5), Qt::OffsetFromUTC, 3600))
        << "/calendar-events/?from=2026-01-01&to=2026-02-15";
}

void TodoServiceRequestsTest::paths() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(path, expected);
}

void TodoServiceRequestsTest::createBodies_data() {
    QTest::addColumn<NewTodo>("todo");
    QTest::addColumn<QByteArray>("expected");

    // Only the title is set. The optional fields go out as null, the notes as an empty string and
    // the reminders as an empty list. The priority of 2 is the draft's own default.
    NewTodo bare;
    bare.title = QStringLiteral("Milk");
    QTest::newRow("unset values still go out as null")
        << bare
        << QByteArray(
               R"({"title":"Milk","notes":"","category":null,"priority":2,"due_date":null,)"
               R"("due_time":null,"estimated_minutes":null,"auto_complete":null,"reminder_times":[]})");

    NewTodo full;
    full.title = QStringLiteral("Tax \"return\"");
    full.notes = QStringLiteral("line 1\nline 2");
    full.categoryId = 12;
    full.priority = 3;
    full.dueDate = QDate(2026, 3, 9);
    full.dueTime = QStringLiteral("17:30");
    full.estimatedMinutes = 90;
    // An explicit false must go out as false, which the server can tell apart from the null of an
    // unset value in the row above.
    full.autoComplete = false;
    // These moments are given in UTC, so the expected text is the same in whatever time zone the
    // test runs. The second has 250 milliseconds, to show that the fraction takes three digits and
    // is written as .000 when it is zero.
    full.reminderTimes = {QDateTime(QDate(2026, 3, 9), QTime(16, 0), Qt::UTC),
                          QDateTime(QDate(2026, 3, 9), QTime(17, 0, 0, 250), Qt::UTC)};
    // In the raw strings \n is a backslash and a letter, the escaped form JSON needs, while the
    // notes above hold a real line break.
    QTest::newRow("every value, text escaped")
        << full
        << QByteArray(R"({"title":"Tax \"return\"","notes":"line 1\nline 2","category":12,"priority":3,)"
                      R"("due_date":"2026-03-09","due_time":"17:30","estimated_minutes":90,)"
                      R"("auto_complete":false,"reminder_times":["2026-03-09T16:00:00.000Z",)"
                      R"("2026-03-09T17:00:00.250Z"]})");
}

void TodoServiceRequestsTest::createBodies() {
    QFETCH(NewTodo, todo);
    QFETCH(QByteArray, expected);
    // The comparison is on the serialized bytes, so a changed key order or added white space fails
    // it, even if the JSON means the same.
    QCOMPARE(todo_requests::createTodoBody(todo).toJson(), expected);
}

void TodoServiceRequestsTest::updateBodies_data() {
    QTest::addColumn<TodoChanges>("changes");
    QTest::addColumn<QByteArray>("expected");

    TodoChanges tick;
    tick.completed = true;
    QTest::newRow("a tick sends only completed") << tick << QByteArray(R"({"completed":true})");

    TodoChanges clearWins;
    // Each of these four fields has both a value and its clear flag. The date 2026-05-01 with
    // clearDueDate must give one due_date key holding null, not the date and not two keys.
    clearWins.dueDate = QDate(2026, 5, 1);
    clearWins.clearDueDate = true;
    clearWins.categoryId = 4;
    clearWins.clearCategory = true;
    clearWins.dueTime = QStringLiteral("08:00");
    clearWins.clearDueTime = true;
    clearWins.estimatedMinutes = 30;
    clearWins.clearEstimate = true;
    QTest::newRow("a clear flag wins over a given value")
        << clearWins
        << QByteArray(R"({"category":null,"due_date":null,"due_time":null,"estimated_minutes":null})");

    TodoChanges move;
    move.dueDate = QDate(2026, 5, 1);
    move.dueTime = QStringLiteral("14:15");
    QTest::newRow("a move without estimate leaves the estimate out")
        << move << QByteArray(R"({"due_date":"2026-05-01","due_time":"14:15"})");

    // The fields are assigned in the reverse of the order in which they are sent, which makes it
    // plain that the order in the body belongs to the builder.
    TodoChanges fullEdit;
    fullEdit.reminderTimes = QList<QDateTime>{};
    fullEdit.completed = false;
    fullEdit.autoComplete = true;
    fullEdit.estimatedMinutes = 45;
    fullEdit.dueTime = QStringLiteral("09:00");
    fullEdit.dueDate = QDate(2026, 5, 2);
    fullEdit.priority = 1;
    fullEdit.categoryId = 9;
    // A null QString still counts as given: the key is sent with an empty string, which empties
    // the notes. Leaving the field unset would leave the key out.
    fullEdit.notes = QString();
    fullEdit.title = QStringLiteral("Run");
    QTest::newRow("a full edit keeps the fixed order, an empty reminder list clears them")
        << fullEdit
        << QByteArray(R"({"title":"Run","notes":"","category":9,"priority":1,"due_date":"2026-05-02",)"
                      R"("due_time":"09:00","estimated_minutes":45,"auto_complete":true,"completed":false,)"
                      R"("reminder_times":[]})");

    // An update leaves out what is not set, unlike a create, which writes null for it. With no
    // changes there is therefore not a single key.
    QTest::newRow("nothing given sends an empty object") << TodoChanges{} << QByteArray("{}");
}

void TodoServiceRequestsTest::updateBodies() {
    QFETCH(TodoChanges, changes);
    QFETCH(QByteArray, expected);
    QCOMPARE(todo_requests::updateTodoBody(changes).toJson(), expected);
}

// Each row is a reminder at 09:00 Berlin time, and only the day differs. The expected hour is 9
// minus the offset of that day: 08:00Z in winter, 07:00Z in summer.
void TodoServiceRequestsTest::reminderInBerlinFollowsTheSeason_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("expected");

    QTest::newRow("winter, UTC+1") << QDate(2026, 1, 15) << "2026-01-15T08:00:00.000Z";
    QTest::newRow("summer, UTC+2") << QDate(2026, 7, 15) << "2026-07-15T07:00:00.000Z";
    // Berlin moved its clocks forward on 29 March 2026, so on the 30th the offset is already two
    // hours, and an offset taken from winter would give 08:00Z.
    QTest::newRow("day after the spring change") << QDate(2026, 3, 30) << "2026-03-30T07:00:00.000Z";
}

void TodoServiceRequestsTest::reminderInBerlinFollowsTheSeason() {
    QFETCH(QDate, day);
    QFETCH(QString, expected);
    // The zone must be in place before the local moment is built and turned into UTC, otherwise
    // the result would depend on the machine that runs the test.
    ScopedTimeZone berlin("Europe/Berlin");

    NewTodo todo;
    todo.title = QStringLiteral("Call");
    todo.reminderTimes = {QDateTime(day, QTime(9, 0))};
    const QByteArray body = todo_requests::createTodoBody(todo).toJson();
    // Only the end of the body is compared. That works because reminder_times is the last key, so
    // the text after the moment is just the closing quote, bracket and brace.
    QVERIFY2(body.endsWith(QByteArray(R"("reminder_times":[")") + expected.toUtf8() + "\"]}"), body);
}

void TodoServiceRequestsTest::dates_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("expected");

    // The year is padded with a zero to keep the form of four, two and two digits; unpadded it
    // would read 999-02-03.
    QTest::newRow("year 999 keeps four digits") << QDate(999, 2, 3) << "0999-02-03";
    QTest::newRow("single-digit month and day") << QDate(2026, 1, 5) << "2026-01-05";
    QTest::newRow("last day of a year") << QDate(2026, 12, 31) << "2026-12-31";
}

void TodoServiceRequestsTest::dates() {
    QFETCH(QDate, day);
    QFETCH(QString, expected);
    QCOMPARE(wire::date(day), expected);
}

void TodoServiceRequestsTest::eventAnswers_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("events"); // -1: the answer fails to parse

    const QByteArray one = R"({"events":[{"id":1,"summary":"Dentist","starts_at":"2026-03-10T14:00:00Z",)"
                           R"("ends_at":"2026-03-10T15:00:00Z"}]})";
    QTest::newRow("a list") << one << 1;
    // Null and absent both mean that there are no events. A value of another kind, such as the
    // object two rows below, is an error and not an empty list.
    QTest::newRow("null events are none") << QByteArray(R"({"events":null})") << 0;
    QTest::newRow("absent events are none") << QByteArray(R"({})") << 0;
    QTest::newRow("an answer that is a list fails") << QByteArray(R"([])") << -1;
    QTest::newRow("events that are not a list fail") << QByteArray(R"({"events":{}})") << -1;
    // One event we cannot read costs only that event.
    QTest::newRow("an unreadable event is skipped")
        << QByteArray(R"({"events":[{"id":1,"starts_at":"soon","ends_at":"2026-03-10T15:00:00Z"},)"
                      R"(7,{"id":3,"starts_at":"2026-03-10T14:00:00Z","ends_at":"2026-03-10T15:00:00Z"}]})")
        << 1;
}

void TodoServiceRequestsTest::eventAnswers() {
    QFETCH(QByteArray, answer);
    QFETCH(int, events);
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    // The root may be a list or an object and has to be wrapped as what it is. Asking a list
    // document for its object gives an empty one, which would pass as "no events" where the row
    // expects a failure.
    const QJsonValue value =
        document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    // Rows with -1 must throw and end here, so the negative number never enters the count below.
    if (events < 0) {
        QVERIFY_THROWS_EXCEPTION(ParseException, TodoService::eventsFromAnswer(value));
        return;
    }
    // The number of entries minus the number expected to survive gives the number skipped. The
    // last row has three entries and keeps one, so two are unreadable: the start "soon" and the
    // bare 7. Null or absent events convert to an empty list and give 0.
    const int unreadable = int(value[QLatin1String("events")].toArray().size()) - events;
    // Each call expects one matching message and must come before the parsing that prints it. The
    // test also fails when an expected message does not appear, so this checks that there is one
    // debug line for each skipped event.
    for (int i = 0; i < unreadable; ++i)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Calendar event skipped: .+")));
    QCOMPARE(TodoService::eventsFromAnswer(value).size(), events);
}

void TodoServiceRequestsTest::eventInADaylightSavingGap() {
    // São Paulo moved its clocks from 00:00 to 01:00 on 4 November 2018, so 00:30 never happened
    // there. A floating event at that wall-clock time is read the way a due time in the gap is:
    // moved forward by the length of the gap.
    ScopedTimeZone saoPaulo("America/Sao_Paulo");
    // The times carry no zone, so they are read as wall-clock times in the zone set above. Only
    // the start of the first event lies in the gap.
    const QByteArray answer =
        R"({"events":[{"id":1,"summary":"Early swim","starts_at":"2018-11-04T00:30:00",)"
        R"("ends_at":"2018-11-04T02:00:00"},{"id":2,"summary":"Lunch","starts_at":"2018-11-04T12:00:00",)"
        R"("ends_at":"2018-11-04T13:00:00"}]})";
    const QList<CalendarEvent> events =
        TodoService::eventsFromAnswer(QJsonDocument::fromJson(answer).object());
    QCOMPARE(events.size(), 2);
    // The parsed start must agree with what localDateTime makes of 00:30 on that day, so that
    // events and due times treat the gap alike.
    QCOMPARE(events[0].startsAt(), localDateTime(QDate(2018, 11, 4), 0, 30));
    // 00:30 moves forward one hour to 01:30, which at the new offset of UTC-2 is 03:30Z.
    QCOMPARE(events[0].startsAt().toUTC(), QDateTime(QDate(2018, 11, 4), QTime(3, 30), Qt::UTC));
    // 02:00 exists on that day and is not moved, so it becomes 04:00Z. The event, written as an
    // hour and a half, therefore lasts 30 minutes.
    QCOMPARE(events[0].endsAt().toUTC(), QDateTime(QDate(2018, 11, 4), QTime(4, 0), Qt::UTC));
    // Noon is well clear of the gap and only gets the two-hour offset, which gives 14:00Z.
    QCOMPARE(events[1].startsAt().toUTC(), QDateTime(QDate(2018, 11, 4), QTime(14, 0), Qt::UTC));
    // The first moment of that day is the one the clocks moved to.
    QCOMPARE(parseIsoDateTime(QStringLiteral("2018-11-04T00:00:00")).toUTC(),
             QDateTime(QDate(2018, 11, 4), QTime(3, 0), Qt::UTC));
    // Seconds and fractions are kept.
    QCOMPARE(parseIsoDateTime(QStringLiteral("2018-11-04T00:10:05.250")).toUTC(),
             QDateTime(QDate(2018, 11, 4), QTime(3, 10, 5, 250), Qt::UTC));
}

QTEST_GUILESS_MAIN(TodoServiceRequestsTest)
#include "tst_todo_service_requests.moc"
