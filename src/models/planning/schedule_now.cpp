// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "schedule_now.h"

#include "schedule_week.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

const qint64 horizonSeconds = 18 * 3600;
const int mostSlices = 24;

struct Candidate {
    Todo todo;
    TaskWindow window;
    qint64 start = 0; // ms since the epoch, compared far more often than the windows are read
    qint64 end = 0;
};

} // namespace

QList<NowSlice> nowSlices(const QList<Todo>& todos, const QDateTime& now) {
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const qint64 horizonMs = now.addSecs(horizonSeconds).toMSecsSinceEpoch();

    std::vector<Candidate> candidates;
    LocalDayClock clock;
    for (const Todo& todo : todos) {
        if (todo.completed())
            continue;
        const std::optional<TaskWindow> window = windowFor(todo, clock);
        if (!window)
            continue;
        const qint64 start = window->startMs();
        const qint64 end = window->endMs();
        if (nowMs < end && start <= horizonMs)
            candidates.push_back({todo, *window, start, end});
    }
    if (candidates.empty())
        return {};

    std::vector<qint64> boundaries{nowMs};
    for (const Candidate& candidate : candidates) {
        for (const qint64 t : {candidate.start, candidate.end}) {
            if (nowMs < t && t < horizonMs)
                boundaries.push_back(t);
        }
    }
    std::sort(boundaries.begin(), boundaries.end());
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    // A sweep over the boundaries: candidates enter the open set at their start and leave it at
    // their end. The set is ordered by deadline, then input order, so its first member is the task
    // to work on.
    std::vector<size_t> byStart(candidates.size());
    std::vector<size_t> byEnd(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i)
        byStart[i] = byEnd[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](size_t a, size_t b) { return candidates[a].start < candidates[b].start; });
    std::stable_sort(byEnd.begin(), byEnd.end(),
                     [&](size_t a, size_t b) { return candidates[a].end < candidates[b].end; });
    std::set<std::pair<qint64, size_t>> open;
    size_t nextStart = 0;
    size_t nextEnd = 0;

    QList<NowSlice> slices;
    for (size_t b = 0; b < boundaries.size() && slices.size() < mostSlices; ++b) {
        const qint64 t = boundaries[b];
        for (; nextStart < byStart.size() && candidates[byStart[nextStart]].start <= t; ++nextStart) {
            const size_t i = byStart[nextStart];
            if (candidates[i].end > t) // a window that has already closed never opens
                open.emplace(candidates[i].end, i);
        }
        for (; nextEnd < byEnd.size() && candidates[byEnd[nextEnd]].end <= t; ++nextEnd)
            open.erase({candidates[byEnd[nextEnd]].end, byEnd[nextEnd]});
        if (open.empty())
            continue;

        const Candidate& chosen = candidates[open.begin()->second];
        const bool cutAtNext = b + 1 < boundaries.size() && boundaries[b + 1] < chosen.end;
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(t).toLocalTime();
        const QDateTime end =
            cutAtNext ? QDateTime::fromMSecsSinceEpoch(boundaries[b + 1]).toLocalTime() : chosen.window.end();
        slices.append(NowSlice(start, end, chosen.todo, chosen.window, int(open.size()) - 1));
    }
    return slices;
}
