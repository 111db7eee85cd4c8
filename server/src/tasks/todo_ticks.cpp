// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tasks/todo_ticks.h"

#include "http/http_error.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "tasks/task_recurrence.h"
#include "tasks/task_zone.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

// How many past completions a task keeps for its detail.
constexpr int kKeptCompletions = 20;

// Ninety-one days, so a task due on 2026-01-01 shows occurrences through 2026-04-02.
constexpr int kShownDaysAhead = 13 * 7;
constexpr std::size_t kMaxShownOccurrences = 100;

// The completed flag stays in this file: openRepeatState() turns a completed task into an empty
// answer and hands out only the RepeatState part.
struct OpenOccurrence : RepeatState {
    bool completed = false;
};

std::optional<OpenOccurrence> readOccurrence(Database& db, std::int64_t todoId) {
    auto row =
        db.query("SELECT due_date, due_time, recurrence, recurrence_from, time_zone, recurrence_start, "
                 "series_date, occurrences_done, completed, series_index FROM todos WHERE id = ?",
                 todoId);
    // A missing task, one without a due date and one without a rule all come back empty: there is
    // no occurrence to tick. The numbers here and below follow the column order of the SELECT.
    if (!row.step() || row.isNull(0) || row.isNull(2))
        return std::nullopt;
    OpenOccurrence open;
    open.dueDate = row.text(0);
    open.dueTime = row.optText(1);
    open.rule = row.text(2);
    open.fromCompletion = row.text(3) == "completion";
    open.timeZone = row.optText(4);
    // Without a stored start or series date, the open due date stands in for both.
    open.seriesStart = row.optText(5).value_or(open.dueDate);
    // Kept apart from the due date because a drag moves only the latter: a weekly task of Monday
    // 2026-01-05 dragged to Wednesday the 7th still continues its series from the 5th.
    open.seriesDate = row.optText(6).value_or(open.dueDate);
    open.done = row.int64(7);
    open.completed = row.boolean(8);
    // Series stored before their place was kept: each completion moved it on by one.
    open.seriesIndex = row.optInt64(9).value_or(open.done);
    return open;
}

// An occurrence already recorded keeps its first completion moment. After the insert the oldest
// rows beyond the kept number go, the higher id counting as newer when two share a millisecond.
void recordCompletion(Database& db, std::int64_t todoId, const std::string& occurrence) {
    db.run("INSERT INTO completions (todo_id, occurrence, completed_at) VALUES (?, ?, ?) "
           "ON CONFLICT (todo_id, occurrence) DO NOTHING",
           todoId, occurrence, nowMs());
    db.run("DELETE FROM completions WHERE todo_id = ?1 AND id NOT IN "
           "(SELECT id FROM completions WHERE todo_id = ?1 ORDER BY completed_at DESC, id DESC LIMIT ?2)",
           todoId, kKeptCompletions);
}

// How many occurrences the rule's COUNT still allows after the open one, or empty when it has no
// COUNT. With a COUNT of 5 and 1 done, the open one is the second and 5 - 1 - 1 = 3 remain; the
// result never drops below 0.
std::optional<int> remainingAfterOpen(const RepeatState& state) {
    if (const auto count = repeatCount(state.rule))
        return std::max<std::int64_t>(0, *count - state.done - 1);
    return std::nullopt;
}

// The date the series continues at: in "due" mode the next date of the series after the open one
// that is not already past; in "completion" mode the next date counted from today.
std::optional<SeriesPoint> computeNextDate(const RepeatState& open, const std::string& today) {
    // The stored index goes along with the series date, so the place in the series carries on from
    // the open occurrence; `done` plays no part in this mode.
    if (!open.fromCompletion)
        return nextOccurrence(RepeatSeries{open.rule, open.seriesStart, open.dueTime},
                              SeriesPoint{open.seriesDate, open.seriesIndex}, today);
    // Restarted at every completion, so the rule's COUNT is kept here.
    if (const auto count = repeatCount(open.rule); count && open.done + 1 >= *count)
        return std::nullopt;
    // Reached only while the COUNT has something left: with a COUNT of 3, 1 done gives 2 and goes
    // on, 2 done gives 3 and has ended above. The index starts at 0 again each time, so only
    // `done` tells how far such a series has come.
    return nextOccurrence(RepeatSeries{open.rule, today, open.dueTime, false}, SeriesPoint{today, 0}, today);
}

// Answers worked out by prepareTick(), by everything they depend on. A handful is plenty: each is
// taken by the tick that follows at once.
class PreparedTicks {
public:
    // One store for the whole process, created on first use; C++ makes that initialization safe
    // when several threads arrive at once.
    static PreparedTicks& instance() {
        static PreparedTicks ticks;
        return ticks;
    }
    // Holds every input of computeNextDate(). The time zone counts only through `today`, and the
    // due date is not read there, so both are left out. A new input to that function must be added
    // here too, or a tick could take an answer worked out for another state.
    static std::string keyOf(const RepeatState& state, const std::string& today) {
        return state.rule + '\n' + state.seriesStart + '\n' + state.seriesDate + '\n' +
               std::to_string(state.seriesIndex) + '\n' + std::to_string(state.done) + '\n' +
               state.dueTime.value_or("-") + '\n' + (state.fromCompletion ? "c" : "d") + '\n' + today;
    }
    // New answers go to the back, so a full store drops its oldest one. That costs nothing but
    // time, as nextDate() works out whatever it doesn't find.
    void keep(std::string key, std::optional<SeriesPoint> next) {
        const std::lock_guard lock(m_mutex);
        if (m_answers.size() >= kKept)
            m_answers.erase(m_answers.begin());
        m_answers.emplace_back(std::move(key), std::move(next));
    }
    // The outer optional says whether an answer was prepared, the inner one whether the series
    // goes on: a found but empty answer means that the rule has run out. Taking an answer removes
    // it.
    std::optional<std::optional<SeriesPoint>> take(const std::string& key) {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
            if (it->first == key) {
                // Moved out before the erase, which destroys the element and invalidates the
                // iterator.
                auto answer = std::move(it->second);
                m_answers.erase(it);
                return answer;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr std::size_t kKept = 64;
    std::mutex m_mutex;
    std::vector<std::pair<std::string, std::optional<SeriesPoint>>> m_answers;
};

// Today is read anew in the task's zone. When midnight passes between prepareTick() and the tick,
// the keys differ and the date is worked out afresh instead of being counted from yesterday.
std::optional<SeriesPoint> nextDate(const RepeatState& open) {
    const std::string today = todayIn(open.timeZone);
    const auto key = PreparedTicks::keyOf(open, today);
    if (auto prepared = PreparedTicks::instance().take(key))
        return *prepared;
    return computeNextDate(open, today);
}

// The new moments are all collected before the first UPDATE, so that no row changes while the
// query is still stepping through them.
void moveReminders(Database& db, std::int64_t todoId, int days, const std::optional<std::string>& zone) {
    std::vector<std::pair<std::int64_t, std::int64_t>> moved;
    auto rows = db.query("SELECT id, remind_at FROM reminders WHERE todo_id = ?", todoId);
    while (rows.step())
        moved.emplace_back(rows.int64(0), shiftedByDays(rows.int64(1), days, zone));
    for (const auto& [id, at] : moved)
        db.run("UPDATE reminders SET remind_at = ? WHERE id = ?", at, id);
}

} // namespace

std::vector<std::string> laterOccurrences(const RepeatState& state) {
    const std::string through = addDays(state.dueDate, kShownDaysAhead);
    if (!state.fromCompletion)
        return occurrencesBetween(RepeatSeries{state.rule, state.seriesStart, state.dueTime},
                                  SeriesPoint{state.seriesDate, state.seriesIndex}, through,
                                  kMaxShownOccurrences);
    // The rule is unrolled from the due date here, as if it began there, so its COUNT has to be
    // applied as a limit: 3 remaining gives at most 3 dates, no COUNT gives the general maximum.
    const auto remaining = remainingAfterOpen(state);
    const std::size_t limit =
        remaining ? std::min<std::size_t>(*remaining, kMaxShownOccurrences) : kMaxShownOccurrences;
    return occurrencesBetween(RepeatSeries{state.rule, state.dueDate, state.dueTime, false},
                              SeriesPoint{state.dueDate, 0}, through, limit);
}

bool isRepeating(Database& db, std::int64_t todoId) {
    return db.scalar("SELECT 1 FROM todos WHERE id = ? AND recurrence IS NOT NULL", todoId).has_value();
}

// Makes several writes without opening a transaction, so the caller should hold one, as
// updateTodo() does. It also leaves updated_at to the caller.
void tickRepeatingTodo(Database& db, std::int64_t todoId, const std::optional<std::string>& occurrence) {
    const auto open = readOccurrence(db, todoId);
    if (!open || open->completed || (occurrence && *occurrence != open->dueDate))
        return;
    // Recorded under the due date, the same date a tick names, and before the next date is known,
    // so the last occurrence of a series is recorded as well.
    recordCompletion(db, todoId, open->dueDate);
    const auto next = nextDate(*open);
    if (!next) {
        // The due date stays at the last occurrence, and the completed flag makes any further tick
        // return early.
        db.run("UPDATE todos SET completed = 1, occurrences_done = ? WHERE id = ?", open->done + 1, todoId);
        return;
    }
    // Counted from the due date, not the series date: an occurrence dragged from the 5th to the
    // 7th and followed by the 12th moves its reminders by 5 days, which keeps their distance to
    // the due date.
    moveReminders(db, todoId, daysBetween(open->dueDate, next->date), open->timeZone);
    const auto dueAt = dueMomentIn(next->date, open->dueTime, open->timeZone);
    // Due date and series date become equal again, so a drag affects only the occurrence it was
    // made on.
    db.run(
        "UPDATE todos SET due_date = ?, series_date = ?, series_index = ?, due_at = ?, auto_completed = 0, "
        "occurrences_done = ? WHERE id = ?",
        next->date, next->date, next->index, dueAt, open->done + 1, todoId);
}

void prepareTick(const RepeatState& state) {
    const std::string today = todayIn(state.timeZone);
    // The date is worked out before keep() takes its lock, so a slow rule doesn't hold up other
    // threads' ticks.
    PreparedTicks::instance().keep(PreparedTicks::keyOf(state, today), computeNextDate(state, today));
}

std::optional<RepeatState> openRepeatState(Database& db, std::int64_t todoId) {
    auto open = readOccurrence(db, todoId);
    if (!open || open->completed)
        return std::nullopt;
    return static_cast<RepeatState>(*open);
}

void restartSeries(Database& db, std::int64_t todoId) {
    // Copies the due date as stored, so a new one must be written before this runs. For a task
    // without one, both series dates become NULL.
    db.run("UPDATE todos SET recurrence_start = due_date, series_date = due_date, series_index = 0, "
           "occurrences_done = 0 WHERE id = ?",
           todoId);
}

// Checks the stored row, not the request, so callers write their fields first and rely on the
// exception to leave their transaction.
void requireDueDateWhenRepeating(Database& db, std::int64_t todoId) {
    if (db.scalar("SELECT 1 FROM todos WHERE id = ? AND recurrence IS NOT NULL AND due_date IS NULL", todoId))
        throw fieldError("recurrence", "Give a repeating task a due date to repeat from.");
    if (db.scalar("SELECT 1 FROM todos WHERE id = ? AND recurrence IS NOT NULL AND due_date < ?", todoId,
                  kEarliestSeriesStart))
        throw fieldError("due_date", "A repeating task starts in 1900 or later.");
}
