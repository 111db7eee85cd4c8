// brenu-agent: the resident helper without a window that shows reminders while the app is closed,
// and the place where other periodic work of the desktop integration runs.

#include "platform/pending_reminder_file.h"
#include "platform/periodic_jobs.h"
#include "platform/reminder_agent.h"

#include <QCoreApplication>
#include <QDebug>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brenu"));

    ReminderAgent reminders(PendingReminderFile(),
                            QCoreApplication::applicationDirPath() + QStringLiteral("/brenu"));
    if (!reminders.start()) {
        qDebug() << "Reminder agent already running";
        return 0;
    }

    // Jobs the agent repeats while it runs: add(name, interval, job); see PeriodicJobs.
    PeriodicJobs jobs;
    jobs.start();

    return app.exec();
}
