// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/desktop/widget_service.h"

#include "models/records/local_time.h"
#include "models/text/date_format.h"
#include "platform/desktop_widget_bridge.h"
#include "platform/log_categories.h"
#include "platform/widget_channel.h"
#include "services/desktop/settings_service.h"

#include <QHash>
#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace {

// A task's due moment for ordering, in milliseconds since the epoch: its due date and time, or
// midnight of its due date.
std::optional<qint64> dueMoment(const Todo& task, LocalDayClock& clock) {
    if (!task.hasDueDate())
        return std::nullopt;
    if (const std::optional<qint64> at = task.dueAtMsecs(clock))
        return at;
    // Midnight puts a task with only a date ahead of those with a time on the same day: 00:00
    // comes before 09:30.
    return clock.msecsAt(task.dueDate(), 0, 0);
}

// -1, 0 or 1: dated before undated, earlier before later.
int compareDue(const std::optional<qint64>& a, const std::optional<qint64>& b) {
    if (a && b)
        return *a < *b ? -1 : (*b < *a ? 1 : 0);
    if (a)
        return -1;
    if (b)
        return 1;
    // Two undated tasks tie, which leaves their order to the caller's other criteria or to the
    // stable sort.
    return 0;
}

// A task with its due moment worked out once. A local date-time costs a time-zone lookup, and a
// sort that asked for it in every comparison spent most of a 10,000-task start on it; the clock
// looks each date up once.
struct DueKeyed {
    Todo task;
    std::optional<qint64> due;
};

// Higher priority first, then the earlier due moment.
bool moreUrgent(const DueKeyed& a, const DueKeyed& b) {
    if (a.task.priority() != b.task.priority())
        return a.task.priority() > b.task.priority();
    return compareDue(a.due, b.due) < 0;
}

// The earlier due moment first; among undated tasks, higher priority first.
bool dueSooner(const DueKeyed& a, const DueKeyed& b) {
    // Priority counts only when neither task has a date. Two tasks due at the same moment compare
    // as equal even if their priorities differ, and keep the order they came in.
    if (a.due || b.due)
        return compareDue(a.due, b.due) < 0;
    return a.task.priority() > b.task.priority();
}

// Builds the store key of one field: page 0, item 2 and "title" give "group_0_item_2_title".
QString itemKey(int page, int item, const char* field) {
    return QStringLiteral("group_%1_item_%2_%3").arg(page).arg(item).arg(QLatin1String(field));
}

} // namespace

WidgetService::WidgetService(WidgetBridge* bridge, SettingsService* settings)
    : m_bridge(bridge)
    , m_settings(settings) {}

WidgetService& WidgetService::instance() {
    static DesktopWidgetBridge bridge;
    static WidgetService service(&bridge, &SettingsService::instance());
    return service;
}

// Rewrites the whole feed: drops completed tasks, sorts the rest, cuts them into pages, writes
// every slot and then asks the widget to redraw. Sorting comes before paging, so each page holds
// the first tasks in the chosen order. A std::exception ends the update with a log line.
QCoro::Task<> WidgetService::update(QList<Todo> tasks) {
    // Kept before anything can throw, and with completed tasks included, so refresh() can repeat
    // the update from the newest list.
    _last = tasks;
    try {
        m_bridge->setAppGroupId(WidgetChannel::appGroupId());
        const WidgetSort sort = m_settings->widgetSort();
        QList<Todo> open;
        for (const Todo& task : tasks) {
            if (!task.completed())
                open.append(task);
        }
        _sort(open, sort);

        QList<_Page> pages = _pages(open);
        // Counts the full list, not what fits on a page, so the number can be higher than the
        // tasks the widget lists.
        int openCount = int(open.size());
        // Has to run before the other accounts' pages are inserted, as those bring their own keys.
        for (_Page& page : pages)
            page.account = m_shownKey;
        if (!m_others.isEmpty()) {
            // The shown account's "All", then every other account's, then the shown one's groups.
            pages.first().name = m_shownLabel.isEmpty() ? pages.first().name : m_shownLabel;
            // Position 0 is the shown account's "All". With other accounts B and C and groups G
            // and H, the pages end up as All, B, C, G, H.
            qsizetype at = 1;
            for (const AccountTasks& other : std::as_const(m_others)) {
                QList<Todo> theirs;
                for (const Todo& task : other.tasks) {
                    if (!task.completed())
                        theirs.append(task);
                }
                _sort(theirs, sort);
                openCount += int(theirs.size());
                pages.insert(at++, {other.label, theirs.mid(0, itemSlots), other.key});
            }
            // The insertions can push the list past the limit. Cutting from the end drops the
            // shown account's groups before any other account's page.
            pages = pages.mid(0, pageSlots);
        }
        _write(QStringLiteral("open_count"), openCount);
        _write(QStringLiteral("group_count"), int(pages.size()));
        // Every slot, so a shorter feed leaves nothing of a longer one behind.
        for (int i = 0; i < pageSlots; ++i) {
            // Past the last page this is an empty one without tasks, so each of its items takes
            // the clearing branch below.
            const _Page page = i < pages.size() ? pages[i] : _Page{};
            _write(QStringLiteral("group_%1_name").arg(i), page.name);
            _write(QStringLiteral("group_%1_account").arg(i), page.account);
            _write(QStringLiteral("group_%1_count").arg(i), int(page.tasks.size()));
            for (int j = 0; j < itemSlots; ++j) {
                if (j < page.tasks.size()) {
                    const Todo& task = page.tasks[j];
                    _write(itemKey(i, j, "title"), task.title());
                    _write(itemKey(i, j, "sub"), _subtitle(task));
                    _write(itemKey(i, j, "overdue"), _isOverdue(task) ? 1 : 0);
                    // A task the user may only view gets no id, so the widget offers no tick.
                    _write(itemKey(i, j, "id"), task.canEdit() ? task.id() : -1);
                    _write(itemKey(i, j, "priority"), task.priority());
                    // The occurrence a tick completes, so a second tap cannot move a repeating
                    // task on twice.
                    _write(itemKey(i, j, "occurrence"), task.repeats() && task.hasDueDate()
                                                            ? task.dueDate().toString(Qt::ISODate)
                                                            : QString());
                } else {
                    _write(itemKey(i, j, "title"), QString());
                    _write(itemKey(i, j, "sub"), QString());
                    _write(itemKey(i, j, "overdue"), 0);
                    _write(itemKey(i, j, "id"), -1);
                    _write(itemKey(i, j, "priority"), 0);
                    _write(itemKey(i, j, "occurrence"), QString());
                }
            }
        }
        // Comes after all the writes, so the widget is told to redraw only once the feed is
        // complete; an exception in an earlier step skips it.
        _push();
    } catch (const std::exception& error) {
        qCDebug(lcDesktop).noquote()
            << QStringLiteral("Widget update skipped: %1").arg(QString::fromUtf8(error.what()));
    }
    // Nothing is awaited in this method; the co_return is what makes it a coroutine, as its Task
    // return type needs.
    co_return;
}

// Only stores the values; the feed changes at the next update() or refresh(). While `others` is
// empty the label goes unused and the first page keeps the name "All".
void WidgetService::setAccounts(QString shownKey, QString shownLabel, QList<AccountTasks> others) {
    m_shownKey = std::move(shownKey);
    m_shownLabel = std::move(shownLabel);
    m_others = std::move(others);
}

// update() takes its list by value, so its assignment to _last does not disturb the tasks it is
// working on.
QCoro::Task<> WidgetService::refresh() {
    co_await update(_last);
}

void WidgetService::_write(const QString& key, const QVariant& value) {
    m_bridge->store().setValue(key, value);
}

void WidgetService::_push() {
    m_bridge->updateWidget(WidgetChannel::widgetName());
}

void WidgetService::_sort(QList<Todo>& list, WidgetSort sort) {
    // For None the tasks keep the order they arrived in, and no due moments are worked out.
    if (sort != WidgetSort::Urgency && sort != WidgetSort::Deadline)
        return;
    std::vector<DueKeyed> keyed;
    keyed.reserve(list.size());
    LocalDayClock clock;
    for (const Todo& task : std::as_const(list))
        keyed.push_back(DueKeyed{task, dueMoment(task, clock)});
    // The stable sort keeps tasks that compare equal in their incoming order, so the same list
    // gives the same feed each time.
    std::stable_sort(keyed.begin(), keyed.end(), sort == WidgetSort::Urgency ? moreUrgent : dueSooner);
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i] = keyed[std::size_t(i)].task;
}

QList<WidgetService::_Page> WidgetService::_pages(const QList<Todo>& open) {
    QList<_Page> pages;
    // Added even when there are no open tasks; update() relies on this when it calls
    // pages.first().
    pages.append({QStringLiteral("All"), open.mid(0, itemSlots), QString()});

    // Holds positions, not references, because appending to the list can move the pages in memory.
    QHash<int, qsizetype> pageOfGroup;
    for (const Todo& task : open) {
        const std::optional<int> group = task.category();
        if (!group)
            continue;
        const auto known = pageOfGroup.constFind(*group);
        if (known != pageOfGroup.constEnd()) {
            _Page& page = pages[*known];
            if (page.tasks.size() < itemSlots)
                page.tasks.append(task);
            continue;
        }
        // Stands after the lookup so that groups which already have a page go on filling when no
        // slot is left for new ones. Groups get pages in the order their first task appears, so
        // the sort decides which of them are left out.
        if (pages.size() >= pageSlots)
            continue;
        // The size before the append is the index the new page will get: with only "All" present
        // it is 1.
        pageOfGroup.insert(*group, pages.size());
        pages.append({task.categoryName().value_or(QStringLiteral("Group")), {task}, QString()});
    }

    // Ungrouped tasks get a page only if the groups have left a slot free, and only if there are
    // any.
    if (pages.size() < pageSlots) {
        _Page ungrouped{QStringLiteral("Ungrouped"), {}, QString()};
        for (const Todo& task : open) {
            if (!task.category() && ungrouped.tasks.size() < itemSlots)
                ungrouped.tasks.append(task);
        }
        if (!ungrouped.tasks.isEmpty())
            pages.append(ungrouped);
    }
    return pages;
}

// Compares dates, not times: a task due at 09:00 today is not overdue at 18:00. With today 10 May
// and a due date of 8 May, daysTo gives -2, which is overdue.
bool WidgetService::_isOverdue(const Todo& task, QDate today) {
    return task.hasDueDate() && today.daysTo(task.dueDate()) < 0;
}

QString WidgetService::_subtitle(const Todo& task, QDate today) {
    QStringList parts;
    if (!task.hasDueDate()) {
        if (task.categoryName())
            parts.append(*task.categoryName());
    } else {
        const qint64 days = today.daysTo(task.dueDate());
        // Tested first, as a past date would otherwise fall through to the last branch and look
        // like a coming one.
        if (_isOverdue(task, today))
            parts.append(QStringLiteral("Overdue"));
        else if (days == 0)
            parts.append(QStringLiteral("Today"));
        else if (days == 1)
            parts.append(QStringLiteral("Tomorrow"));
        else
            parts.append(formatDate(task.dueDate(), u"MMM d"));
        if (const std::optional<QString> time = task.dueTimeLabel())
            parts.append(*time);
    }
    // Only an undated task without a category name gets here with no parts, since the dated branch
    // adds a day text in every case.
    if (parts.isEmpty())
        return QStringLiteral("No due date");
    return parts.join(QStringLiteral(" · "));
}
