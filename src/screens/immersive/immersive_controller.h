// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/planning/schedule_plan.h"
#include "models/records/calendar_event.h"
#include "models/records/todo.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class PlanSource;

// The hours the immersive timeline shows: never less than 08:00 to 18:00.
struct HourRange {
    int first = 8;
    int last = 18;
    friend bool operator==(const HourRange&, const HourRange&) = default;
};

namespace immersive {

// The hours of the plan's timed items, widened to at least 08:00 to 18:00. An item that began the
// evening before counts from 00:00; an end with minutes counts up to the next whole hour.
HourRange gridBounds(const WeekPlan& plan);

// `offset` held within the content of `hours` hours at `hourHeight` in a view `viewport` tall.
double clampOffset(double offset, double viewport, int hours, double hourHeight);

// The offset that keeps the now line 42% of the way down the view, held within the content.
double followOffset(double nowY, double viewport, int hours, double hourHeight);

// Height of now in the content, or none when now is not in the days on show or outside the hours.
std::optional<double> nowY(const QDateTime& anchor, bool singleDay, const QDateTime& now, HourRange hours,
                           double hourHeight);

} // namespace immersive

// The immersive timeline's state: the span on show, zoom and scroll, following the clock, and the
// control bar that fades out three seconds after the last input. QML only draws what it says.
class ImmersiveController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool singleDay READ singleDay WRITE setSingleDayInput NOTIFY changed)
    Q_PROPERTY(double hourHeight READ hourHeight NOTIFY layoutChanged)
    Q_PROPERTY(double offset READ offset NOTIFY layoutChanged)
    Q_PROPERTY(bool follow READ follow NOTIFY layoutChanged)
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsShownChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY layoutChanged)
    Q_PROPERTY(int hideDelayMs READ hideDelayMs WRITE setHideDelayMs NOTIFY changed)
    Q_PROPERTY(int tickIntervalMs READ tickIntervalMs WRITE setTickIntervalMs NOTIFY changed)
    Q_PROPERTY(QVariant plan READ planValue NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(int firstHour READ firstHour NOTIFY changed)
    Q_PROPERTY(int lastHour READ lastHour NOTIFY changed)
    Q_PROPERTY(bool hasNow READ hasNow NOTIFY layoutChanged)
    Q_PROPERTY(double nowY READ nowYValue NOTIFY layoutChanged)
    Q_PROPERTY(int undatedCount READ undatedCount NOTIFY changed)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY changed)
    Q_PROPERTY(QString bannerLine READ bannerLine NOTIFY changed)

public:
    static constexpr double openingHourHeight = 64;
    static constexpr int defaultTickMs = 20000;
    static constexpr int defaultHideDelayMs = 3000;

    explicit ImmersiveController(QObject* parent = nullptr);

    void classBegin() override {}
    // Opens on the period that contains now and shows the controls for their first seconds.
    void componentComplete() override;

    // Where the plan and the clock come from; the app's own unless a test hands in another. Not
    // owned.
    void setPlanSource(PlanSource* source);

    bool singleDay() const { return m_singleDay; }
    // The opener's span, before the screen opens.
    void setSingleDayInput(bool singleDay);
    double hourHeight() const { return m_hourHeight; }
    double offset() const { return m_offset; }
    bool follow() const { return m_follow; }
    bool controlsShown() const { return m_controlsShown; }
    double viewportHeight() const { return m_viewport; }
    void setViewportHeight(double height);
    int hideDelayMs() const { return m_hideTimer.interval(); }
    void setHideDelayMs(int ms);
    int tickIntervalMs() const { return m_tick.interval(); }
    void setTickIntervalMs(int ms);
    const WeekPlan& plan() const { return m_plan; }
    QVariant planValue() const { return QVariant::fromValue(m_plan); }
    QDateTime now() const { return m_now; }
    QDateTime anchor() const { return m_anchor; }
    int firstHour() const { return m_hours.first; }
    int lastHour() const { return m_hours.last; }
    int hours() const { return m_hours.last - m_hours.first; }
    bool hasNow() const { return m_nowY.has_value(); }
    double nowYValue() const { return m_nowY.value_or(-1); }
    int undatedCount() const { return int(m_plan.undated().size()); }
    QString bannerTitle() const;
    QString bannerLine() const;

    QDateTime startFor(const QDateTime& moment) const;
    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void wake();
    Q_INVOKABLE void step(int direction);
    Q_INVOKABLE void setSpan(bool singleDay);
    Q_INVOKABLE void zoom(double target, double anchorY);
    Q_INVOKABLE void zoomBy(double factor) { zoom(m_hourHeight * factor, m_viewport / 2); }
    Q_INVOKABLE void followNow();
    // The wheel zooms over the ruler and scrolls elsewhere.
    Q_INVOKABLE void wheel(double deltaY, double x, double y, double rulerWidth);
    Q_INVOKABLE void dragStart(double y);
    Q_INVOKABLE void dragMove(double y);
    Q_INVOKABLE void pinchStart(double focalY);
    Q_INVOKABLE void pinchUpdate(double scale);

signals:
    // A new plan (the span, the stores or the clock moved).
    void changed();
    // Zoom, scroll or the now line moved.
    void layoutChanged();
    void controlsShownChanged();

private:
    void setOffset(double offset);
    // Places the now line and, while following, scrolls to keep it in view.
    void relayout();
    void hideControls();

    QDateTime currentTime() const;

    QPointer<PlanSource> m_source;

    bool m_singleDay = false;
    QDateTime m_anchor;
    double m_hourHeight = openingHourHeight;
    double m_offset = 0;
    bool m_follow = true;
    bool m_controlsShown = true;
    double m_viewport = 0;
    QDateTime m_now;
    WeekPlan m_plan;
    HourRange m_hours;
    std::optional<double> m_nowY;
    // The height, offset and focal height when a drag or pinch began.
    double m_gestureHeight = 0;
    double m_gestureOffset = 0;
    double m_gestureY = 0;
    QTimer m_tick;
    QTimer m_hideTimer;
};
