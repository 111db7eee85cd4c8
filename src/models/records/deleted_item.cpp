// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "deleted_item.h"

#include "iso_date_time.h"
#include "json_reader.h"

#include <algorithm>

namespace {

// Turns the service's trash answer into one sorted list of records. deletedItemsFromAnswer passes
// each object to the factory for its kind, and both factories read their fields through a
// JsonReader. A bad field throws out of the whole call, so the caller gets the complete list or
// none. The delete time must parse as well, which means the final sort compares valid moments
// only.
QDateTime requiredMoment(const JsonReader& reader, const char* key) {
    const QDateTime moment = parseIsoDateTime(reader.requiredText(key));
    if (!moment.isValid())
        reader.fail(key, "a date-time");
    return moment;
}

} // namespace

DeletedItem DeletedItem::taskFromJson(const QJsonObject& json) {
    const JsonReader reader(json, "deleted task");
    DeletedItem item;
    item.m_id = reader.requiredInt("id");
    item.m_name = reader.requiredText("title");
    if (const auto group = reader.nonEmptyText("category_name"))
        item.m_detail = QStringLiteral("In %1").arg(*group);
    item.m_deletedAt = requiredMoment(reader, "deleted_at");
    return item;
}

DeletedItem DeletedItem::groupFromJson(const QJsonObject& json) {
    const JsonReader reader(json, "deleted group");
    DeletedItem item;
    item.m_id = reader.requiredInt("id");
    item.m_isGroup = true;
    item.m_name = reader.requiredText("name");
    item.m_color = reader.textOr("color", QString());
    const int tasks = reader.intOr("todo_count", 0);
    // A missing, null or zero count leaves the detail empty.
    if (tasks > 0)
        item.m_detail =
            tasks == 1 ? QStringLiteral("With 1 task") : QStringLiteral("With %1 tasks").arg(tasks);
    item.m_deletedAt = requiredMoment(reader, "deleted_at");
    return item;
}

QList<DeletedItem> deletedItemsFromAnswer(const QJsonObject& answer) {
    const JsonReader reader(answer, "trash");
    QList<DeletedItem> items;
    for (const QJsonObject& group : reader.objectList("categories"))
        items.append(DeletedItem::groupFromJson(group));
    for (const QJsonObject& task : reader.objectList("todos"))
        items.append(DeletedItem::taskFromJson(task));
    // Groups were appended first and the sort is stable, so on equal delete times a group stays
    // ahead of a task, and items of one kind keep the answer's order.
    std::stable_sort(items.begin(), items.end(), [](const DeletedItem& a, const DeletedItem& b) {
        return a.deletedAt() > b.deletedAt();
    });
    return items;
}
