// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/records/todo.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class NotificationScheduler;
struct NotificationRequest;
class SettingsService;

// Whose reminders a sync schedules: the signed-in account's key (local_accounts::keyOf), how its
// notifications name it (empty: they name none, as with one account signed in), and whether it is
// the account the app shows, which alone has the now notice.
struct ReminderOwner {
    QString account;
    QString label;
    bool shown = true;
};

// Turns the reminders and due times of the user's open tasks into notifications the desktop shows
// at their moment, also while the app is closed, plus the optional "now notice" and a test. Every
// failure ends in one debug line and never reaches the caller. The one instance of the app is
// reached through instance(); tests and the background refresh make their own.
class NotificationService {
public:
    // Identifier plan: each kind of notification has its own range of 32-bit ids.
    static constexpr int nowNoticeFirstId = 2146435072; // 0x7FF00000
    static constexpr int nowNoticeCount = 24;
    static constexpr int testId = 2147483647;
    static int reminderId(int reminderServerId) { return 2 * reminderServerId + 1; }
    static int dueNoticeId(int taskId) { return 2 * taskId; }
    static bool isNowNoticeId(int id) {
        return id >= nowNoticeFirstId && id < nowNoticeFirstId + nowNoticeCount;
    }

    using Clock = std::function<QDateTime()>;

    using Owner = ReminderOwner;

    NotificationService(NotificationScheduler* scheduler, SettingsService* settings,
                        Clock clock = &QDateTime::currentDateTime);

    static NotificationService& instance();

    QCoro::Task<> init();
    QCoro::Task<> requestPermissions();
    // Cancels every scheduled reminder and due notice of `owner` and schedules them again from
    // `tasks`, the whole truth of that account, those of one minute as one notification; then,
    // for the account shown, brings the now notice up to date. Other accounts' reminders stay.
    QCoro::Task<> sync(QList<Todo> tasks, Owner owner = {});
    QCoro::Task<> syncNow(QList<Todo> tasks, bool enabled);
    // True when the test notification was posted.
    QCoro::Task<bool> showTest();
    // Takes down every notification of the signed-in account, so the next account on this desktop
    // never sees its tasks. Failures are logged.
    QCoro::Task<> clearAll();
    // Takes down the reminders of one account, which signed out while others stay signed in.
    QCoro::Task<> clearAccount(QString account);

    bool available() const { return m_available; }
    bool ready() const { return m_ready; }
    std::optional<QString> nowKey() const { return _nowKey; }

private:
    QCoro::Task<> _clearNow();
    // Cancels every pending request `picked` picks; may throw, for the caller's change to drop.
    void cancelPending(const std::function<bool(const NotificationRequest&)>& picked);
    // Schedules one reminder, due notice or batch of them; counts it.
    void put(const NotificationRequest& request, int& count);

    NotificationScheduler* m_scheduler;
    SettingsService* m_settings;
    Clock m_clock;
    bool m_available = true;
    bool m_ready = false;
    std::optional<QString> _nowKey;
};
