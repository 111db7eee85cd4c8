// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "week_grid_state.h"

#include "models/records/local_time.h"

#include <algorithm>
#include <cmath>

// Moving a block through the week, stretching it by either edge, and carrying a task from the
// all-day row or the list onto the hours.

namespace {

// Turns pointer offsets in pixels into snapped minutes and a day column, and ends a finished
// gesture by emitting rescheduleRequested. A block drag lives in m_drag: startDrag fills it,
// moveDrag and the resize methods rewrite it and lay the blocks out again, and endDrag or
// cancelDrag clears it. A carried task has only the hover range in m_hover, and dropOn works out
// its target afresh from the drop position.
const int shortestDraggedMinutes = 5;
const int defaultCarriedMinutes = 30;

} // namespace

double WeekGridState::snap(double minutes) const {
    const double step = m_hourHeight >= 60 ? 5 : 15;
    // Goes to the nearest step: 52 minutes become 45 at 56 pixels per hour, but 50 at 60.
    return std::round(minutes / step) * step;
}

QString WeekGridState::clock(double minutes) {
    const int whole = std::clamp(int(std::lround(minutes)), 0, dayMinutes);
    return QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QChar(u'0')).arg(whole % 60, 2, 10, QChar(u'0'));
}

bool WeekGridState::startDrag(int row) {
    if (row < 0 || row >= m_blocks->count())
        return false;
    const QString key = m_blocks->at(row).key;
    const auto item = m_items.constFind(key);
    if (item == m_items.cend() || !item->placed.todo() || !item->placed.todo()->canEdit())
        return false;
    Drag drag;
    drag.key = key;
    // A copy, so the task sent on by endDrag is the one picked up, even if a new plan arrives
    // during the drag.
    drag.todo = *item->placed.todo();
    drag.originDay = drag.day = item->day;
    drag.originStart = drag.start = item->minutes.first;
    drag.originEnd = drag.end = item->minutes.last;
    m_drag = drag;
    relayout();
    emit dragChanged();
    return true;
}

void WeekGridState::moveDrag(double dx, double dy) {
    if (!m_drag)
        return;
    // dy is the total offset since the pick-up, as it is added to the origin. The offset is
    // snapped, not the resulting time: at 56 pixels per hour, 40 pixels are 42.9 minutes, snapped
    // to 45, so a block from 09:07 moves to 09:52.
    const double delta = snap(dy / m_hourHeight * 60);
    const double length = m_drag->end - m_drag->start;
    m_drag->start = std::clamp(m_drag->originStart + delta, 0.0, dayMinutes - length);
    m_drag->end = m_drag->start + length;
    const int lastDay = std::max(dayCount() - 1, 0);
    // The block changes column once the pointer has gone half a column width.
    m_drag->day = std::clamp(m_drag->originDay + int(std::round(dx / m_columnWidth)), 0, lastDay);
    relayout();
}

void WeekGridState::resizeTop(double dy) {
    if (!m_drag)
        return;
    m_drag->start = std::clamp(m_drag->originStart + snap(dy / m_hourHeight * 60), 0.0,
                               m_drag->end - shortestDraggedMinutes);
    relayout();
}

void WeekGridState::resizeBottom(double dy) {
    if (!m_drag)
        return;
    m_drag->end = std::clamp(m_drag->originEnd + snap(dy / m_hourHeight * 60),
                             m_drag->start + shortestDraggedMinutes, double(dayMinutes));
    relayout();
}

QDateTime WeekGridState::dayDate(int day) const {
    const QList<DayPlan>& days = m_plan.days();
    // Needs at least one day, which both callers check first. The clamp covers a drag whose column
    // no longer exists in a shorter plan.
    return days[std::clamp(day, 0, int(days.size()) - 1)].date();
}

void WeekGridState::endDrag() {
    if (!m_drag)
        return;
    const Drag drag = *m_drag;
    // Cleared before the signals, so the block returns to its own times and listeners already see
    // the drag as over.
    m_drag.reset();
    relayout();
    emit dragChanged();
    if (m_plan.days().isEmpty())
        return;
    // localDateTime carries minute 1440 over into 00:00 of the next day.
    const QDateTime deadline =
        localDateTime(dayDate(drag.day).toLocalTime().date(), 0, int(std::lround(drag.end)));
    // The deadline is the block's end and the estimate its length: 525 to 570 asks for 09:30 and
    // 45 minutes.
    const int estimate = std::max(int(std::lround(drag.end - drag.start)), shortestDraggedMinutes);
    emit rescheduleRequested(QVariant::fromValue(drag.todo), deadline, estimate);
}

void WeekGridState::cancelDrag() {
    if (!m_drag)
        return;
    m_drag.reset();
    relayout();
    emit dragChanged();
}

bool WeekGridState::canCarry(const QVariant& todo) const {
    return todo.canConvert<Todo>() && todo.value<Todo>().canEdit();
}

void WeekGridState::carryEnter(const QVariant& todo) {
    m_carriedLength = todo.value<Todo>().estimatedMinutes().value_or(defaultCarriedMinutes);
}

double WeekGridState::minuteAt(double y, int length) const {
    // Leaves room for the whole length before midnight: with 60 minutes, a position at 1395 is
    // pulled back to 1380. A length over a day gives 0.
    return std::clamp(snap(y / m_hourHeight * 60), 0.0, double(std::max(dayMinutes - length, 0)));
}

void WeekGridState::hoverAt(int day, double y) {
    if (day < 0 || day >= dayCount()) {
        carryLeave();
        return;
    }
    setHover(Hover{minuteAt(y, m_carriedLength), day, m_carriedLength});
}

void WeekGridState::carryLeave() {
    setHover(std::nullopt);
}

void WeekGridState::setHover(std::optional<Hover> hover) {
    // Pointer moves within one snapped step give an equal hover and emit nothing.
    if (hover == m_hover)
        return;
    m_hover = hover;
    emit hoverChanged();
}

double WeekGridState::hoverTop() const {
    return m_hover ? m_hover->minute / 60 * m_hourHeight : 0;
}

double WeekGridState::hoverHeight() const {
    // length is an int, so 60.0 keeps the division from dropping the fraction.
    return m_hover ? m_hover->length / 60.0 * m_hourHeight : 0;
}

QString WeekGridState::hoverText() const {
    if (!m_hover)
        return {};
    return clock(m_hover->minute) + QStringLiteral(" - ") + clock(m_hover->minute + m_hover->length);
}

void WeekGridState::dropOn(int day, double y, const QVariant& todo) {
    // Comes before the checks, so a refused drop clears the hover too.
    setHover(std::nullopt);
    if (day < 0 || day >= dayCount() || !canCarry(todo))
        return;
    const Todo task = todo.value<Todo>();
    const int length = task.estimatedMinutes().value_or(defaultCarriedMinutes);
    const double minute = minuteAt(y, length);
    const QDateTime deadline =
        localDateTime(dayDate(day).toLocalTime().date(), 0, int(std::lround(minute)) + length);
    emit rescheduleRequested(QVariant::fromValue(task), deadline, length);
}
