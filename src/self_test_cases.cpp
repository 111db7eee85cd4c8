// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "self_test_cases.h"

#include "models/planning/schedule_deadlines.h"
#include "models/planning/schedule_week.h"
#include "models/records/calendar_event.h"
#include "models/records/category.h"
#include "models/records/share.h"
#include "models/records/todo.h"
#include "widgets/tasks/todo_tile_facts.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Malformed text does not stop the run here: fromJson gives a null document and object() turns it
// into an empty object, as it does when the top level is an array. A slip in one of the literals
// below therefore reaches a record's fromJson as no fields at all, and shows up later as an
// empty-looking piece of interface.
QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A task with every fact a row can show: late, an estimate of 0, a group, notes, someone else's.
Todo busyTask() {
    // The due date is a fixed day in 2020, so the task is late whenever the test runs. The
    // estimate is written out as 0, which is not the same input as a missing estimate: taskOn
    // leaves the key out instead. Category 4 and the name Work match the first entry of
    // sampleGroups, and id 1 with this title is what the task's share screen case uses, so keep
    // them in step.
    return Todo::fromJson(json(R"({"id": 1, "title": "Send the invoice", "notes": "Two copies",
        "category": 4, "category_name": "Work", "category_color": "#f59e0b", "priority": 3,
        "priority_label": "High", "due_date": "2020-03-05", "due_time": "09:00",
        "estimated_minutes": 0, "access": "read", "is_shared": true, "owner_name": "Mia"})"));
}

// The opposite of busyTask: apart from the id, title and completed flag, every key is absent, so a
// row or sheet has to cope with a task that has no due date, group, notes, estimate or owner.
Todo plainTask() {
    return Todo::fromJson(json(R"({"id": 2, "title": "Water the plants", "completed": true})"));
}

// The facts are worked out here, from the moment the case list is built, and not when the row is
// drawn. Both values are wrapped with QVariant::fromValue so that QML receives the C++ types
// themselves. Use this for a row, which takes the facts along with the task; taskProperties serves
// the sheets, which take the task alone.
QVariantMap rowProperties(const Todo& todo) {
    return {
        {QStringLiteral("todo"), QVariant::fromValue(todo)},
        {QStringLiteral("facts"), QVariant::fromValue(TileFacts::of(todo, QDateTime::currentDateTime()))}};
}

// A row whose title and notes were both kept from another device.
QVariantMap conflictedRow() {
    // Starting from busyTask matters because it has both a title and notes, the two fields that
    // the conflict entries name. The insert adds a third key next to the task and its facts, so
    // the row shows the conflicts on top of everything it normally draws.
    QVariantMap properties = rowProperties(busyTask());
    properties.insert(
        QStringLiteral("conflictNotes"),
        QVariantList{
            QVariantMap{{QStringLiteral("field"), QStringLiteral("title")},
                        {QStringLiteral("label"), QStringLiteral("title")},
                        {QStringLiteral("message"), QStringLiteral("Changed on another device: title")}},
            QVariantMap{{QStringLiteral("field"), QStringLiteral("notes")},
                        {QStringLiteral("label"), QStringLiteral("notes")},
                        {QStringLiteral("message"), QStringLiteral("Changed on another device: notes")}}});
    return properties;
}

// The second group's parent is 4, the id of the first, so the list makes a tree of two levels:
// Reports under Work, with Family beside them. The three also differ in access: one with just a
// count, one shared with 2 people, and one owned by somebody else but open for writing. Changing
// id 4 would leave Reports without its parent and busyTask without its group.
QVariantList sampleGroups() {
    return {QVariant::fromValue(Category::fromJson(json(R"({"id": 4, "name": "Work", "todo_count": 3})"))),
            QVariant::fromValue(Category::fromJson(
                json(R"({"id": 5, "name": "Reports", "parent": 4, "parent_name": "Work", "is_shared": true,
                         "share_count": 2})"))),
            QVariant::fromValue(Category::fromJson(
                json(R"({"id": 9, "name": "Family", "access": "write", "owner_name": "Mia"})")))};
}

// A task of the current week, so the grid shows blocks and chips around the now line.
Todo taskOn(int id, const char* title, QDate due, const char* time, int estimate, int group = 0) {
    // The id, title and due date are written every time, the date as ISO text such as 2026-03-05.
    // The other keys are added only when there is a value, so that fromJson sees a missing key
    // rather than a zero or an empty string.
    QJsonObject task{{"id", id}, {"title", title}, {"due_date", due.toString(Qt::ISODate)}};
    // A null time stands for a task due on a day without an hour, as with the post office task
    // below.
    if (time)
        task.insert("due_time", time);
    // Here 0 means that there is no estimate, so the key is left out. To test an estimate that
    // really is 0, write the JSON directly as busyTask does.
    if (estimate > 0)
        task.insert("estimated_minutes", estimate);
    // The colour is set only together with a group. The default of 0 leaves out both, so no task
    // gets a group colour without a group.
    if (group > 0) {
        task.insert("category", group);
        task.insert("category_color", "#0ea5e9");
    }
    return Todo::fromJson(task);
}

// For a date-time in local time, Qt::ISODate writes no offset and no fraction, for example
// 2026-03-05T09:00:00. The times passed in by planProperties are local ones built from midnight,
// so they have no fraction of a second to lose.
CalendarEvent eventOn(int id, const QDateTime& start, const QDateTime& end, bool allDay) {
    return CalendarEvent::fromJson(QJsonObject{{"id", id},
                                               {"summary", "Team sync"},
                                               {"starts_at", start.toString(Qt::ISODate)},
                                               {"ends_at", end.toString(Qt::ISODate)},
                                               {"all_day", allDay}});
}

// Timed blocks side by side, one running now, a short one, a late one, all-day chips, an event, a whole-day
// event and an undated task: every piece the grid draws.
QVariantMap planProperties(int days) {
    // The clock is read once, and the day, the running task, the events and the now line all
    // derive from this value. With a second reading, a run that crosses midnight could place the
    // blocks on one day and the now line on another.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    // Due in half an hour with an hour's estimate: running now.
    const QByteArray running = now.time().addSecs(1800).toString(QStringLiteral("HH:mm")).toLatin1();
    // Counting the estimates back from the due times, the report runs from 21:59 to 23:59 and the
    // draft from 22:30 to 23:30. They overlap, which forces the grid to put them side by side;
    // moving either time can lose that. Tasks 14 and 15 have a date but no time, and 15 is dated
    // yesterday. Task 16 is built directly from JSON because taskOn always writes a due date and
    // this one must have none.
    const QList<Todo> todos{
        taskOn(11, "Write the report", today, "23:59", 120, 4),
        taskOn(12, "Review the draft", today, "23:30", 60),
        taskOn(13, "Call the bank", today, running.constData(), 60),
        taskOn(14, "Post office", today, nullptr, 0),
        taskOn(17, "Quick reply", today, "07:15", 15), // a block too short for a time line
        taskOn(15, "Overdue errand", today.addDays(-1), nullptr, 0),
        Todo::fromJson(QJsonObject{{"id", 16}, {"title", "Learn the cello"}}),
    };
    // The start of today in local time, from which both events and the first day of the single-day
    // plan are measured.
    const QDateTime midnight(today, QTime(0, 0));
    // On an ordinary day 9 * 3600 seconds after midnight is 09:00, so the first event runs from
    // 09:00 to 10:00. The whole-day event ends at the next midnight rather than at 23:59. It uses
    // addDays, which lands on 00:00 even when a clock change makes the day 23 or 25 hours long.
    const QList<CalendarEvent> events{
        eventOn(21, midnight.addSecs(9 * 3600), midnight.addSecs(10 * 3600), false),
        eventOn(22, midnight, midnight.addDays(1), true)};
    // A single day has to begin at today's midnight, since the tasks and events above are placed
    // around today. Other counts begin at the start of the week that holds now.
    const QDateTime first = days == 1 ? midnight : weekStartFor(now, 1);
    // The plan is built with the same now that is handed to the grid, so the blocks and the now
    // line agree. The undated flag is true for 7 days and false for 1, so between them the two
    // grid cases cover both values.
    return {{QStringLiteral("plan"), QVariant::fromValue(buildWeek(todos, first, events, now, days, true))},
            {QStringLiteral("now"), now},
            {QStringLiteral("showUndated"), days != 1}};
}

// For the sheets that need nothing but the task. Rows go through rowProperties, which adds the
// facts.
QVariantMap taskProperties(const Todo& todo) {
    return {{QStringLiteral("todo"), QVariant::fromValue(todo)}};
}

} // namespace

// The list is built anew on each call, so late marks, the running block and the current week
// follow the time of the call. Each entry gives a name, a file and, where needed, initial
// properties; a case without them gets an empty map. The name ends up in the log and in the
// screenshot's file name, so two cases with the same name would overwrite each other's picture.
QList<SelfTestCase> selfTestCases() {
    // Each entry is built once per layout. "Week grid", for example, loads
    // widgets/planner/WeekGrid.qml under the module root and is reported as "Week grid (compact)"
    // and "Week grid (wide)". Property keys must match the names in the QML file: Qt warns about
    // an initial property that it cannot set, and a single warning fails the whole self-test. A
    // file may appear several times with different properties, as the grid does with 7 days and
    // with 1.
    return {
        // Screens
        {QStringLiteral("Sign-in screen"), QStringLiteral("screens/account/LoginScreen.qml")},
        {QStringLiteral("Sign-up screen"), QStringLiteral("screens/account/SignupScreen.qml")},
        {QStringLiteral("Task list screen"), QStringLiteral("screens/tasks/TodoListScreen.qml")},
        {QStringLiteral("Immersive timeline"), QStringLiteral("screens/immersive/ImmersiveScreen.qml")},
        {QStringLiteral("Page placeholder"),
         QStringLiteral("widgets/controls/PlaceholderPage.qml"),
         {{QStringLiteral("title"), QStringLiteral("Settings")}}},
        {QStringLiteral("Settings screen"), QStringLiteral("screens/settings/SettingsScreen.qml")},
        {QStringLiteral("Share screen of a group"),
         QStringLiteral("screens/sharing/ShareScreen.qml"),
         {{QStringLiteral("title"), QStringLiteral("Work")}, {QStringLiteral("categoryId"), 4}}},
        {QStringLiteral("Share screen of a task"),
         QStringLiteral("screens/sharing/ShareScreen.qml"),
         {{QStringLiteral("title"), QStringLiteral("Send the invoice")}, {QStringLiteral("todoId"), 1}}},
        {QStringLiteral("Task detail, docked"),
         QStringLiteral("widgets/tasks/TaskDetail.qml"),
         {{QStringLiteral("todo"), QVariant::fromValue(busyTask())}, {QStringLiteral("docked"), true}}},

        // The planner: the compact week view, the wide layout's week and day body, and the grid
        // with every kind of item in it
        {QStringLiteral("Week view"), QStringLiteral("widgets/planner/WeekView.qml")},
        {QStringLiteral("Day view"),
         QStringLiteral("widgets/planner/WeekView.qml"),
         {{QStringLiteral("singleDay"), true}}},
        {QStringLiteral("Wide week body"), QStringLiteral("widgets/planner/WidePlanner.qml")},
        {QStringLiteral("Wide day body"),
         QStringLiteral("widgets/planner/WidePlanner.qml"),
         {{QStringLiteral("singleDay"), true}}},
        {QStringLiteral("Week grid"), QStringLiteral("widgets/planner/WeekGrid.qml"), planProperties(7)},
        {QStringLiteral("Day grid"), QStringLiteral("widgets/planner/WeekGrid.qml"), planProperties(1)},

        // Pieces of the task list that show records, with records in them
        {QStringLiteral("Task row, all facts"), QStringLiteral("widgets/tasks/TodoTile.qml"),
         rowProperties(busyTask())},
        {QStringLiteral("Task row, done"), QStringLiteral("widgets/tasks/TodoTile.qml"),
         rowProperties(plainTask())},
        {QStringLiteral("Task row, changed on another device"), QStringLiteral("widgets/tasks/TodoTile.qml"),
         conflictedRow()},
        {QStringLiteral("Changes the server refused"),
         QStringLiteral("widgets/tasks/RefusalList.qml"),
         {{QStringLiteral("refusals"),
           QVariantList{QVariantMap{{QStringLiteral("kind"), QStringLiteral("category")},
                                    {QStringLiteral("id"), -3},
                                    {QStringLiteral("name"), QStringLiteral("Trip")},
                                    {QStringLiteral("sentence"), QStringLiteral("Pick one of your groups.")},
                                    {QStringLiteral("dependents"), 2}},
                        QVariantMap{{QStringLiteral("kind"), QStringLiteral("todo")},
                                    {QStringLiteral("id"), 12},
                                    {QStringLiteral("name"), QStringLiteral("Pay rent")},
                                    {QStringLiteral("sentence"), QStringLiteral("Not found.")},
                                    {QStringLiteral("dependents"), 0}}}}}},
        {QStringLiteral("Group tree"),
         QStringLiteral("widgets/groups/GroupTree.qml"),
         {{QStringLiteral("groups"), sampleGroups()}, {QStringLiteral("withAllGroupsRow"), true}}},
        {QStringLiteral("Invitation card"),
         QStringLiteral("widgets/sharing/InvitationCard.qml"),
         {{QStringLiteral("sentence"), QStringLiteral("<b>Mia</b> shared the group <b>Family</b> with you.")},
          {QStringLiteral("plainSentence"), QStringLiteral("Mia shared the group Family with you.")},
          {QStringLiteral("fromEmail"), QStringLiteral("mia@example.com")}}},

        // Sheets, dialogs and drawers
        {QStringLiteral("Editor sheet, new task"), QStringLiteral("screens/editor/TodoEditorSheet.qml")},
        {QStringLiteral("Editor sheet, a task"), QStringLiteral("screens/editor/TodoEditorSheet.qml"),
         taskProperties(busyTask())},
        {QStringLiteral("Detail sheet"), QStringLiteral("screens/tasks/TaskDetailSheet.qml"),
         taskProperties(busyTask())},
        {QStringLiteral("Detail sheet, done"), QStringLiteral("screens/tasks/TaskDetailSheet.qml"),
         taskProperties(plainTask())},
        {QStringLiteral("Undated sheet of the immersive timeline"),
         QStringLiteral("screens/immersive/ImmersiveUndatedSheet.qml"),
         {{QStringLiteral("cards"),
           QVariantList{QVariantMap{{QStringLiteral("todoId"), 16},
                                    {QStringLiteral("title"), QStringLiteral("Learn the cello")},
                                    {QStringLiteral("subtitle"), QStringLiteral("Medium · Music")},
                                    {QStringLiteral("completed"), false},
                                    {QStringLiteral("color"), QStringLiteral("#8b5cf6")}}}}}},
        {QStringLiteral("Recently deleted"), QStringLiteral("screens/trash/RecentlyDeletedSheet.qml")},
        {QStringLiteral("Deleted group row"),
         QStringLiteral("screens/trash/DeletedRow.qml"),
         {{QStringLiteral("index"), 0},
          {QStringLiteral("modelData"),
           QVariantMap{{QStringLiteral("id"), 4},
                       {QStringLiteral("isGroup"), true},
                       {QStringLiteral("name"), QStringLiteral("Work")},
                       {QStringLiteral("detail"), QStringLiteral("With 3 tasks")},
                       {QStringLiteral("when"), QStringLiteral("Deleted just now")},
                       {QStringLiteral("color"), QStringLiteral("#f59e0b")}}}}},
        {QStringLiteral("Edit group dialog"),
         QStringLiteral("widgets/groups/NewGroupDialog.qml"),
         {{QStringLiteral("editingId"), 4}}},
        {QStringLiteral("Date dialog"), QStringLiteral("widgets/pickers/DatePickerDialog.qml")},
        {QStringLiteral("Time dialog"), QStringLiteral("widgets/pickers/TimePickerDialog.qml")},
        {QStringLiteral("Confirm dialog"),
         QStringLiteral("widgets/controls/ConfirmDialog.qml"),
         {{QStringLiteral("title"), QStringLiteral("Stop sharing?")},
          {QStringLiteral("message"), QStringLiteral("Mia will no longer see this list.")},
          {QStringLiteral("actionText"), QStringLiteral("Stop sharing")}}},
        {QStringLiteral("Delete dialog"),
         QStringLiteral("widgets/tasks/DeleteTaskDialog.qml"),
         {{QStringLiteral("taskTitle"), QStringLiteral("Send the invoice")}}},
        {QStringLiteral("Account dialog"), QStringLiteral("screens/account/AccountEditDialog.qml")},
        {QStringLiteral("Password dialog"), QStringLiteral("screens/account/PasswordDialog.qml")},
        {QStringLiteral("Account switch menu"), QStringLiteral("screens/account/AccountSwitchMenu.qml")},
        {QStringLiteral("New app password dialog"),
         QStringLiteral("screens/settings/NewAppPasswordDialog.qml"),
         {{QStringLiteral("passwordName"), QStringLiteral("Phone")},
          {QStringLiteral("password"), QStringLiteral("abcd-efgh-jkmn-pqrs-tuvw")}}},
        {QStringLiteral("Group sheet"),
         QStringLiteral("widgets/groups/GroupSheet.qml"),
         {{QStringLiteral("name"), QStringLiteral("Work")},
          {QStringLiteral("mine"), true},
          {QStringLiteral("canEdit"), true},
          {QStringLiteral("sharingLine"), QStringLiteral("Shared with 2 people")}}},
        {QStringLiteral("New group dialog"),
         QStringLiteral("widgets/groups/NewGroupDialog.qml"),
         {{QStringLiteral("groups"), sampleGroups()}}},
        {QStringLiteral("Group drawer"),
         QStringLiteral("widgets/groups/GroupDrawer.qml"),
         {{QStringLiteral("groups"), sampleGroups()}}},
        {QStringLiteral("Tasks behind a \"+N more\" block"),
         QStringLiteral("widgets/planner/MoreMenu.qml"),
         {{QStringLiteral("entries"),
           QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Send the invoice")},
                                    {QStringLiteral("timeText"), QStringLiteral("09:30 - 10:00")},
                                    {QStringLiteral("isEvent"), false},
                                    {QStringLiteral("todo"), QVariant::fromValue(busyTask())}},
                        QVariantMap{{QStringLiteral("title"), QStringLiteral("Team sync")},
                                    {QStringLiteral("timeText"), QStringLiteral("09:45 - 10:15")},
                                    {QStringLiteral("isEvent"), true},
                                    {QStringLiteral("todo"), QVariant()}}}}}},
        {QStringLiteral("Command palette"), QStringLiteral("screens/search/CommandPalette.qml")},
        {QStringLiteral("Search"), QStringLiteral("screens/search/SearchSheet.qml")},
        {QStringLiteral("Keyboard shortcuts"), QStringLiteral("screens/tasks/ShortcutSheet.qml")},
    };
}
