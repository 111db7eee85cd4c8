// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "immersive_controller.h"

#include "brenu_app.h"
#include "models/planning/schedule_duration.h"
#include "models/planning/timeline_geometry.h"
#include "models/records/local_time.h"
#include "providers/plan_source.h"

#include <algorithm>

namespace {

// Drives a schedule grid showing one day or seven: which period is shown, how tall an hour is, how
// far the grid is scrolled and when the controls hide. rebuild reads the time and the plan again
// and then calls relayout, which recomputes the line for now and the scroll offset; scrolling and
// zooming need just relayout. While m_follow is set and now is in view, relayout chooses the
// offset itself, so code that sets its own scroll position has to clear that flag first.
const double shortestHour = 14;
const double tallestHour = 600;
// The share of the viewport above the line for now when following: 336 of 800.
const double nowHeightInView = 0.42;

} // namespace

namespace immersive {

HourRange gridBounds(const WeekPlan& plan) {
    HourRange range;
    for (const DayPlan& day : plan.days()) {
        for (const PlacedTask& item : day.timed()) {
            // An item that runs into the next day (an event ending at midnight) reaches 24:00.
            const MinuteRange minutes = blockMinutes(day, item);
            // The range only widens to whole hours around the tasks, starting from HourRange's
            // defaults. A task from 9:20 to 10:05 needs hours 9 to 11, since (605 + 59) / 60 is
            // 11.
            range.first = std::min(range.first, minutes.first / 60);
            range.last = std::max(range.last, std::min((minutes.last + 59) / 60, 24));
        }
    }
    return range;
}

double clampOffset(double offset, double viewport, int hours, double hourHeight) {
    // The inner max matters when the grid is shorter than the viewport: 10 hours of 60 in a
    // viewport of 800 would give an upper limit of -200, and std::clamp needs limits in order. In
    // a viewport of 400 the limit is 200.
    return std::clamp(offset, 0.0, std::max(0.0, hours * hourHeight - viewport));
}

double followOffset(double nowY, double viewport, int hours, double hourHeight) {
    return clampOffset(nowY - nowHeightInView * viewport, viewport, hours, hourHeight);
}

std::optional<double> nowY(const QDateTime& anchor, bool singleDay, const QDateTime& now, HourRange hours,
                           double hourHeight) {
    const QDateTime end = addCalendarDays(anchor, singleDay ? 1 : 7);
    // The end is exclusive, so midnight after the last day belongs to the next period.
    if (now < anchor || now >= end)
        return std::nullopt;
    const QTime time = now.toLocalTime().time();
    const int minute = time.hour() * 60 + time.minute();
    if (minute < hours.first * 60 || minute > hours.last * 60)
        return std::nullopt;
    // With hours from 7 and 60 per hour, 9:30 gives (570 - 420) / 60 * 60 = 150.
    return (minute - hours.first * 60) / 60.0 * hourHeight;
}

} // namespace immersive

ImmersiveController::ImmersiveController(QObject* parent)
    : QObject(parent) {
    BrenuApp* app = BrenuApp::current();
    // Without a running app the controller makes a source of its own and owns it as parent.
    setPlanSource(app ? app->planSource() : new PlanSource(this));
    m_tick.setInterval(defaultTickMs);
    connect(&m_tick, &QTimer::timeout, this, &ImmersiveController::rebuild);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(defaultHideDelayMs);
    connect(&m_hideTimer, &QTimer::timeout, this, &ImmersiveController::hideControls);
}

void ImmersiveController::componentComplete() {
    m_now = currentTime();
    // Set again even if a property setter already caused a rebuild, so the first view starts from
    // the current time and the final span.
    m_anchor = startFor(m_now);
    rebuild();
    m_tick.start();
    wake();
}

void ImmersiveController::setPlanSource(PlanSource* source) {
    // A replaced source must no longer trigger rebuilds here.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &PlanSource::changed, this, &ImmersiveController::rebuild);
}

QDateTime ImmersiveController::currentTime() const {
    return m_source ? m_source->now() : QDateTime::currentDateTime();
}

void ImmersiveController::setSingleDayInput(bool singleDay) {
    if (singleDay == m_singleDay)
        return;
    m_singleDay = singleDay;
    // The shown period is aligned to the new span, without the jump to the present that setSpan
    // makes.
    if (m_anchor.isValid())
        m_anchor = startFor(m_anchor);
    rebuild();
}

void ImmersiveController::setViewportHeight(double height) {
    if (qFuzzyCompare(height, m_viewport))
        return;
    m_viewport = height;
    relayout();
}

void ImmersiveController::setHideDelayMs(int ms) {
    if (ms == m_hideTimer.interval())
        return;
    m_hideTimer.setInterval(ms);
    emit changed();
}

void ImmersiveController::setTickIntervalMs(int ms) {
    if (ms == m_tick.interval())
        return;
    m_tick.setInterval(ms);
    emit changed();
}

QDateTime ImmersiveController::startFor(const QDateTime& moment) const {
    if (m_source)
        return m_source->periodStart(moment, m_singleDay);
    return localMidnight(moment.toLocalTime().date());
}

void ImmersiveController::rebuild() {
    m_now = currentTime();
    // The start is filled in only while unset, so a tick moves the line for now but not the shown
    // period.
    if (!m_anchor.isValid())
        m_anchor = startFor(m_now);
    m_plan = m_source ? m_source->plan(m_anchor, m_singleDay, m_now) : WeekPlan();
    m_hours = immersive::gridBounds(m_plan);
    emit changed();
    relayout();
}

void ImmersiveController::relayout() {
    m_nowY = immersive::nowY(m_anchor, m_singleDay, m_now, m_hours, m_hourHeight);
    // When now lies outside the grid the offset is merely kept in bounds, and following resumes
    // once now is back in view.
    if (m_follow && m_nowY)
        m_offset = immersive::followOffset(*m_nowY, m_viewport, hours(), m_hourHeight);
    else
        m_offset = immersive::clampOffset(m_offset, m_viewport, hours(), m_hourHeight);
    emit layoutChanged();
}

void ImmersiveController::wake() {
    // Restarting the timer gives the full delay after each interaction.
    m_hideTimer.stop();
    if (!m_controlsShown) {
        m_controlsShown = true;
        emit controlsShownChanged();
    }
    m_hideTimer.start();
}

void ImmersiveController::hideControls() {
    if (!m_controlsShown)
        return;
    m_controlsShown = false;
    emit controlsShownChanged();
}

void ImmersiveController::step(int direction) {
    // Only the sign of direction counts, and 0 steps forward.
    m_anchor = startFor(addCalendarDays(m_anchor, (direction < 0 ? -1 : 1) * (m_singleDay ? 1 : 7)));
    m_follow = false;
    m_offset = 0;
    rebuild();
    wake();
}

void ImmersiveController::setSpan(bool singleDay) {
    // Looking at the present, switching jumps to today or this week; looking elsewhere, it keeps
    // the shown day or the week that contains it.
    const QDateTime shownEnd = addCalendarDays(m_anchor, m_singleDay ? 1 : 7);
    const bool present = m_anchor <= m_now && m_now < shownEnd;
    const QDateTime reference = present ? m_now : m_anchor;
    // Must come after shownEnd is worked out, which needs the old span.
    m_singleDay = singleDay;
    m_anchor = startFor(reference);
    m_follow = true;
    rebuild();
    wake();
}

void ImmersiveController::zoom(double target, double anchorY) {
    target = std::clamp(target, shortestHour, tallestHour);
    if (target == m_hourHeight)
        return;
    // The position under anchorY in hours, which stays under it after zooming. With offset 120,
    // anchorY 180 and 60 per hour it is 5; at 120 per hour the new offset is 5 * 120 - 180 = 420.
    // While following, relayout replaces that offset.
    const double fraction = (m_offset + anchorY) / m_hourHeight;
    m_hourHeight = target;
    m_offset = immersive::clampOffset(fraction * target - anchorY, m_viewport, hours(), m_hourHeight);
    relayout();
}

void ImmersiveController::followNow() {
    m_follow = true;
    relayout();
    wake();
}

void ImmersiveController::setOffset(double offset) {
    m_follow = false;
    m_offset = immersive::clampOffset(offset, m_viewport, hours(), m_hourHeight);
    relayout();
}

void ImmersiveController::wheel(double deltaY, double x, double y, double rulerWidth) {
    // Over the ruler the wheel zooms: a positive delta shrinks an hour of 60 to about 52, a
    // negative one grows it to 69. Elsewhere it scrolls.
    if (x < rulerWidth)
        zoom(m_hourHeight * (deltaY >= 0 ? 1 / 1.15 : 1.15), y);
    else
        setOffset(m_offset + deltaY);
    wake();
}

void ImmersiveController::dragStart(double y) {
    m_gestureHeight = m_hourHeight;
    m_gestureOffset = m_offset;
    m_gestureY = y;
    wake();
}

void ImmersiveController::dragMove(double y) {
    // Measured from where the drag began, so moves do not add up twice: from 300 to 250 scrolls 50
    // further down.
    setOffset(m_gestureOffset - (y - m_gestureY));
}

void ImmersiveController::pinchStart(double focalY) {
    dragStart(focalY);
}

void ImmersiveController::pinchUpdate(double scale) {
    m_follow = false;
    // The scale is applied to the height at the start of the pinch; applying it to the current
    // height would compound it with each update.
    zoom(m_gestureHeight * scale, m_gestureY);
}

QString ImmersiveController::bannerTitle() const {
    const std::optional<PlacedTask>& running = m_plan.running();
    if (!running)
        return {};
    return running->todo() ? running->todo()->title() : running->event()->summary();
}

QString ImmersiveController::bannerLine() const {
    const std::optional<PlacedTask>& running = m_plan.running();
    if (!running)
        return {};
    // Uses the time of the last rebuild, so the countdown advances with the tick.
    QString line = spokenDuration(running->window().minutesLeft(m_now)) + QStringLiteral(" left");
    if (m_plan.moreRunning() >= 1)
        line += QStringLiteral("   +%1 more").arg(m_plan.moreRunning());
    return line;
}
