// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads go on while others write, each in a snapshot of its own: writers and readers at once, and
// every list a reader gets is one moment of the database (a task's title, notes and reminder all
// from the same change), and no write the server acknowledged is missing afterwards.
#include "server_test_client.h"

#include <QtTest>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Four writer threads create and change tasks over HTTP while six reader threads keep listing
// them, all as the same user. Writers note what the server confirmed, and readers test every
// listed task for a mix of two changes. Once the threads are joined, the main thread checks the
// readers' findings and compares a last list with the writers' notes.
constexpr int kWriters = 4;
constexpr int kReaders = 6;
// Below 60, so the marks one writer uses all differ in their minute, and below 1000, so the marks
// of two writers never meet.
constexpr int kChangesPerWriter = 40;

// One change of a task: title, notes and its one reminder all say `mark`.
json changeTo(int mark) {
    // The reminder carries the mark as its minute: mark 1005 gives 1005 % 60 = 45, hence 00:45,
    // and mark 5 is padded to 00:05.
    return {{"title", "v-" + std::to_string(mark)},
            {"notes", "v-" + std::to_string(mark)},
            {"reminder_times", json::array({"2099-01-01T00:" + std::string(mark % 60 < 10 ? "0" : "") +
                                            std::to_string(mark % 60) + ":00.000Z"})}};
}

// Whether a task as listed is all of one change.
bool isWhole(const json& task) {
    const auto title = task.value("title", "");
    if (title != task.value("notes", ""))
        return false;
    const auto& reminders = task["reminders"];
    // A task not yet changed has a "new-" title and no reminder. A "v-" title without its one
    // reminder is half a change and counts as broken.
    if (!title.starts_with("v-") || reminders.size() != 1)
        return title.starts_with("new-") && reminders.empty();
    const int mark = std::stoi(title.substr(2));
    // In "2099-01-01T00:45:00" the two characters from position 14 are the minute.
    const auto minute = std::stoi(reminders[0]["remind_at"].get<std::string>().substr(14, 2));
    return minute == mark % 60;
}

} // namespace

class ConcurrentReads : public QObject {
    Q_OBJECT
private slots:
    void readersSeeWholeChangesAndNoAcknowledgedWriteIsLost() {
        TestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        ApiSession ada(server);
        EXPECT_STATUS(ada.signUp("ada@example.com", "ada"), 201);

        std::mutex mutex;
        std::map<std::int64_t, int> lastAcknowledged; // task id -> the mark of its last change
        std::vector<std::int64_t> made;
        std::atomic<int> writersLeft = kWriters;
        std::atomic<int> listsRead = 0;
        std::atomic<int> broken = 0;
        std::string firstBroken;

        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w) {
            // The loop variable is captured by value because it moves on while the thread runs;
            // the rest is shared by reference and outlives the threads, which are joined below.
            threads.emplace_back([&, w] {
                ApiSession writer(server);
                writer.access = ada.access;
                std::vector<std::int64_t> mine;
                for (int i = 0; i < kChangesPerWriter; ++i) {
                    const int mark = w * 1000 + i;
                    // Turns 0, 4, 8 and so on create a task and the others change one. Without a
                    // task of its own, after a failed creation, the writer tries to create again.
                    if (i % 4 == 0 || mine.empty()) {
                        const auto name = "new-" + std::to_string(mark);
                        const auto created = writer.post("/todos/", {{"title", name}, {"notes", name}});
                        if (created.status == 201) {
                            const std::lock_guard lock(mutex);
                            mine.push_back(created.body["id"].get<std::int64_t>());
                            made.push_back(mine.back());
                        }
                        continue;
                    }
                    // Goes round the writer's own tasks: at turn 5 with two tasks, 5 % 2 picks the
                    // second. No other writer touches them, so the last mark noted is the last
                    // change confirmed.
                    const auto id = mine[static_cast<std::size_t>(i) % mine.size()];
                    const auto changed = writer.patch("/todos/" + std::to_string(id) + "/", changeTo(mark));
                    if (changed.status == 200) {
                        const std::lock_guard lock(mutex);
                        lastAcknowledged[id] = mark;
                    }
                }
                // Readers loop until this count reaches zero.
                --writersLeft;
            });
        }
        for (int r = 0; r < kReaders; ++r) {
            threads.emplace_back([&] {
                ApiSession reader(server);
                reader.access = ada.access;
                while (writersLeft > 0) {
                    const auto list = reader.get("/todos/");
                    if (list.status != 200 || !list.body.is_array())
                        continue;
                    ++listsRead;
                    for (const auto& task : list.body) {
                        if (!isWhole(task)) {
                            const std::lock_guard lock(mutex);
                            // Only the first broken task is kept for the failure message; later
                            // ones are just counted.
                            if (broken++ == 0)
                                firstBroken = task.dump();
                        }
                    }
                }
            });
        }
        // Joined before any check, because a failing check returns at once and destroying a
        // running thread object would end the program.
        for (auto& thread : threads)
            thread.join();

        QVERIFY2(broken == 0, firstBroken.c_str());
        // Without a single list read, finding nothing broken would prove nothing.
        QVERIFY(listsRead > 0);
        const auto final = ada.get("/todos/");
        EXPECT_STATUS(final, 200);
        std::map<std::int64_t, std::string> titles;
        for (const auto& task : final.body)
            titles[task["id"].get<std::int64_t>()] = task["title"].get<std::string>();
        for (const auto id : made)
            QVERIFY2(titles.count(id), std::to_string(id).c_str());
        // A task missing from the list would give an empty title here and fail the comparison as
        // well.
        for (const auto& [id, mark] : lastAcknowledged)
            QCOMPARE(titles[id], "v-" + std::to_string(mark));
    }
};

QTEST_GUILESS_MAIN(ConcurrentReads)
#include "tst_concurrent_reads.moc"
