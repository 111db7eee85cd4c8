#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>

// Work the reminder agent repeats while it runs, such as a background refresh of the tasks. Each job
// runs once at start and then whenever its interval has passed on the wall clock, which is looked at
// every minute, so a job missed during a suspend runs soon after wake-up. A job still running is
// never started a second time.
class PeriodicJobs : public QObject {
    Q_OBJECT
public:
    using Job = std::function<QCoro::Task<>()>;

    explicit PeriodicJobs(QObject* parent = nullptr);

    // Jobs catch their own failures; one that throws anyway is logged with its name.
    void add(QString name, std::chrono::minutes every, Job job);
    // Runs every job once now and starts the minute checks.
    void start();

private:
    struct Entry {
        QString name;
        std::chrono::minutes every;
        Job job;
        QDateTime lastStart;
        bool running = false;
    };

    void tick();
    QCoro::Task<> run(Entry* entry);

    QList<std::shared_ptr<Entry>> m_entries;
    QTimer m_minute;
};
