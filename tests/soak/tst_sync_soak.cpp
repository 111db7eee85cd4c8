// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Several devices of one account and a second account sharing a group, each with its own local
// copy behind a network that drops requests, loses answers after the server acted, resets and
// goes down, with restarts between, driven at random from fixed seeds. After every run, once the
// network heals and every refusal is answered as a user would (Discard):
//  - every device holds exactly what the server holds for its account;
//  - nothing waits;
//  - no task was made twice, and nothing deleted came back;
//  - no change another device had made was overwritten by one made without seeing it, unless
//    the device said so ("Changed on another device" keeps the other value in any case).
// The last is read from the server's own record of every title and notes it stored: each value
// an edit writes is unique, so the change it replaced tells whether its device had seen it.
// Long, so it carries the CTest label "soak"; BRENU_SOAK_SEEDS=N runs the first N seeds only.
#include "../client/tst_sync_fixture.h"
#include "faulty_proxy.h"

#include "services/net/share_service.h"

#include <QHash>
#include <QSet>

#include <random>

namespace {

// Also the upper limit: BRENU_SOAK_SEEDS can lower the number of runs but not raise it above this.
constexpr int kSeeds = 50;
// Steps are shared out at random among the four devices, so each device gets about 32 of them.
constexpr int kStepsPerRun = 130;

// IS NOT compares NULL like a value, so deleted_at going from NULL to a time, or back, leaves a
// row; with <> the comparison would be NULL and the trigger would stay silent. Updates that touch
// other columns only are not recorded.
const char* kAuditSqlite = R"(
CREATE TABLE soak_audit (seq INTEGER PRIMARY KEY AUTOINCREMENT, todo_id INTEGER, old_title TEXT,
    new_title TEXT, old_notes TEXT, new_notes TEXT, old_deleted INTEGER, new_deleted INTEGER);
CREATE TRIGGER soak_audit_update AFTER UPDATE ON todos
    WHEN OLD.title IS NOT NEW.title OR OLD.notes IS NOT NEW.notes OR OLD.deleted_at IS NOT NEW.deleted_at
BEGIN
    INSERT INTO soak_audit (todo_id, old_title, new_title, old_notes, new_notes, old_deleted, new_deleted)
    VALUES (NEW.id, OLD.title, NEW.title, OLD.notes, NEW.notes, OLD.deleted_at, NEW.deleted_at);
END;)";

// The same record for PostgreSQL, with IS DISTINCT FROM as the NULL-aware comparison. Table and
// column names must match the SQLite version, because checkTheServersRecord() reads both with the
// same queries.
const char* kAuditPostgres = R"(
CREATE TABLE soak_audit (seq BIGSERIAL PRIMARY KEY, todo_id BIGINT, old_title TEXT, new_title TEXT,
    old_notes TEXT, new_notes TEXT, old_deleted BIGINT, new_deleted BIGINT);
CREATE FUNCTION soak_audit_row() RETURNS trigger AS $$
BEGIN
    IF OLD.title IS DISTINCT FROM NEW.title OR OLD.notes IS DISTINCT FROM NEW.notes
       OR OLD.deleted_at IS DISTINCT FROM NEW.deleted_at THEN
        INSERT INTO soak_audit (todo_id, old_title, new_title, old_notes, new_notes, old_deleted, new_deleted)
        VALUES (NEW.id, OLD.title, NEW.title, OLD.notes, NEW.notes, OLD.deleted_at, NEW.deleted_at);
    END IF;
    RETURN NEW;
END $$ LANGUAGE plpgsql;
CREATE TRIGGER soak_audit_update AFTER UPDATE ON todos FOR EACH ROW EXECUTE FUNCTION soak_audit_row();)";

// A title is "<token>|<edit>": the token names the task from its making on, whatever edits follow.
QString tokenOf(const QString& title) {
    // "seed1|t7" gives "seed1". A title without a bar comes back whole.
    return title.section(QLatin1Char('|'), 0, 0);
}

// Made by SoakRun::edit() and judged only after the run. It holds a copy of the seen values, so
// what the device learns later cannot excuse an earlier blind write.
struct Edit {
    int device = 0;
    QSet<QString> seen; // every value of the field the device had shown when the edit was made
};

// One device in a run: a local copy behind a faulty network, and what its user has seen.
struct SoakDevice {
    // The position in m_devices; problems name the device by it, and it goes into the seed of its
    // proxy.
    int number = 0;
    QString account;
    QString storePath;
    std::unique_ptr<FaultyProxy> proxy;
    // Declared after the proxy so that it is destroyed first, while the proxy it talks to still
    // exists.
    std::unique_ptr<Device> device;
    QHash<QString, QSet<QString>> seen; // "token/field" -> values shown

    // Adds the present title and notes of every local task to the seen values. Nothing is ever
    // taken out: a value shown once counts as seen for the rest of the run. The key uses the
    // token, so it still fits after the title has been edited.
    void observe() {
        for (const QJsonObject& task : device->store->records(todoKind)) {
            const QString title = task.value(QStringLiteral("title")).toString();
            seen[tokenOf(title) + QStringLiteral("/title")].insert(title);
            seen[tokenOf(title) + QStringLiteral("/notes")].insert(
                task.value(QStringLiteral("notes")).toString());
        }
    }
    void sync() {
        // What the sync brought in has to be noted before the next edit, or that edit would look
        // as if it had been made blind.
        device->sync();
        observe();
    }
};

// A record as compared between a device and the server.
QString summaryOf(const QJsonObject& task) {
    return QStringLiteral("%1 %2 [%3] p%4 %5 g%6")
        .arg(task.value(QStringLiteral("id")).toInteger())
        .arg(task.value(QStringLiteral("title")).toString(), task.value(QStringLiteral("notes")).toString())
        .arg(task.value(QStringLiteral("priority")).toInt())
        .arg(task.value(QStringLiteral("completed")).toBool() ? QStringLiteral("done")
                                                              : QStringLiteral("open"))
        .arg(task.value(QStringLiteral("category")).toInteger(0));
}

QString summaryOf(const Todo& task) {
    return QStringLiteral("%1 %2 [%3] p%4 %5 g%6")
        .arg(task.id())
        .arg(task.title(), task.notes())
        .arg(task.priority())
        .arg(task.completed() ? QStringLiteral("done") : QStringLiteral("open"))
        .arg(task.category().value_or(0));
}

// One complete run for one seed: set up the server and accounts, act at random, heal, then check.
// Devices and edits pile up in the members and are not cleared, so an object is good for a single
// run().
class SoakRun {
public:
    explicit SoakRun(unsigned seed)
        : m_seed(seed)
        , m_random(seed) {}

    // Empty when every check holds; otherwise what failed.
    QStringList run() {
        TestServer server;
        if (!server.isRunning())
            return {QStringLiteral("the server did not start: ") + server.errorString()};
        QTemporaryDir folder;
        SignedInClient alice(server, QStringLiteral("alice"));
        SignedInClient bea(server, QStringLiteral("bea"));
        TodoService aliceTasks(&alice.api);
        TodoService beaTasks(&bea.api);
        const Category shared =
            resultOf(aliceTasks.createCategory(QStringLiteral("Shared"), QStringLiteral("#14b8a6"), {}));
        // This group is not shared, so alice's devices also work with something bea has no part
        // in.
        resultOf(aliceTasks.createCategory(QStringLiteral("Home"), QStringLiteral("#f59e0b"), {}));
        ShareService sharing(&alice.api);
        resultOf(sharing.invite(QStringLiteral("bea@example.com"), QStringLiteral("write"),
                                ShareTarget::group(shared.id())));
        ShareService beaSharing(&bea.api);
        // Accepted before any device is made, so bea's device can get the shared group with its
        // first sync.
        for (const Invitation& invitation : resultOf(beaSharing.fetchInvitations()))
            resultOf(beaSharing.acceptInvitation(invitation.id()));
        // seed1 and seed3 go into the shared group, seed0 and seed2 into none.
        for (int i = 0; i < 4; ++i) {
            NewTodo task;
            task.title = QStringLiteral("seed%1|start").arg(i);
            task.categoryId = i % 2 ? std::optional<int>(shared.id()) : std::nullopt;
            resultOf(aliceTasks.createTodo(task));
        }
        // Installed before the first device exists, so that no update a device causes escapes the
        // record. The trigger fires on updates, not on inserts, so a new task shows up here only
        // once it is changed.
        execOnServerDatabase(server, server.usesPostgres() ? kAuditPostgres : kAuditSqlite);

        // Three devices compete within one account and the fourth reaches the same tasks through
        // the shared group. The position in this list becomes the device number.
        const QStringList accounts{QStringLiteral("alice"), QStringLiteral("alice"), QStringLiteral("alice"),
                                   QStringLiteral("bea")};
        for (int i = 0; i < accounts.size(); ++i) {
            auto soak = std::make_unique<SoakDevice>();
            soak->number = i;
            soak->account = accounts.at(i);
            soak->storePath = folder.filePath(QStringLiteral("device%1.sqlite3").arg(i));
            // Each device gets its own fault sequence: with seed 7919 the proxies are seeded
            // 245489 to 245492.
            soak->proxy = std::make_unique<FaultyProxy>(server.port(), m_seed * 31 + unsigned(i));
            soak->device = std::make_unique<Device>(
                soak->proxy->apiUrl(), soak->account + QStringLiteral("@example.com"), soak->storePath);
            soak->device->api.setDeadline(3000);
            // Fills the local copy and the seen values; with an empty copy, the actions that need
            // a task would do nothing.
            soak->sync();
            m_devices.push_back(std::move(soak));
        }

        for (int step = 0; step < kStepsPerRun; ++step)
            act(*m_devices.at(pick(int(m_devices.size()))));

        // Has to come before the checks, which expect every device to have caught up with the
        // server.
        heal();
        int faults = 0;
        int conflicts = 0;
        for (const auto& soak : m_devices) {
            faults += soak->proxy->faults();
            conflicts += int(soak->device->store->conflicts().size());
        }
        qInfo("seed %u: %lld edits, %d network faults, %d restarts, %d conflict notes, %d refusals discarded",
              m_seed, qlonglong(m_edits.size()), faults, m_restarts, conflicts, m_discarded);
        // All three checks add to one list, so a failed run reports everything it found and not
        // just the first problem.
        QStringList problems;
        checkDevicesMatchTheServer(aliceTasks, beaTasks, problems);
        checkNothingMadeTwice(aliceTasks, problems);
        checkTheServersRecord(server, problems);
        return problems;
    }

private:
    // Gives 0 to count - 1. The count must be at least 1, as the distribution does not allow an
    // upper bound below the lower one; callers with a list test for empty first.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    // One counter serves all kinds, so after "t7" comes "n8" and no value repeats within a run.
    // m_edits relies on this, since it finds an edit by the value it wrote.
    QString fresh(const char* kind) { return QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(++m_made); }

    std::optional<QJsonObject> someTask(SoakDevice& soak) {
        const QList<QJsonObject> tasks = soak.device->store->records(todoKind);
        if (tasks.isEmpty())
            return std::nullopt;
        return tasks.at(pick(int(tasks.size())));
    }

    // A group the device's account may add to: any of its own, or the shared one.
    std::optional<qint64> someGroup(SoakDevice& soak) {
        const QList<QJsonObject> groups = soak.device->store->records(groupKind);
        // Even with groups at hand, about three in ten new tasks go without one.
        if (groups.isEmpty() || chance(0.3))
            return std::nullopt;
        const QJsonObject group = groups.at(pick(int(groups.size())));
        return group.value(QStringLiteral("id")).toInteger();
    }

    void edit(SoakDevice& soak, const QJsonObject& task, const QString& field, const QString& value) {
        const QString token = tokenOf(task.value(QStringLiteral("title")).toString());
        // The seen values are copied before the update, so they are what the device had shown up
        // to this edit. A title is recorded whole, token included, because the server's record
        // holds it that way.
        m_edits.insert(value, Edit{soak.number, soak.seen.value(token + QLatin1Char('/') + field)});
        soak.device->engine->update(todoKind, task.value(QStringLiteral("id")).toInteger(), {{field, value}});
    }

    // One roll of 0 to 99 picks the action by ranges: 0 to 21 edits a title (22%), 22 to 35 the
    // notes (14%), and so on. Rolls 60 to 63 concern groups for alice only; for bea they fall
    // through to the sync branch, so she syncs on 20 rolls and alice on 16. Rolls 94 to 99 change
    // nothing.
    void act(SoakDevice& soak) {
        SyncEngine& engine = *soak.device->engine;
        const int roll = pick(100);
        if (roll < 22) {
            if (const auto task = someTask(soak))
                edit(soak, *task, QStringLiteral("title"),
                     tokenOf(task->value(QStringLiteral("title")).toString()) + QLatin1Char('|') +
                         fresh("t"));
        } else if (roll < 36) {
            if (const auto task = someTask(soak))
                edit(soak, *task, QStringLiteral("notes"), fresh("n"));
        } else if (roll < 42) {
            // Priority and completion are not in the server's record, so these changes go straight
            // to the engine and leave no entry in m_edits.
            if (const auto task = someTask(soak))
                engine.update(todoKind, task->value(QStringLiteral("id")).toInteger(),
                              {{QStringLiteral("priority"), 1 + pick(3)}});
        } else if (roll < 47) {
            if (const auto task = someTask(soak))
                engine.update(
                    todoKind, task->value(QStringLiteral("id")).toInteger(),
                    {{QStringLiteral("completed"), !task->value(QStringLiteral("completed")).toBool()}});
        } else if (roll < 55) {
            // The token, such as "c12", is unique, which lets checkNothingMadeTwice() notice a
            // task created twice. The title is not entered in m_edits: making a task overwrites
            // nobody's value.
            QJsonObject fields{{QStringLiteral("title"), fresh("c") + QStringLiteral("|new")}};
            if (const auto group = someGroup(soak))
                fields.insert(QStringLiteral("category"), *group);
            engine.create(todoKind, fields, fields);
        } else if (roll < 60) {
            if (const auto task = someTask(soak))
                engine.remove(todoKind, task->value(QStringLiteral("id")).toInteger());
        } else if (roll < 63 && soak.account == u"alice") {
            const QJsonObject group{{QStringLiteral("name"), fresh("g")}};
            engine.create(groupKind, group, group);
        } else if (roll < 64 && soak.account == u"alice") {
            // Now and then a group of its own goes, with its tasks.
            for (const QJsonObject& group : soak.device->store->records(groupKind)) {
                // Names from fresh("g") start with a small g, so "Shared" and "Home" are never
                // removed and the shared group lasts the whole run.
                if (group.value(QStringLiteral("name")).toString().startsWith(QLatin1Char('g'))) {
                    engine.remove(groupKind, group.value(QStringLiteral("id")).toInteger());
                    break;
                }
            }
        } else if (roll < 80) {
            soak.sync();
        } else if (roll < 90) {
            // Four equally likely states: down, faultless, 30% or 60% faults. Both settings are
            // written each time, so a state fully replaces the one before and lasts until this
            // device's next such roll or heal().
            const int mode = pick(4);
            soak.proxy->setDown(mode == 0);
            soak.proxy->setFaultRate(mode == 1 ? 0.0 : mode == 2 ? 0.3 : 0.6);
        } else if (roll < 94) {
            // A restart: the device opens the same file again, while the seen values live in
            // SoakDevice and carry over, as its user does not forget. The deadline is then set
            // again.
            soak.device->open(soak.storePath);
            soak.device->api.setDeadline(3000);
            ++m_restarts;
        }
        // Runs after every action, so the values a device has just written itself also count as
        // seen.
        soak.observe();
    }

    // The network heals and every refusal is answered: the user presses Discard.
    void heal() {
        for (auto& soak : m_devices) {
            soak->proxy->setDown(false);
            soak->proxy->setFaultRate(0);
        }
        // One round is not enough: what device 3 sends in the first round can reach devices 0 to 2
        // only in the second, and a discard may call for another sync. The number is fixed;
        // whatever has not settled by then is reported by checkDevicesMatchTheServer().
        for (int round = 0; round < 6; ++round) {
            for (auto& soak : m_devices) {
                soak->sync();
                for (const OutboxOperation& operation : soak->device->store->outbox()) {
                    // Only refused operations are discarded. The others stay in the outbox for the
                    // next sync.
                    if (operation.parked) {
                        soak->device->engine->discard(operation.kind, operation.target);
                        ++m_discarded;
                    }
                }
            }
        }
        // Lets the earlier devices pick up what later ones sent in the last round.
        for (auto& soak : m_devices)
            soak->sync();
    }

    // The server's side is read through clients that do not pass through the proxies. Each device
    // is compared with the list of its own account, since alice and bea do not see the same tasks.
    // Both lists are sorted, so order makes no difference.
    void checkDevicesMatchTheServer(TodoService& aliceTasks, TodoService& beaTasks, QStringList& problems) {
        QHash<QString, QStringList> onServer;
        for (const auto& [account, service] :
             {std::pair(QStringLiteral("alice"), &aliceTasks), std::pair(QStringLiteral("bea"), &beaTasks)}) {
            QStringList tasks;
            for (const Todo& todo : resultOf(service->fetchTodos()))
                tasks.append(summaryOf(todo));
            tasks.sort();
            onServer.insert(account, tasks);
        }
        for (const auto& soak : m_devices) {
            if (const int waiting = soak->device->engine->waitingCount())
                problems.append(
                    QStringLiteral("device %1: %2 changes still waiting").arg(soak->number).arg(waiting));
            QStringList tasks;
            for (const QJsonObject& task : soak->device->store->records(todoKind))
                tasks.append(summaryOf(task));
            tasks.sort();
            if (tasks != onServer.value(soak->account))
                problems.append(QStringLiteral("device %1 holds\n  %2\nthe server\n  %3")
                                    .arg(soak->number)
                                    .arg(tasks.join(QStringLiteral("\n  ")),
                                         onServer.value(soak->account).join(QStringLiteral("\n  "))));
        }
    }

    // Counts by token and not by full title, because one of two copies may have been edited since:
    // "c12|new" and "c12|t30" count as c12 made twice.
    void checkNothingMadeTwice(TodoService& aliceTasks, QStringList& problems) {
        QHash<QString, int> made;
        for (const Todo& todo : resultOf(aliceTasks.fetchTodos()))
            ++made[tokenOf(todo.title())];
        for (auto it = made.cbegin(); it != made.cend(); ++it) {
            if (it.value() > 1)
                problems.append(QStringLiteral("%1 was made %2 times").arg(it.key()).arg(it.value()));
        }
    }

    void checkTheServersRecord(const TestServer& server, QStringList& problems) {
        // Each column is read by a query of its own; ordering by seq makes index i mean the same
        // update in all of them. NULL becomes empty text, which is why the deletion times are cast
        // to text first.
        const auto column = [&](const char* name) {
            return serverDatabaseColumn(server, std::string("SELECT COALESCE(") + name +
                                                    ", '') FROM soak_audit ORDER BY seq");
        };
        const auto oldTitles = column("old_title"), newTitles = column("new_title");
        const auto oldNotes = column("old_notes"), newNotes = column("new_notes");
        const auto oldDeleted = column("CAST(old_deleted AS TEXT)"),
                   newDeleted = column("CAST(new_deleted AS TEXT)");
        // Filled from all edits before any row is checked, since the replaced value may come from
        // any device.
        QHash<QString, int> writer; // value -> the device whose edit wrote it
        for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
            writer.insert(it.key(), it->device);
        // If device 0 wrote "seed1|t7" and device 2 then replaced it with "seed1|t9", this is a
        // problem only when "seed1|t7" was not among the values device 2 had seen at its edit.
        // Replacing its own value, or one no edit wrote, such as "seed1|start", passes.
        const auto check = [&](const std::string& before, const std::string& after, const char* field) {
            if (before == after)
                return;
            const QString written = QString::fromStdString(after);
            const QString replaced = QString::fromStdString(before);
            const auto edit = m_edits.constFind(written);
            if (edit == m_edits.cend())
                return; // not an edit of a device's user (made, merged back, kept from a base)
            // contains() has to be asked first: value() gives 0 for an unknown text, and 0 is also
            // the number of a real device.
            const bool replacedAnother = writer.contains(replaced) && writer.value(replaced) != edit->device;
            if (replacedAnother && !edit->seen.contains(replaced))
                problems.append(QStringLiteral("device %1 wrote %2 \"%3\" over device %4's \"%5\", unseen")
                                    .arg(edit->device)
                                    .arg(QLatin1String(field), written)
                                    .arg(writer.value(replaced))
                                    .arg(replaced));
        };
        // One update may change the title, the notes, the deletion or several of them; check()
        // returns at once for a field that stayed the same.
        for (std::size_t i = 0; i < newTitles.size(); ++i) {
            check(oldTitles[i], newTitles[i], "title");
            check(oldNotes[i], newNotes[i], "notes");
            // Empty text stands for no deletion time, so a filled old value with an empty new one
            // means the deletion was undone.
            if (!oldDeleted[i].empty() && newDeleted[i].empty())
                problems.append(
                    QStringLiteral("a deleted task came back: %1").arg(QString::fromStdString(newTitles[i])));
        }
    }

    unsigned m_seed;
    // All choices of a run draw from this one generator, in order. Adding or removing a single
    // draw changes everything that follows for every seed.
    std::mt19937 m_random;
    int m_made = 0;
    int m_restarts = 0;
    int m_discarded = 0;
    std::vector<std::unique_ptr<SoakDevice>> m_devices;
    QHash<QString, Edit> m_edits; // by the value the edit wrote
};

} // namespace

class SyncSoakTest : public QObject {
    Q_OBJECT

private slots:
    // One row per seed, so each run passes or fails under its own name. A BRENU_SOAK_SEEDS that is
    // not a number reads as 0 and gives no rows.
    void everyDeviceEndsWhereTheServerIs_data() {
        QTest::addColumn<unsigned>("seed");
        const int seeds = qEnvironmentVariableIsSet("BRENU_SOAK_SEEDS")
                              ? qEnvironmentVariableIntValue("BRENU_SOAK_SEEDS")
                              : kSeeds;
        // The row name has the small number and the run the multiplied one: row "seed 3" runs with
        // 23757, which is what the log line of run() prints. The wide spacing also keeps the proxy
        // seeds of different runs apart.
        for (int seed = 1; seed <= std::min(seeds, kSeeds); ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << unsigned(seed * 7919);
    }
    void everyDeviceEndsWhereTheServerIs() {
        QFETCH(unsigned, seed);
        const QStringList problems = SoakRun(seed).run();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(SyncSoakTest)
#include "tst_sync_soak.moc"
