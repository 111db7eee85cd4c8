// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "todo_list_controller.h"

#include "providers/event_store.h"
#include "providers/group_store.h"
#include "providers/todo_provider.h"
#include "todo_list_store_calls.h"

#include <QGuiApplication>
#include <QNetworkInformation>

// The screen's clock, its polling of the service and its answer to the network coming and going.

void TodoListController::setClock(std::function<QDateTime()> clock) {
    // Read from the next tick on, as a wall clock would be.
    m_clock = std::move(clock);
}

void TodoListController::advanceClock() {
    const QDateTime now = m_clock();
    const bool newDay = !m_now.isValid() || now.date() != m_now.date();
    m_now = now;
    if (newDay) {
        // A little after midnight, so the timer never fires a hair before the day has turned.
        const QDateTime nextDay = QDateTime(now.date().addDays(1), QTime(0, 0)).addSecs(1);
        m_dayTimer.start(int(std::clamp<qint64>(now.msecsTo(nextDay), 1000, 24 * 3600 * 1000)));
    }
    emit clockChanged();
}

void TodoListController::onDayChanged() {
    // "Today" and the late marks belong to the new day; the reload sorts the tasks into it.
    advanceClock();
    rebuild();
    if (m_store && m_started)
        withoutWaiting(m_store->load(), QStringLiteral("Task load"));
}

void TodoListController::setPollIntervalMs(int ms) {
    if (ms == m_pollIntervalMs)
        return;
    m_pollIntervalMs = ms;
    if (m_pollTimer.isActive())
        startPolling();
    emit pollIntervalMsChanged();
}

QStringList TodoListController::filterLabels() {
    return {QStringLiteral("All"), QStringLiteral("Today"), QStringLiteral("Active"),
            QStringLiteral("Completed")};
}

QStringList TodoListController::viewLabels() {
    QStringList labels;
    for (const ViewChoice choice : Choices::values<ViewChoice>())
        labels.append(Choices::label(choice));
    return labels;
}

void TodoListController::firstFrameShown() {
    if (m_started || !m_store)
        return;
    m_started = true;
    // Asking the desktop about the network loads a plugin: not before the list is on screen.
    followReachability();
    loadAndPace();
    if (m_groups)
        m_groups->loadCollapsedGroups();
    loadEvents();
}

void TodoListController::applicationStateChanged(Qt::ApplicationState state) {
    switch (state) {
    case Qt::ApplicationActive:
        if (!m_awayFromForeground)
            return;
        m_awayFromForeground = false;
        advanceClock();
        if (m_store) {
            withoutWaiting(m_store->load(), QStringLiteral("Task load"));
            loadEvents();
        }
        startPolling();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        m_awayFromForeground = true;
        stopPolling();
        break;
    case Qt::ApplicationInactive:
        // Losing the keyboard focus to another window keeps the poll running, but coming back
        // still counts as a return to the foreground.
        if (m_started)
            m_awayFromForeground = true;
        break;
    }
}

void TodoListController::startPolling() {
    m_pollTimer.stop();
    m_pollTicks = 0;
    m_pollTimer.start(m_pollIntervalMs);
}

void TodoListController::stopPolling() {
    m_pollTimer.stop();
}

QCoro::Task<> TodoListController::loadAndPace() {
    QPointer<TodoListController> self(this);
    QPointer<TodoProvider> store = m_store;
    if (!store)
        co_return;
    co_await withoutWaiting(store->load(), QStringLiteral("Task load"));
    // A screen in the background has its poll stopped, and keeps it so.
    if (!self || !store || !m_pollTimer.isActive())
        co_return;
    if (store->offline()) {
        m_pollTimer.start(std::min(m_pollIntervalMs * 4, retryDelayMs(++m_unreachableLoads)));
    } else if (m_unreachableLoads > 0) {
        m_unreachableLoads = 0;
        m_pollTimer.start(m_pollIntervalMs);
    }
}

void TodoListController::followReachability() {
    // Where the desktop tells when the network comes back, the list does not wait for its retry.
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online && m_store &&
                    m_store->offline() && m_started)
                    loadAndPace();
            });
}

void TodoListController::onPollTick() {
    advanceClock();
    if (!m_store)
        return;
    loadAndPace();
    ++m_pollTicks;
    const bool withEvents = m_pollTicks % 4 == 0;
    if (withEvents)
        loadEvents();
    emit polled(m_pollTicks, withEvents);
}

void TodoListController::loadEvents() {
    if (!m_events)
        return;
    const QDateTime now = m_now;
    withoutWaiting(m_events->loadEvents(now.addDays(-21), now.addDays(45)), QStringLiteral("Event load"));
}
