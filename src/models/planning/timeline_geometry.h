// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "schedule_plan.h"

#include <optional>

// Pixel geometry of the week grid, computed here so the views only place rectangles. Lengths are
// logical pixels; minutes of the day count from the local midnight that begins the day (0-1439).

struct BlockGeometry {
    double top = 0;
    double height = 0;
};

struct MinuteRange {
    int first = 0;
    int last = 0;
    friend bool operator==(const MinuteRange&, const MinuteRange&) = default;
};

// The minutes of `day` an item's block covers: from its start, or 0 when it began the evening
// before, to its end, or 1440 when it runs into the next day.
MinuteRange blockMinutes(const DayPlan& day, const PlacedTask& item);

// The block of a stretch of minutes at `hourHeight` pixels per hour.
BlockGeometry blockGeometry(MinuteRange minutes, double hourHeight);

// Where `item` (one of `day`'s timed items) sits in the day column. A block that began the evening
// before is cut at midnight; a block is never drawn shorter than 14 pixels, so it stays visible.
BlockGeometry blockGeometry(const DayPlan& day, const PlacedTask& item, double hourHeight);

// Earliest start and latest end, as minutes of the day, over all timed items of the plan; none when
// there is no timed item. All-day tasks take no part.
std::optional<MinuteRange> busyRange(const WeekPlan& plan);

// The stretch of the day the grid brings into view when it opens: the busy range with a quarter
// hour either side, or 08:00 to 18:00 for a plan without timed items.
MinuteRange openingWindow(const WeekPlan& plan);

// Height of the all-day strip: rows of 19 pixels for the fullest day (at most 3 rows), with 6 pixels
// of padding and 3 between rows; 0 when no day has an all-day task.
double allDayHeight(const WeekPlan& plan);
