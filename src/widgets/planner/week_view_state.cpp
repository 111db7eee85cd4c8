// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "week_view_state.h"

#include "brenu_app.h"
#include "models/records/local_time.h"
#include "providers/plan_source.h"
#include "providers/todo_provider.h"
#include "services/net/failure_sentence.h"
#include "week_view_texts.h"

WeekViewState::WeekViewState(QObject* parent)
    : QObject(parent) {
    BrenuApp* app = BrenuApp::current();
    if (app)
        m_store = app->todoProvider();
    setPlanSource(app ? app->planSource() : new PlanSource(this));
    m_timer.setInterval(defaultRefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &WeekViewState::rebuild);
}

void WeekViewState::componentComplete() {
    // Without following, the period is pinned at load, so a refresh after midnight does not move
    // it on. rebuild reads the anchor, so this comes first.
    if (!m_followNow && !m_anchor)
        m_anchor = startFor(currentTime());
    rebuild();
    m_timer.start();
}

void WeekViewState::setSingleDay(bool singleDay) {
    if (singleDay == m_singleDay)
        return;
    // Set before the anchor is realigned, because startFor reads it.
    m_singleDay = singleDay;
    // Week to day shows the first day of the shown week; day to week the week of the shown day.
    if (m_anchor)
        m_anchor = startFor(*m_anchor);
    emit singleDayChanged();
    rebuild();
}

void WeekViewState::setFollowNow(bool follow) {
    if (follow == m_followNow)
        return;
    // Leaves the anchor alone: a pinned period stays on show until today() clears it.
    m_followNow = follow;
    rebuild();
}

void WeekViewState::setRefreshIntervalMs(int ms) {
    if (ms == m_timer.interval())
        return;
    m_timer.setInterval(ms);
    emit changed();
}

void WeekViewState::setPlanSource(PlanSource* source) {
    // Otherwise the old source would go on triggering rebuilds.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &PlanSource::changed, this, &WeekViewState::rebuild);
}

QDateTime WeekViewState::currentTime() const {
    return m_source ? m_source->now() : QDateTime::currentDateTime();
}

QDateTime WeekViewState::startFor(const QDateTime& when) const {
    if (m_source)
        return m_source->periodStart(when, m_singleDay);
    return localMidnight(when.toLocalTime().date());
}

QDateTime WeekViewState::start() const {
    // The anchor wins, then the time of the last rebuild; the clock is asked only before the first
    // rebuild, while m_now is invalid.
    return startFor(m_anchor.value_or(m_now.isValid() ? m_now : currentTime()));
}

bool WeekViewState::isCurrent() const {
    return start() == startFor(m_now);
}

void WeekViewState::rebuild() {
    // Comes first, because start() falls back to m_now; this is how an unpinned view moves on to
    // the next day or week.
    m_now = currentTime();
    m_plan = m_source ? m_source->plan(start(), m_singleDay, m_now) : WeekPlan();
    QVariantList undated;
    for (const Todo& todo : m_plan.undated())
        undated.append(undatedCard(todo));
    if (undated != m_undated) {
        m_undated = undated;
        emit undatedChanged();
    }
    // Emitted even for an equal plan, as m_now has moved and the texts built from it may differ.
    emit changed();
}

void WeekViewState::step(int direction) {
    const QDateTime from = startFor(m_anchor.value_or(m_now));
    // Only the sign of direction counts, so -3 also goes back one period. Setting the anchor pins
    // the view, even when it was following the time.
    m_anchor = startFor(addCalendarDays(from, (direction < 0 ? -1 : 1) * (m_singleDay ? 1 : 7)));
    rebuild();
}

void WeekViewState::today() {
    if (m_followNow)
        m_anchor.reset();
    else
        m_anchor = startFor(currentTime());
    rebuild();
}

QString WeekViewState::weekTitle() const {
    return weekBarTitle(m_plan);
}

QString WeekViewState::gridTitle() const {
    return gridBarTitle(m_plan, m_singleDay);
}

QString WeekViewState::deadlineText() const {
    return deadlineCountText(m_plan.deadlines());
}

QString WeekViewState::todayText() const {
    return m_singleDay ? QStringLiteral("Today") : QStringLiteral("This week");
}

QString WeekViewState::backTip() const {
    return m_singleDay ? QStringLiteral("Previous day") : QStringLiteral("Previous week");
}

QString WeekViewState::forwardTip() const {
    return m_singleDay ? QStringLiteral("Next day") : QStringLiteral("Next week");
}

QString WeekViewState::runningTitle() const {
    const std::optional<PlacedTask>& running = m_plan.running();
    if (!running)
        return {};
    // Relies on a running item without a task having an event.
    return running->todo() ? running->todo()->title() : running->event()->summary();
}

QString WeekViewState::runningLine() const {
    const std::optional<PlacedTask>& running = m_plan.running();
    return running ? nowBannerLine(*running, m_plan.moreRunning(), m_now) : QString();
}

QVariant WeekViewState::runningTodo() const {
    const std::optional<PlacedTask>& running = m_plan.running();
    if (!running || !running->todo())
        return {};
    return QVariant::fromValue(*running->todo());
}

void WeekViewState::reschedule(const QVariant& todo, const QDateTime& deadline, int estimatedMinutes) {
    if (!todo.canConvert<Todo>())
        return;
    // The returned task is not awaited, so a failure shows only through rescheduleFailed.
    storeReschedule(todo.value<Todo>(), deadline, estimatedMinutes);
}

// The parameters are taken by value, since the coroutine can outlive the caller's objects while it
// is suspended.
QCoro::Task<> WeekViewState::storeReschedule(Todo todo, QDateTime deadline, int estimatedMinutes) {
    // This object may be destroyed during the co_await, so afterwards it is reached only through
    // the QPointer.
    QPointer<WeekViewState> self(this);
    QPointer<TodoProvider> store = m_store;
    if (!store)
        co_return;
    try {
        co_await store->reschedule(todo, deadline, estimatedMinutes);
    } catch (const std::exception& error) {
        const QString sentence = failureSentence(error, u"Rescheduling a task");
        if (self)
            emit self->rescheduleFailed(sentence);
    }
}
