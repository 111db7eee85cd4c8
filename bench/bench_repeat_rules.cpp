// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What one tick of a repeating task costs the server: finding the next date of its rule. Rules
// that match rarely, in series that began long ago, are the ones an account could use to make
// every tick expensive; each is measured from its open occurrence, as a tick finds it.
//   /0  daily, kept to Mondays that fall on 29 February (once in 28 years), from 1900
//   /1  the same rule yearly (libical steps by the year)
//   /2  every Friday the 13th, from 1900
//   /3  every weekday, from 1900 (the common case)
// The later dates the planner shows for a task (13 weeks ahead) are measured as BM_LaterOccurrences.
#include "tasks/task_recurrence.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct RareRule {
    const char* rule;
    const char* open; // the open occurrence a tick starts from
};

constexpr RareRule kRules[] = {
    {"FREQ=DAILY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", "2044-02-29"},
    {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYDAY=MO", "2044-02-29"},
    {"FREQ=MONTHLY;BYMONTHDAY=13;BYDAY=FR", "2027-08-13"},
    {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "2027-01-04"},
};

void BM_TickNextDate(benchmark::State& state) {
    const auto& rare = kRules[state.range(0)];
    const RepeatSeries series{rare.rule, "1900-01-01", std::nullopt};
    const SeriesPoint open{rare.open, 100};
    for (auto _ : state) {
        auto next = nextOccurrence(series, open, rare.open);
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_TickNextDate)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_LaterOccurrences(benchmark::State& state) {
    const auto& rare = kRules[state.range(0)];
    const RepeatSeries series{rare.rule, "1900-01-01", std::nullopt};
    const SeriesPoint open{rare.open, 100};
    const std::string through = std::string(rare.open).substr(0, 4) + "-12-31";
    for (auto _ : state) {
        auto dates = occurrencesBetween(series, open, through, 100);
        benchmark::DoNotOptimize(dates);
    }
}
BENCHMARK(BM_LaterOccurrences)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
