// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule_week.h"

#include "models/records/local_time.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <vector>

namespace {

const int defaultTaskMinutes = 30;
const int allDayDeadlineHour = 17;
const qint64 longestEventMinutes = qint64(1) << 30;

TaskWindow eventWindow(const CalendarEvent& event, qint64 endMs, LocalDayClock& clock) {
    const qint64 startMs = clock.msecsOf(event.startsAt());
    const qint64 minutes = std::clamp<qint64>((endMs - startMs) / 60000, 1, longestEventMinutes);
    return TaskWindow(startMs, endMs, int(minutes), false, false);
}

bool containsInstant(const TaskWindow& window, qint64 ms) {
    return window.startMs() <= ms && ms < window.endMs();
}

// The running item is the one that ends soonest; on a tie the earlier candidate (tasks before
// events, each in input order) wins.
struct RunningPick {
    std::optional<PlacedTask> item;
    int dayIndex = -1; // where the item was placed in a timed list, to read its lanes later
    int count = 0;

    void offer(const PlacedTask& candidate, int placedDay) {
        ++count;
        if (!item || candidate.window().endMs() < item->window().endMs()) {
            item = candidate;
            dayIndex = placedDay;
        }
    }
};

bool sameItem(const PlacedTask& a, const PlacedTask& b) {
    if (a.window().startMs() != b.window().startMs() || a.window().endMs() != b.window().endMs())
        return false;
    if (a.todo() && b.todo())
        return a.todo()->id() == b.todo()->id();
    if (a.event() && b.event())
        return a.event()->summary() == b.event()->summary();
    return false;
}

void sortAllDay(QList<PlacedTask>& allDay) {
    std::stable_sort(allDay.begin(), allDay.end(), [](const PlacedTask& a, const PlacedTask& b) {
        const bool aDone = a.todo() && a.todo()->completed();
        const bool bDone = b.todo() && b.todo()->completed();
        if (aDone != bDone)
            return !aDone;
        return a.window().endMs() < b.window().endMs();
    });
}

bool sortedByStart(const QList<PlacedTask>& items) {
    return std::is_sorted(items.begin(), items.end(), [](const PlacedTask& a, const PlacedTask& b) {
        return a.window().startMs() < b.window().startMs();
    });
}

// First fit by scanning every lane: the plain rule, used only when the items are not in start order.
int spreadByScanning(QList<PlacedTask>& cluster) {
    std::vector<qint64> laneEnds;
    for (PlacedTask& item : cluster) {
        const auto free = std::find_if(laneEnds.begin(), laneEnds.end(),
                                       [&](qint64 end) { return end <= item.window().startMs(); });
        if (free == laneEnds.end()) {
            item.setLane(int(laneEnds.size()));
            laneEnds.push_back(item.window().endMs());
        } else {
            item.setLane(int(free - laneEnds.begin()));
            *free = item.window().endMs();
        }
    }
    return int(laneEnds.size());
}

// The same first fit in n log n: with starts in order, a lane that is free at one item's start
// stays free for every later item until it is reused, so free lanes can be kept in a min-heap
// of indexes and busy lanes in a min-heap of ends.
int spreadInStartOrder(QList<PlacedTask>& cluster) {
    using BusyLane = std::pair<qint64, int>; // end in ms since epoch, lane index
    std::priority_queue<BusyLane, std::vector<BusyLane>, std::greater<>> busy;
    std::priority_queue<int, std::vector<int>, std::greater<>> free;
    int opened = 0;
    for (PlacedTask& item : cluster) {
        const qint64 start = item.window().startMs();
        while (!busy.empty() && busy.top().first <= start) {
            free.push(busy.top().second);
            busy.pop();
        }
        int lane;
        if (free.empty()) {
            lane = opened++;
        } else {
            lane = free.top();
            free.pop();
        }
        item.setLane(lane);
        busy.emplace(item.window().endMs(), lane);
    }
    return opened;
}

} // namespace

std::optional<TaskWindow> windowFor(const Todo& todo, LocalDayClock& clock) {
    if (!todo.hasDueDate())
        return std::nullopt;
    const std::optional<DueTimeParts> parts = todo.dueTimeParts();
    const qint64 endMs = parts ? clock.msecsAt(todo.dueDate(), parts->hour, parts->minute)
                               : clock.msecsAt(todo.dueDate(), allDayDeadlineHour, 0);
    const int minutes = todo.estimatedMinutes().value_or(defaultTaskMinutes);
    const qint64 startMs = endMs - qint64(minutes) * 60000;
    return TaskWindow(startMs, endMs, minutes, !parts, !todo.estimatedMinutes());
}

std::optional<TaskWindow> windowFor(const Todo& todo) {
    LocalDayClock clock;
    return windowFor(todo, clock);
}

namespace internal {

void _spread(QList<PlacedTask>& cluster) {
    const int lanes = sortedByStart(cluster) ? spreadInStartOrder(cluster) : spreadByScanning(cluster);
    for (PlacedTask& item : cluster)
        item.setLanes(lanes);
}

} // namespace internal

void packDay(QList<PlacedTask>& timed) {
    std::stable_sort(timed.begin(), timed.end(), [](const PlacedTask& a, const PlacedTask& b) {
        if (a.window().startMs() != b.window().startMs())
            return a.window().startMs() < b.window().startMs();
        return a.window().endMs() < b.window().endMs();
    });

    // Clusters are runs of the sorted list; each is spread in a list of its own and copied back.
    qsizetype clusterBegin = 0;
    qint64 clusterEnd = 0;
    auto spreadRun = [&timed](qsizetype begin, qsizetype end) {
        if (end - begin == 1) {
            timed[begin].setLane(0);
            timed[begin].setLanes(1);
            return;
        }
        QList<PlacedTask> cluster = timed.mid(begin, end - begin);
        internal::_spread(cluster);
        std::move(cluster.begin(), cluster.end(), timed.begin() + begin);
    };
    for (qsizetype i = 0; i < timed.size(); ++i) {
        const TaskWindow& window = timed[i].window();
        if (i > clusterBegin && window.startMs() >= clusterEnd) {
            spreadRun(clusterBegin, i);
            clusterBegin = i;
            clusterEnd = window.endMs();
        }
        if (i == clusterBegin || window.endMs() > clusterEnd)
            clusterEnd = window.endMs();
    }
    if (clusterBegin < timed.size())
        spreadRun(clusterBegin, timed.size());
}

WeekPlan buildWeek(const QList<Todo>& todos, const QDateTime& firstDay, const QList<CalendarEvent>& events,
                   const QDateTime& now, int days, bool showWeekend) {
    const int dayCount = std::max(days, 1);
    const QDate firstDate = firstDay.toLocalTime().date();

    QList<QDateTime> dates;
    std::vector<bool> shown;
    std::vector<QList<PlacedTask>> timed(dayCount);
    std::vector<QList<PlacedTask>> allDay(dayCount);
    for (int i = 0; i < dayCount; ++i) {
        const QDateTime date = addCalendarDays(firstDay, i);
        dates.append(date);
        shown.push_back(showWeekend || dayCount < 2 || date.date().dayOfWeek() < 6);
    }
    // The range is firstDay <= due midnight < firstDay + dayCount calendar days. A first day that is
    // not a midnight (never the case for the screens) moves both ends on by one date.
    const bool startsAtMidnight = firstDay == localMidnight(firstDate);
    const QDate rangeFirst = startsAtMidnight ? firstDate : firstDate.addDays(1);
    const QDate rangeLast = firstDate.addDays(startsAtMidnight ? dayCount - 1 : dayCount);
    // An event belongs to the local date of its end: the date whose midnights enclose that instant.
    // Finding it on instants spares a conversion to local time for each of thousands of events.
    std::vector<qint64> midnightsMs;
    for (int i = 0; i <= dayCount; ++i)
        midnightsMs.push_back(localMidnight(firstDate.addDays(i)).toMSecsSinceEpoch());
    auto dayIndexOfInstant = [&](qint64 ms) {
        if (ms < midnightsMs.front() || ms >= midnightsMs.back())
            return -1;
        return int(std::upper_bound(midnightsMs.begin(), midnightsMs.end(), ms) - midnightsMs.begin()) - 1;
    };
    // The index of the day on show with this calendar date, or -1.
    auto shownDayOf = [&](QDate date) {
        const qint64 index = firstDate.daysTo(date);
        return index >= 0 && index < dayCount && shown[size_t(index)] ? int(index) : -1;
    };

    const qint64 nowMs = now.toMSecsSinceEpoch();
    LocalDayClock clock;
    QList<Todo> undated;
    int deadlines = 0;
    RunningPick running;

    for (const Todo& todo : todos) {
        const std::optional<TaskWindow> window = windowFor(todo, clock);
        if (!window) {
            if (!todo.completed())
                undated.append(todo);
            continue;
        }
        const bool inRange = todo.dueDate() >= rangeFirst && todo.dueDate() <= rangeLast;
        if (!inRange) {
            if (containsInstant(*window, nowMs))
                running.offer(PlacedTask(todo, *window), -1);
            continue;
        }
        if (!todo.completed())
            ++deadlines;
        const int day = shownDayOf(todo.dueDate());
        if (day < 0)
            continue;
        PlacedTask placed(todo, *window);
        if (containsInstant(*window, nowMs))
            running.offer(placed, window->allDay() ? -1 : day);
        (window->allDay() ? allDay : timed)[size_t(day)].append(std::move(placed));
    }

    // What comes of repeating tasks after their open occurrence: shown, never counted or running.
    for (const Todo& todo : todos) {
        if (todo.completed() || !todo.hasDueDate())
            continue;
        for (const QDate& date : todo.laterOccurrences()) {
            const int day = shownDayOf(date);
            if (day < 0)
                continue;
            const Todo later = todo.projectedOn(date);
            const std::optional<TaskWindow> window = windowFor(later, clock);
            (window->allDay() ? allDay : timed)[size_t(day)].append(PlacedTask(later, *window));
        }
    }

    for (const CalendarEvent& event : events) {
        const qint64 endMs = clock.msecsOf(event.endsAt());
        if (event.allDay()) {
            // A whole-day entry is a chip on every day it covers, never a block of hours, and
            // nothing one works on "now".
            const qint64 startMs = clock.msecsOf(event.startsAt());
            const TaskWindow window(startMs, endMs, std::max(1, int((endMs - startMs) / 60000)), true, false);
            for (int i = 0; i < dayCount; ++i) {
                const bool covered =
                    endMs > startMs ? startMs < midnightsMs[size_t(i) + 1] && endMs > midnightsMs[size_t(i)]
                                    : dayIndexOfInstant(startMs) == i;
                if (covered && shown[size_t(i)])
                    allDay[size_t(i)].append(PlacedTask(event, window));
            }
            continue;
        }
        // An event belongs to the day on which it ends; one that ends exactly at a midnight ends
        // the day before, not the one that just begins. A moment-long event at midnight stays on
        // the day it marks.
        int day = dayIndexOfInstant(endMs);
        const auto midnight = std::lower_bound(midnightsMs.begin(), midnightsMs.end(), endMs);
        if (midnight != midnightsMs.end() && *midnight == endMs && clock.msecsOf(event.startsAt()) < endMs)
            day = int(midnight - midnightsMs.begin()) - 1;
        if (day < 0 || !shown[size_t(day)])
            continue;
        const TaskWindow window = eventWindow(event, endMs, clock);
        PlacedTask placed(event, window);
        if (containsInstant(window, nowMs))
            running.offer(placed, day);
        timed[size_t(day)].append(std::move(placed));
    }

    QList<DayPlan> plans;
    for (int i = 0; i < dayCount; ++i) {
        if (!shown[size_t(i)])
            continue;
        packDay(timed[size_t(i)]);
        sortAllDay(allDay[size_t(i)]);
        if (running.dayIndex == i) {
            // The running item was copied before packing; take its lanes from the packed day.
            for (const PlacedTask& item : timed[size_t(i)]) {
                if (sameItem(item, *running.item)) {
                    running.item = item;
                    break;
                }
            }
        }
        plans.append(DayPlan(dates[i], std::move(timed[size_t(i)]), std::move(allDay[size_t(i)])));
    }

    const int moreRunning = running.count > 0 ? running.count - 1 : 0;
    return WeekPlan(std::move(plans), std::move(undated), deadlines, std::move(running.item), moreRunning);
}
