// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "providers/copy_reading.h"

#include "models/records/parse_exception.h"
#include "models/records/share.h"
#include "platform/log_categories.h"

#include <QHash>
#include <algorithm>

namespace copy_reading {

namespace {

// Where a record made here sorts among those of the service: after them, in the order made.
qint64 orderId(int id) {
    // Ids below zero are moved past every positive int: -1 becomes 2^40 + 1 and -2 becomes 2^40 +
    // 2, so the later one sorts later. The widening to qint64 must come before the shift, as 40
    // bits do not fit an int.
    return id < 0 ? (qint64(1) << 40) - id : id;
}

} // namespace

// The try sits inside the loop, so one bad record costs only itself; the rest keep the store's
// order.
template <typename Record> QList<Record> records(const LocalStore& store, const QString& kind) {
    QList<Record> found;
    for (const QJsonObject& json : store.records(kind)) {
        try {
            found.append(Record::fromJson(json));
        } catch (const ParseException& error) {
            qCDebug(lcSync).noquote() << QStringLiteral("Skipped a stored %1 that could not be read: %2")
                                             .arg(kind, QString::fromUtf8(error.what()));
        }
    }
    return found;
}

// The template's body is only in this source file, so each record type needs its instantiation
// here and the matching extern line in the header.
template QList<Todo> records<Todo>(const LocalStore&, const QString&);
template QList<Category> records<Category>(const LocalStore&, const QString&);
template QList<Invitation> records<Invitation>(const LocalStore&, const QString&);

QString recordName(const QJsonObject& record) {
    // The name is used when the title is missing or is not a string; with neither, the result is
    // empty.
    return record.value(QStringLiteral("title")).toString(record.value(QStringLiteral("name")).toString());
}

QList<Category> groupsCountingOpenTasks(const QList<QJsonObject>& groups, const QList<Todo>& tasks) {
    QHash<qint64, int> open;
    for (const Todo& task : tasks) {
        // Tasks without a group and completed ones count nowhere.
        if (task.category() && !task.completed())
            ++open[*task.category()];
    }
    QList<Category> found;
    for (QJsonObject json : groups) {
        // Written into the loop's own copy, replacing any count already there. A group with no
        // open task gets 0, the hash's default.
        json.insert(QStringLiteral("todo_count"), open.value(json.value(QStringLiteral("id")).toInteger()));
        try {
            found.append(Category::fromJson(json));
        } catch (const ParseException& error) {
            qCDebug(lcSync).noquote() << QStringLiteral("Skipped a stored group that could not be read: %1")
                                             .arg(QString::fromUtf8(error.what()));
        }
    }
    return found;
}

// Each test returns only when the two differ, so a later one decides only between equals.
void sortInReadingOrder(QList<Todo>& todos) {
    std::stable_sort(todos.begin(), todos.end(), [](const Todo& a, const Todo& b) {
        if (a.completed() != b.completed())
            return b.completed();
        if (a.hasDueDate() != b.hasDueDate())
            return a.hasDueDate();
        if (a.hasDueDate() && a.dueDate() != b.dueDate())
            return a.dueDate() < b.dueDate();
        if (a.dueTime().has_value() != b.dueTime().has_value())
            return a.dueTime().has_value();
        // Both have a time or neither does by now, so checking `a` is enough before reading both.
        if (a.dueTime() && *a.dueTime() != *b.dueTime())
            return *a.dueTime() < *b.dueTime();
        if (a.priority() != b.priority())
            return a.priority() > b.priority();
        return orderId(a.id()) < orderId(b.id());
    });
}

void sortGroups(QList<Category>& groups) {
    std::stable_sort(groups.begin(), groups.end(), [](const Category& a, const Category& b) {
        // "Work" and "work" compare as 0 and fall through to the id order.
        const int byName = a.name().compare(b.name(), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : orderId(a.id()) < orderId(b.id());
    });
}

} // namespace copy_reading
