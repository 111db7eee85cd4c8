#include "self_test_cases.h"

#include "models/category.h"
#include "models/share.h"
#include "models/todo.h"
#include "widgets/todo_tile_facts.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// A task with every fact a row can show: late, an estimate of 0, a group, notes, someone else's.
Todo busyTask() {
    return Todo::fromJson(json(R"({"id": 1, "title": "Send the invoice", "notes": "Two copies",
        "category": 4, "category_name": "Work", "category_color": "#f59e0b", "priority": 3,
        "priority_label": "High", "due_date": "2020-03-05", "due_time": "09:00",
        "estimated_minutes": 0, "access": "read", "is_shared": true, "owner_name": "Mia"})"));
}

Todo plainTask() {
    return Todo::fromJson(json(R"({"id": 2, "title": "Water the plants", "completed": true})"));
}

QVariantMap rowProperties(const Todo& todo) {
    return {
        {QStringLiteral("todo"), QVariant::fromValue(todo)},
        {QStringLiteral("facts"), QVariant::fromValue(TileFacts::of(todo, QDateTime::currentDateTime()))}};
}

QVariantList sampleGroups() {
    return {QVariant::fromValue(Category::fromJson(json(R"({"id": 4, "name": "Work", "todo_count": 3})"))),
            QVariant::fromValue(Category::fromJson(
                json(R"({"id": 5, "name": "Reports", "parent": 4, "parent_name": "Work", "is_shared": true,
                         "share_count": 2})"))),
            QVariant::fromValue(Category::fromJson(
                json(R"({"id": 9, "name": "Family", "access": "write", "owner_name": "Mia"})")))};
}

} // namespace

QList<SelfTestCase> selfTestCases() {
    return {
        // Screens
        {QStringLiteral("Sign-in screen"), QStringLiteral("screens/LoginScreen.qml")},
        {QStringLiteral("Sign-up screen"), QStringLiteral("screens/SignupScreen.qml")},
        {QStringLiteral("Task list screen"), QStringLiteral("screens/TodoListScreen.qml")},
        {QStringLiteral("Page placeholder"),
         QStringLiteral("widgets/PlaceholderPage.qml"),
         {{QStringLiteral("title"), QStringLiteral("Settings")}}},

        // Pieces of the task list that show records, with records in them
        {QStringLiteral("Task row, all facts"), QStringLiteral("widgets/TodoTile.qml"),
         rowProperties(busyTask())},
        {QStringLiteral("Task row, done"), QStringLiteral("widgets/TodoTile.qml"),
         rowProperties(plainTask())},
        {QStringLiteral("Group tree"),
         QStringLiteral("widgets/GroupTree.qml"),
         {{QStringLiteral("groups"), sampleGroups()}, {QStringLiteral("withAllGroupsRow"), true}}},
        {QStringLiteral("Invitation card"),
         QStringLiteral("widgets/InvitationCard.qml"),
         {{QStringLiteral("sentence"), QStringLiteral("<b>Mia</b> shared the list <b>Family</b> with you.")},
          {QStringLiteral("plainSentence"), QStringLiteral("Mia shared the list Family with you.")},
          {QStringLiteral("fromEmail"), QStringLiteral("mia@example.com")}}},

        // Sheets, dialogs and drawers
        {QStringLiteral("Group sheet"),
         QStringLiteral("widgets/GroupSheet.qml"),
         {{QStringLiteral("name"), QStringLiteral("Work")},
          {QStringLiteral("mine"), true},
          {QStringLiteral("canEdit"), true},
          {QStringLiteral("sharingLine"), QStringLiteral("Shared with 2 people")}}},
        {QStringLiteral("New group dialog"),
         QStringLiteral("widgets/NewGroupDialog.qml"),
         {{QStringLiteral("groups"), sampleGroups()}}},
        {QStringLiteral("Group drawer"),
         QStringLiteral("widgets/GroupDrawer.qml"),
         {{QStringLiteral("groups"), sampleGroups()}}},
    };
}
