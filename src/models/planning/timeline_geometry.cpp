// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "timeline_geometry.h"

#include "models/records/local_time.h"

#include <algorithm>

namespace {

// Turns the day plans of a week into grid geometry. Timed items first become minutes within their
// day, cut at its midnights; those minutes then either scale to pixels by the hour height or merge
// into the range the grid opens on. All-day items only affect the strip height.
const double shortestBlock = 14;
const int maxAllDayRows = 3;

int startMinute(const DayPlan& day, const PlacedTask& item) {
    const QDateTime dayStart = localMidnight(day.date().toLocalTime().date());
    // Compared as instants: the clock time alone would put a 23:30 start from the evening before
    // at minute 1410 instead of 0.
    return item.window().startMs() < dayStart.toMSecsSinceEpoch() ? 0 : minuteOfDay(item.window().start());
}

// An item that runs into the next day (an event that ends at midnight) ends at 24:00 of this one.
int endMinute(const DayPlan& day, const PlacedTask& item) {
    const QDateTime nextDay = localMidnight(day.date().toLocalTime().date().addDays(1));
    // Includes an end exactly at midnight, whose clock time would read as minute 0 and put the end
    // before the start.
    return item.window().endMs() >= nextDay.toMSecsSinceEpoch() ? 1440 : minuteOfDay(item.window().end());
}

} // namespace

MinuteRange blockMinutes(const DayPlan& day, const PlacedTask& item) {
    return {startMinute(day, item), endMinute(day, item)};
}

BlockGeometry blockGeometry(MinuteRange minutes, double hourHeight) {
    // At 48 pixels per hour, 540 to 550 gives 8 pixels, raised to 14; the top stays at 432.
    const double height = std::max((minutes.last - minutes.first) / 60.0 * hourHeight, shortestBlock);
    return {minutes.first / 60.0 * hourHeight, height};
}

BlockGeometry blockGeometry(const DayPlan& day, const PlacedTask& item, double hourHeight) {
    return blockGeometry(blockMinutes(day, item), hourHeight);
}

std::optional<MinuteRange> busyRange(const WeekPlan& plan) {
    std::optional<MinuteRange> range;
    for (const DayPlan& day : plan.days()) {
        for (const PlacedTask& item : day.timed()) {
            const int first = startMinute(day, item);
            const int last = endMinute(day, item);
            if (!range)
                range = MinuteRange{first, last};
            else
                range = MinuteRange{std::min(range->first, first), std::max(range->last, last)};
        }
    }
    return range;
}

MinuteRange openingWindow(const WeekPlan& plan) {
    const std::optional<MinuteRange> busy = busyRange(plan);
    if (!busy)
        return {480, 1080};
    // The margin stops at the day's edges: 5 to 1440 opens as 0 to 1440.
    return {std::clamp(busy->first - 15, 0, 1440), std::clamp(busy->last + 15, 0, 1440)};
}

double allDayHeight(const WeekPlan& plan) {
    qsizetype rows = 0;
    for (const DayPlan& day : plan.days())
        rows = std::max(rows, day.allDay().size());
    rows = std::min<qsizetype>(rows, maxAllDayRows);
    if (rows == 0)
        return 0;
    // One gap fewer than rows: three rows give 57 + 6 + 6 = 69 pixels.
    return double(rows * 19 + 6 + (rows - 1) * 3);
}
