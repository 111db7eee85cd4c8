// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "demo/seed_demo.h"

#include "accounts/auth_tokens.h"
#include "accounts/users.h"
#include "attachments/attachment_chunks.h"
#include "attachments/attachment_files.h"
#include "attachments/attachment_names.h"
#include "attachments/attachment_store.h"
#include "calendar/calendar_store.h"
#include "demo/demo_data.h"
#include "demo/demo_tasks.h"
#include "http/config.h"
#include "http/http_error.h"
#include "http/server_log.h"
#include "storage/clock.h"
#include "storage/database.h"
#include "storage/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono;

// Creates a sample account with groups, tasks, reminders, attachments and a calendar, all dated
// from the moment it runs. seedDemo first checks the address, then works out the days, the
// calendar text and the password hash, so a failure in one of these comes before anything is
// written. Attachment files follow, and then one transaction inserts the rows, with the group ids
// from one step feeding the tasks of the next. If the transaction throws, the files are removed
// and the error goes on to the caller.
sys_days localDay(const std::tm& local) {
    return sys_days{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                    day{static_cast<unsigned>(local.tm_mday)}};
}

// Today in the server's local time, where due dates are read too.
sys_days localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return localDay(local);
}

// Where a task due 45 minutes after the current quarter hour began falls in local time: with an
// estimate longer than that, the task is under way when the demo is first opened.
struct LocalSlot {
    // The day of the due moment, not of the current one: at 23:30 the slot is 00:15 on the next
    // day.
    sys_days day;
    std::string time;
};

// Rounds the clock down to a multiple of 900 seconds and adds 2700: at 10:07 the quarter began at
// 10:00, so the slot is 10:45. The due moment therefore lies more than 30 and at most 45 minutes
// ahead.
LocalSlot runningSlot() {
    const std::time_t now = std::time(nullptr);
    const std::time_t due = now - now % (15 * 60) + 45 * 60;
    std::tm local{};
    localtime_r(&due, &local);
    char time[8];
    std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);
    return {localDay(local), time};
}

std::string isoDate(sys_days date) {
    const year_month_day ymd{date};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// The anchors are worked out once per run and shared by all tasks, so a midnight that passes
// during the inserts cannot shift some tasks against the others.
struct SeedDays {
    sys_days today;
    sys_days monday;
    LocalSlot running;

    // Empty for an undated task. A negative offset counts back from the anchor: Monday with -3 is
    // the Friday before.
    std::optional<sys_days> dueDay(const DemoTask& task) const {
        switch (task.anchor) {
        case DemoAnchor::Monday:
            return monday + days{task.day};
        case DemoAnchor::Today:
            return today + days{task.day};
        case DemoAnchor::Now:
            return running.day;
        case DemoAnchor::Undated:
            break;
        }
        return std::nullopt;
    }
};

// Expects an address that is already checked and not yet in use, which seedDemo sees to. Only the
// user name can still clash, and the account is then created without one.
std::int64_t insertUser(Database& db, const std::string& email, const std::string& passwordHash) {
    // The user name is only a convenience for signing in; an address is enough when it is taken.
    const bool usernameTaken = db.scalar("SELECT id FROM users WHERE username = ?1", "demo").has_value();
    // The administrator chose the address: it counts as confirmed.
    return db.insert("INSERT INTO users (email, username, name, password_hash, created_at, email_confirmed) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, 1)",
                     email, usernameTaken ? std::optional<std::string>() : std::optional<std::string>("demo"),
                     "Demo User", passwordHash, nowMs());
}

// Returns each group's row id under its name. A parent must come before its children in
// demoGroups(), because at() searches only the groups inserted so far and throws when the name is
// not among them.
std::map<std::string, std::int64_t> insertGroups(Database& db, std::int64_t userId) {
    std::map<std::string, std::int64_t> ids;
    for (const DemoGroup& group : demoGroups()) {
        const std::optional<std::int64_t> parent =
            group.parent ? std::optional<std::int64_t>(ids.at(group.parent)) : std::nullopt;
        ids[group.name] = db.insert(
            "INSERT INTO categories (owner_id, name, color, parent_id, created_at) VALUES (?1, ?2, ?3, "
            "?4, ?5)",
            userId, group.name, group.color, parent, nowMs());
    }
    return ids;
}

// The files are written before the rows that name them; the caller removes them if the rows fail.
struct StoredDemoFile {
    std::string name;
    std::string storedName;
    std::int64_t size = 0;
};

// With PostgreSQL nothing is written here: the bytes go into the database with their rows.
std::map<std::string, StoredDemoFile> writeDemoFiles(const std::string& dataDir, bool toFolder) {
    std::map<std::string, StoredDemoFile> files;
    for (const DemoTask& task : demoTasks()) {
        // A file named by several tasks is stored once, and their attachment rows then share its
        // stored name and size.
        if (!task.attachment || files.contains(task.attachment))
            continue;
        const std::string_view bytes = demoFile(task.attachment);
        // demoFile answers an unknown name with an empty view, so a file without content counts as
        // missing too.
        if (bytes.empty())
            throw std::runtime_error(std::string("demo file missing from this build: ") + task.attachment);
        StoredDemoFile file{task.attachment, newStoredName(), static_cast<std::int64_t>(bytes.size())};
        if (toFolder)
            writeAttachmentFile(dataDir, file.storedName, bytes);
        files[task.attachment] = file;
    }
    return files;
}

// GCC 12 at -O2 reports the std::optional values below as maybe-uninitialized once inlined (a
// known false positive of its optional handling); every read is behind a has_value() check.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
int insertTasks(Database& db, std::int64_t userId, const SeedDays& days,
                const std::map<std::string, std::int64_t>& groups,
                const std::map<std::string, StoredDemoFile>& files) {
    int count = 0;
    for (const DemoTask& task : demoTasks()) {
        const auto due = days.dueDay(task);
        const std::optional<std::string> dueDate =
            due ? std::optional<std::string>(isoDate(*due)) : std::nullopt;
        const std::optional<std::string> dueTime = task.anchor == DemoAnchor::Now
                                                       ? std::optional<std::string>(days.running.time)
                                                   : task.time ? std::optional<std::string>(task.time)
                                                               : std::nullopt;
        // A time alone gives no due moment, since it needs a day to belong to. An undated task
        // thus gets no reminders either, even if it names a time.
        const std::optional<std::int64_t> dueAt =
            dueDate ? std::optional<std::int64_t>(localDueMoment(*dueDate, dueTime)) : std::nullopt;
        // What lay in the past is done, so the demo looks lived in rather than neglected.
        const bool completed = task.completed || (due && *due < days.today && !task.staysOpenWhenPast);
        // A group name that insertGroups did not return throws here, which ends the whole
        // transaction rather than leaving the task without its group.
        const std::optional<std::int64_t> group =
            task.group ? std::optional<std::int64_t>(groups.at(task.group)) : std::nullopt;
        const std::optional<std::int64_t> estimate =
            task.estimate > 0 ? std::optional<std::int64_t>(task.estimate) : std::nullopt;
        // Read once, so that created_at and updated_at are equal on a new task.
        const std::int64_t now = nowMs();
        const std::int64_t todoId = db.insert(
            "INSERT INTO todos (owner_id, category_id, title, notes, priority, due_date, due_time, due_at,"
            " estimated_minutes, auto_complete, completed, created_at, updated_at)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
            userId, group, task.title, task.notes, task.priority, dueDate, dueTime, dueAt, estimate,
            task.autoComplete, completed, now, now);
        // Reminders count back from the due moment in milliseconds: 30 minutes before is dueAt
        // minus 1,800,000. A task with only a date gets none, whatever it lists.
        if (dueAt && dueTime) {
            for (const int minutes : task.remindMinutesBefore)
                db.run("INSERT INTO reminders (todo_id, remind_at) VALUES (?1, ?2)", todoId,
                       *dueAt - std::int64_t{minutes} * 60 * 1000);
        }
        if (task.attachment) {
            const StoredDemoFile& file = files.at(task.attachment);
            const auto record = insertAttachment(db, todoId, userId, file.name, file.storedName,
                                                 contentTypeFor(file.name, ""), file.size);
            // The counterpart of toFolder in writeDemoFiles: with SQLite the bytes already lie in
            // the data folder, here they join the row in the same transaction.
            if (db.dialect() == Dialect::PostgreSQL)
                insertAttachmentChunks(db, record.id, demoFile(task.attachment));
        }
        ++count;
    }
    return count;
}
#pragma GCC diagnostic pop

// No web request is waiting for an answer here, so the HttpError becomes an exception that names
// the command-line option. The address as checkedEmail returns it serves both the lookup and the
// insert, which keeps the two in step.
std::string checkedDemoEmail(const std::string& email) {
    try {
        return checkedEmail(email);
    } catch (const HttpError&) {
        throw std::invalid_argument("--demo-email is not a valid e-mail address");
    }
}

} // namespace

void seedDemo(Database& db, const Config& config) {
    const std::string email = checkedDemoEmail(config.demoEmail);
    if (db.scalar("SELECT id FROM users WHERE email = ?1", email)) {
        logLine(LogLevel::Info, "demo", "Demo account %s exists; left as it is", email.c_str());
        return;
    }
    const sys_days today = localToday();
    // Subtracting weekdays gives 0 to 6 days, never a negative count: on Sunday the 14th the
    // difference is 6 and monday is the 8th.
    const SeedDays days{today, today - (weekday{today} - Monday), runningSlot()};
    const std::string calendar = demoCalendarText(days.monday);
    const std::string passwordHash = hashPassword(config.demoPassword);

    const bool toFolder = db.dialect() == Dialect::SQLite;
    const auto files = writeDemoFiles(config.dataDir, toFolder);
    // Both results are declared outside the transaction because the log line after it reads them.
    int taskCount = 0;
    FeedImport feed;
    try {
        db.transaction([&] {
            const std::int64_t userId = insertUser(db, email, passwordHash);
            const auto groups = insertGroups(db, userId);
            taskCount = insertTasks(db, userId, days, groups, files);
            const auto now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
            feed = importCalendar(db, userId, "Work calendar", kDefaultFeedColour, calendar,
                                  defaultExpansionWindow(now));
        });
    } catch (...) {
        // Undoing the transaction does not touch the disk, so the files have to be removed one by
        // one.
        for (const auto& [name, file] : files) {
            if (toFolder)
                removeAttachmentFile(config.dataDir, file.storedName);
        }
        throw;
    }
    logLine(LogLevel::Info, "demo", "Created demo account %s with %d tasks and %d calendar events",
            email.c_str(), taskCount, feed.events);
}
