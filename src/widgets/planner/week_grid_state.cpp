// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "week_grid_state.h"

#include "models/planning/schedule_deadlines.h"
#include "models/records/local_time.h"
#include "models/text/date_format.h"
#include "week_view_texts.h"

#include <QColor>
#include <QVariantMap>
#include <algorithm>
#include <cmath>

#include <limits>

namespace {

// Turns a WeekPlan into rows for the block and chip models, and keeps their pixel geometry in step
// with zoom, column width and drag. rebuild runs for each new plan: it groups timed items into
// overlap clusters, lets addCluster make the rows, and stores the shown blocks in m_items under
// their row keys. relayout needs no new plan: it finds each block's item by key and recomputes its
// geometry, which is enough for zooming, resizing and dragging. The zoom methods and place return
// a scroll offset instead of storing it, so the caller holds the scroll position.
const QColor red(0xF4, 0x3F, 0x5E);
const QColor slate(0x94, 0xA3, 0xB8);
const double minimumBlockHeight = 14;
// Above any real drag: a full day at the tallest hour is 24 * 600 = 14400 pixels.
const double longestDraggedBlock = 100000;

QColor colorOf(quint32 argb) {
    // fromRgba keeps the alpha byte, which the plain QColor constructor for a QRgb ignores.
    return QColor::fromRgba(argb);
}

QColor itemColor(const PlacedTask& item) {
    if (item.todo())
        return colorOf(item.todo()->categoryColorValue());
    if (item.event())
        return colorOf(item.event()->colour());
    return slate;
}

QString itemTitle(const PlacedTask& item) {
    if (item.todo())
        return item.todo()->title();
    return item.event() ? item.event()->summary() : QString();
}

// Stable across plans, and unique within one: an event may appear twice with the same times.
QString itemKey(const PlacedTask& item, QHash<QString, int>& seen) {
    QString key;
    if (item.todo()) {
        key = QStringLiteral("t%1").arg(item.todo()->id());
        // Projected occurrences that carry the same id are told apart by their due date.
        if (item.todo()->isProjected())
            key += QStringLiteral("~") + item.todo()->dueDate().toString(Qt::ISODate);
    } else {
        key = QStringLiteral("e%1|%2|%3")
                  .arg(item.event()->summary())
                  .arg(item.window().startMs())
                  .arg(item.window().endMs());
    }
    // The first use of a key stays bare, later ones get #1, #2 and so on. One `seen` must serve
    // the whole plan, or an item placed in two day columns would have the same key twice.
    const int n = seen[key]++;
    return n == 0 ? key : key + QStringLiteral("#%1").arg(n);
}

QString timeOf(const QDateTime& moment) {
    return moment.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

WeekGridState::WeekGridState(QObject* parent)
    : QObject(parent)
    , m_blocks(new PlanItemModel(this))
    , m_chips(new PlanItemModel(this)) {}

void WeekGridState::show(const WeekPlan& plan, const QDateTime& now) {
    m_plan = plan;
    m_now = now;
    // Needs both members set, as the running and late flags compare the plan with m_now.
    // planChanged comes last, so its listeners find the rows up to date.
    rebuild();
    emit planChanged();
}

void WeekGridState::show(const QVariant& plan, const QDateTime& now) {
    // A variant that holds no WeekPlan yields a default-constructed one.
    show(plan.value<WeekPlan>(), now);
}

void WeekGridState::setColumnWidth(double width) {
    // At least 1, because moveDrag divides by the column width.
    width = std::max(width, 1.0);
    if (qFuzzyCompare(width, m_columnWidth))
        return;
    m_columnWidth = width;
    relayout();
    emit columnWidthChanged();
}

void WeekGridState::setViewportHeight(double height) {
    if (qFuzzyCompare(height, m_viewportHeight))
        return;
    // Only the scroll limit depends on this, so the blocks need no new layout.
    m_viewportHeight = height;
    emit viewportHeightChanged();
}

double WeekGridState::nowMinute() const {
    if (!m_now.isValid())
        return 0;
    const QTime time = m_now.toLocalTime().time();
    // Seconds are dropped: 14:37:50 gives 877.
    return time.hour() * 60 + time.minute();
}

void WeekGridState::rebuild() {
    const QDate today = m_now.toLocalTime().date();
    QVariantList heads;
    int todayIndex = -1;
    const QList<DayPlan>& days = m_plan.days();
    for (qsizetype i = 0; i < days.size(); ++i) {
        const QDate date = days[i].date().toLocalTime().date();
        if (date == today)
            todayIndex = int(i);
        heads.append(QVariantMap{
            {QStringLiteral("caption"), formatDate(date, u"EEE").toUpper()},
            {QStringLiteral("number"), formatDate(date, u"d")},
            {QStringLiteral("today"), date == today},
            {QStringLiteral("shortLabel"), formatDate(date, u"EEE d")},
            {QStringLiteral("longLabel"), formatDate(date, u"EEEE d MMMM")},
        });
    }
    // dayCount shares this signal; a different number of days also makes the heads differ, so the
    // comparison covers it.
    if (heads != m_dayHeads || todayIndex != m_todayIndex) {
        m_dayHeads = heads;
        m_todayIndex = todayIndex;
        emit dayHeadsChanged();
    }

    // A task whose block is being dragged may have moved meanwhile; the drag goes on with the
    // block as it was picked up, unless the task has gone from the plan.
    QHash<QString, int> seen;
    QHash<QString, Item> items;
    QHash<QString, QList<Item>> hidden;
    QList<PlanItemRow> blockRows;
    QList<PlanItemRow> chipRows;
    const qint64 nowMs = m_now.toMSecsSinceEpoch();
    for (qsizetype d = 0; d < days.size(); ++d) {
        const DayPlan& day = days[d];
        const QDate date = day.date().toLocalTime().date();
        const qint64 dayStartMs = localMidnight(date).toMSecsSinceEpoch();
        // On a day of 24 hours, minutes of the day are plain arithmetic on instants; a day on which
        // the clocks change asks the zone rules.
        const bool plainDay = localMidnight(date.addDays(1)).toMSecsSinceEpoch() - dayStartMs == 86400000;
        // Items come sorted by start; a cluster ends where the next item starts after all of it.
        QList<std::pair<QString, Item>> cluster;
        qint64 clusterEndMs = 0;
        for (const PlacedTask& placed : day.timed()) {
            const QString key = itemKey(placed, seen);
            const TaskWindow& window = placed.window();
            if (!cluster.isEmpty() && window.startMs() >= clusterEndMs) {
                addCluster(cluster, int(d), nowMs, blockRows, items, hidden);
                cluster.clear();
            }
            // Keeps the latest end, not the last one: after 09:00-12:00 and 09:30-10:00 the
            // cluster still runs to 12:00, so an item at 11:00 joins it. An item that starts
            // exactly at the end opens a new cluster.
            clusterEndMs = cluster.isEmpty() ? window.endMs() : std::max(clusterEndMs, window.endMs());
            Item item{int(d), placed, {}, {}};
            const bool startsToday = window.startMs() >= dayStartMs;
            if (plainDay) {
                const qint64 endMinute = (window.endMs() - dayStartMs) / 60000;
                // An item from the day before starts at minute 0, and one that runs past midnight,
                // say to minute 1500, stops at 1440.
                item.minutes = {startsToday ? int((window.startMs() - dayStartMs) / 60000) : 0,
                                int(std::min<qint64>(endMinute, dayMinutes))};
            } else {
                item.minutes = blockMinutes(day, placed);
            }
            const bool approximate = window.allDay() || window.assumedLength();
            // A start before this day was cut to minute 0, so its text comes from the window
            // instead.
            const QString startText =
                plainDay && startsToday ? clock(item.minutes.first) : timeOf(window.start());
            // An end cut to 1440 no longer tells the real time, so the window's own end is
            // written. This also applies to an item that ends exactly at midnight.
            const QString endText =
                plainDay && item.minutes.last < dayMinutes ? clock(item.minutes.last) : timeOf(window.end());
            item.timeText =
                startText + (approximate ? QStringLiteral(" ~") : QStringLiteral(" - ")) + endText;
            cluster.append({key, std::move(item)});
        }
        // The loop closes a cluster only when a later item begins a new one, so the last is still
        // open here. On a day without timed items it is empty and addCluster returns at once.
        addCluster(cluster, int(d), nowMs, blockRows, items, hidden);
        int slot = 0;
        for (const PlacedTask& placed : day.allDay()) {
            PlanItemRow row;
            // The day comes on top of the count in `seen`: a task 7 that is all-day on the first
            // two days gets t7@0 and t7#1@1.
            row.key = itemKey(placed, seen) + QStringLiteral("@%1").arg(d);
            row.day = int(d);
            row.slot = slot++;
            row.title = itemTitle(placed);
            row.running = placed.window().contains(m_now);
            row.isEvent = !placed.todo();
            if (placed.todo()) {
                const Todo& todo = *placed.todo();
                row.late = !todo.isProjected() && isLate(todo, m_now);
                row.completed = todo.completed();
                row.projected = todo.isProjected();
                row.canEdit = todo.canEdit() && !row.projected;
                row.todoId = todo.id();
                row.todo = QVariant::fromValue(todo.openOccurrence());
            }
            // A late chip turns red, while a late block keeps its own colour and only has the flag
            // set.
            row.color = row.late ? red : itemColor(placed);
            row.approximate = true;
            chipRows.append(row);
        }
    }
    m_items = items;
    m_hidden = hidden;
    // m_items holds only items with a block of their own, so the drag also ends when its task has
    // moved behind a "+N more" block. There would be no row left to follow the pointer.
    if (m_drag && !m_items.contains(m_drag->key)) {
        m_drag.reset();
        emit dragChanged();
    }
    m_blocks->update(blockRows);
    m_chips->update(chipRows);

    // The :: is needed, as the member allDayHeight hides the free function.
    const double stripHeight = ::allDayHeight(m_plan);
    if (stripHeight != m_allDayHeight) {
        m_allDayHeight = stripHeight;
        emit allDayHeightChanged();
    }
    QVariantList undated;
    for (const Todo& todo : m_plan.undated())
        undated.append(undatedCard(todo));
    if (undated != m_undated) {
        m_undated = undated;
        emit undatedChanged();
    }
}

void WeekGridState::addCluster(const QList<std::pair<QString, Item>>& cluster, int day, qint64 nowMs,
                               QList<PlanItemRow>& rows, QHash<QString, Item>& items,
                               QHash<QString, QList<Item>>& hidden) const {
    if (cluster.isEmpty())
        return;
    // The first item speaks for the whole cluster, so its items must agree on their lane count.
    // With 6 lanes, lanes 0 to 2 keep their blocks and lanes 3 to 5 go behind the "more" block;
    // exactly 4 lanes are all shown.
    const bool crowded = cluster.first().second.placed.lanes() > lanesShown;
    QList<Item> behind;
    // Starts inverted, so the first hidden item sets both ends.
    MinuteRange hiddenSpan{std::numeric_limits<int>::max(), 0};
    for (const auto& [key, item] : cluster) {
        if (crowded && item.placed.lane() >= lanesShown - 1) {
            behind.append(item);
            hiddenSpan = {std::min(hiddenSpan.first, item.minutes.first),
                          std::max(hiddenSpan.last, item.minutes.last)};
            continue;
        }
        PlanItemRow row = blockRow(key, item, nowMs);
        if (crowded)
            row.lanes = lanesShown;
        rows.append(row);
        items.insert(key, item);
    }
    if (behind.isEmpty())
        return;
    // Built from the day and the earliest hidden start, so the key stays the same across plans
    // when only the number of hidden items changes.
    const QString key = QStringLiteral("more@%1@%2").arg(day).arg(hiddenSpan.first);
    // Spans everything hidden: items at 540-570 and 600-660 give one block from 540 to 660.
    const Item more{day, cluster.first().second.placed, hiddenSpan, QString()};
    PlanItemRow row;
    row.key = key;
    row.day = day;
    row.lane = lanesShown - 1;
    row.lanes = lanesShown;
    row.more = true;
    row.title = QStringLiteral("+%1 more").arg(behind.size());
    row.color = QColor(QStringLiteral("#94a3b8"));
    placeBlock(row, more);
    rows.append(row);
    // Stored like a normal item, so relayout finds it and the block follows the zoom.
    items.insert(key, more);
    hidden.insert(key, behind);
}

QVariantList WeekGridState::hiddenBehind(const QString& moreKey) const {
    // Sorts a copy and leaves m_hidden as it is. An unknown key gives an empty list.
    QList<Item> behind = m_hidden.value(moreKey);
    // The stable sort keeps items of the same lane in plan order.
    std::stable_sort(behind.begin(), behind.end(),
                     [](const Item& a, const Item& b) { return a.placed.lane() < b.placed.lane(); });
    QVariantList entries;
    for (const Item& item : std::as_const(behind)) {
        const std::optional<Todo>& todo = item.placed.todo();
        entries.append(QVariantMap{
            {QStringLiteral("title"), itemTitle(item.placed)},
            {QStringLiteral("timeText"), item.timeText},
            {QStringLiteral("isEvent"), !todo},
            {QStringLiteral("todo"), todo ? QVariant::fromValue(todo->openOccurrence()) : QVariant()}});
    }
    return entries;
}

PlanItemRow WeekGridState::blockRow(const QString& key, const Item& item, qint64 nowMs) const {
    const PlacedTask& placed = item.placed;
    const TaskWindow& window = placed.window();
    PlanItemRow row;
    row.key = key;
    row.day = item.day;
    row.lane = placed.lane();
    // At least 1, as placeBlock divides the column width by it.
    row.lanes = std::max(placed.lanes(), 1);
    row.title = itemTitle(placed);
    row.color = itemColor(placed);
    // The end is exclusive: a task until 10:00 stops running at 10:00, the moment from which it
    // can be late.
    row.running = window.startMs() <= nowMs && nowMs < window.endMs();
    row.approximate = window.allDay() || window.assumedLength();
    row.isEvent = !placed.todo();
    if (placed.todo()) {
        const Todo& todo = *placed.todo();
        // A timed task is late from its deadline on, which is where its window ends.
        row.late = !todo.completed() && !todo.isProjected() && nowMs >= window.endMs();
        row.completed = todo.completed();
        row.projected = todo.isProjected();
        row.canEdit = todo.canEdit() && !row.projected;
        row.todoId = todo.id();
        row.todo = QVariant::fromValue(todo.openOccurrence());
    }
    row.timeText = item.timeText;
    // Runs last: it needs the key and lanes set above, and for a dragged block it replaces
    // timeText with the drag's times.
    placeBlock(row, item);
    return row;
}

// Position, size and the two flags that depend on them; the dragged block follows the drag.
void WeekGridState::placeBlock(PlanItemRow& row, const Item& item) const {
    const bool dragged = m_drag && m_drag->key == row.key;
    row.dragged = dragged;
    if (dragged) {
        row.day = m_drag->day;
        row.top = m_drag->start / 60 * m_hourHeight;
        // Short blocks stay tall enough to grab: 5 minutes at 56 pixels per hour would be 4.7
        // pixels and become 14.
        row.height = std::clamp((m_drag->end - m_drag->start) / 60 * m_hourHeight, minimumBlockHeight,
                                longestDraggedBlock);
        row.timeText = clock(m_drag->start) + QStringLiteral(" - ") + clock(m_drag->end);
    } else {
        const BlockGeometry geometry = blockGeometry(item.minutes, m_hourHeight);
        row.day = item.day;
        row.top = geometry.top;
        row.height = geometry.height;
    }
    // The width test is per lane: a 200 pixel column shows the time with 2 lanes (100 each) but
    // not with 3 (66.7).
    row.showTime = row.height >= 34 && m_columnWidth / row.lanes >= 74;
    row.titleLines = row.height >= 34 ? 3 : 1;
}

void WeekGridState::relayout() {
    m_blocks->relayout([this](PlanItemRow& row) {
        const auto item = m_items.constFind(row.key);
        if (item == m_items.cend())
            return;
        // Must come before placeBlock, which overwrites row.dragged with the current state.
        if (row.dragged && !(m_drag && m_drag->key == row.key))
            row.timeText = item->timeText; // dropped or put back: its own times return
        placeBlock(row, *item);
    });
}

void WeekGridState::setHourHeight(double height) {
    m_hourHeight = height;
    relayout();
    emit hourHeightChanged();
    // The hover's top and height are computed from the hour height, so they have changed too.
    if (m_hover)
        emit hoverChanged();
}

double WeekGridState::maxOffset() const {
    // Zero when the whole day fits: at 56 pixels per hour and a viewport of 800 it is 544, at 14
    // it is 0.
    return std::max(0.0, 24 * m_hourHeight - m_viewportHeight);
}

double WeekGridState::zoomTo(double targetHeight, double anchorY, double contentY) {
    const double target = std::clamp(targetHeight, shortestHour, tallestHour);
    // Also the way out when the zoom is already at its limit and the clamp gives back the current
    // height.
    if (std::abs(target - m_hourHeight) < 0.01)
        return contentY;
    // The hour under the anchor, which must be read before setHourHeight changes the scale. Offset
    // 448 with anchor 112 at 56 pixels is hour 10; at 112 pixels per hour the new offset is 1120 -
    // 112 = 1008.
    const double fraction = (contentY + anchorY) / m_hourHeight;
    setHourHeight(target);
    return std::clamp(fraction * m_hourHeight - anchorY, 0.0, maxOffset());
}

double WeekGridState::zoom(double factor, double anchorY, double contentY) {
    return zoomTo(m_hourHeight * factor, anchorY, contentY);
}

double WeekGridState::wheel(double angleDeltaY, double x, double anchorY, bool control, double rulerWidth,
                            double contentY) {
    if (!(x < rulerWidth || control))
        return -1;
    // A turn toward the user (a negative angle) scrolls down, and scrolling down means shorter
    // hours, so more of the day comes into view; a turn away makes the hours taller.
    const bool towardUser = angleDeltaY <= 0;
    // Only the direction counts, not the size of the turn. The factors are reciprocal, so one turn
    // each way returns to the same height unless a limit was hit.
    return zoom(towardUser ? 1 / 1.15 : 1.15, anchorY, contentY);
}

double WeekGridState::place(double viewportHeight) {
    // A call without a height does not use up the one placement, so a later call can still make
    // it.
    if (m_placed || viewportHeight <= 0)
        return -1;
    m_placed = true;
    m_viewportHeight = viewportHeight;
    const MinuteRange window = openingWindow(m_plan);
    // A single day is zoomed so its opening window fills the viewport: 480 to 1080 is 10 hours, so
    // 800 pixels give 80 per hour and an offset of 640. With several days the hour height stays as
    // it is.
    if (m_plan.days().size() == 1 && window.last > window.first)
        setHourHeight(
            std::clamp(viewportHeight / ((window.last - window.first) / 60.0), shortestHour, tallestHour));
    emit placedChanged();
    emit viewportHeightChanged();
    return std::clamp(window.first / 60.0 * m_hourHeight, 0.0, maxOffset());
}
