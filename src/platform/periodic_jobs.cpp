/*
 * Runs coroutine jobs from a one-minute timer. Each tick starts the entries that are due and not
 * still running, and run() keeps their state. Jobs added before start() begin at once, later ones
 * at the next tick.
 */
#include "platform/periodic_jobs.h"

#include <QDebug>
#include <exception>

PeriodicJobs::PeriodicJobs(QObject* parent)
    : QObject(parent) {
    m_minute.setInterval(60 * 1000);
    connect(&m_minute, &QTimer::timeout, this, &PeriodicJobs::tick);
}

void PeriodicJobs::add(QString name, std::chrono::minutes every, Job job) {
    m_entries.append(std::make_shared<Entry>(Entry{std::move(name), every, std::move(job), {}, false}));
}

void PeriodicJobs::start() {
    tick();
    m_minute.start();
}

void PeriodicJobs::tick() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const auto& entry : std::as_const(m_entries)) {
        const bool due = !entry->lastStart.isValid() ||
                         entry->lastStart.msecsTo(now) >= std::chrono::milliseconds(entry->every).count() ||
                         // A clock set back must not hold the job off for the same span.
                         now < entry->lastStart;
        if (due && !entry->running)
            run(entry.get());
    }
}

QCoro::Task<> PeriodicJobs::run(Entry* entry) {
    entry->running = true;
    // Intervals count from the start: a 15-minute job begun at 10:00 is due at 10:15 even if it
    // took four minutes.
    entry->lastStart = QDateTime::currentDateTimeUtc();
    try {
        // Catching here lets `running` be cleared below; left set, it would block the job for
        // good.
        co_await entry->job();
    } catch (const std::exception& error) {
        qDebug().noquote() << "Periodic job" << entry->name << "failed:" << error.what();
    }
    entry->running = false;
}
