// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/planning/schedule_plan.h"
#include "models/records/calendar_event.h"
#include "models/records/todo.h"

#include <QCoroTask>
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
class TodoProvider;

// The planner's own state, for the compact week view and the wide layout's week and day body: the
// period on show, its plan from the app's PlanSource, rebuilt when the plan's inputs change and
// every 30 seconds so the banner and the now line follow the clock, and the words of the bars and
// the now banner.
class WeekViewState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool singleDay READ singleDay WRITE setSingleDay NOTIFY singleDayChanged)
    // The wide layout follows the current period until the user pages; the week view keeps the
    // period it opened on.
    Q_PROPERTY(bool followNow READ followNow WRITE setFollowNow NOTIFY changed)
    Q_PROPERTY(int refreshIntervalMs READ refreshIntervalMs WRITE setRefreshIntervalMs NOTIFY changed)
    Q_PROPERTY(QVariant plan READ planValue NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(QDateTime start READ start NOTIFY changed)
    Q_PROPERTY(bool isCurrent READ isCurrent NOTIFY changed)
    Q_PROPERTY(QString weekTitle READ weekTitle NOTIFY changed)
    Q_PROPERTY(QString gridTitle READ gridTitle NOTIFY changed)
    Q_PROPERTY(QString deadlineText READ deadlineText NOTIFY changed)
    Q_PROPERTY(QString todayText READ todayText NOTIFY changed)
    Q_PROPERTY(QString backTip READ backTip NOTIFY changed)
    Q_PROPERTY(QString forwardTip READ forwardTip NOTIFY changed)
    Q_PROPERTY(bool hasRunning READ hasRunning NOTIFY changed)
    Q_PROPERTY(QString runningTitle READ runningTitle NOTIFY changed)
    Q_PROPERTY(QString runningLine READ runningLine NOTIFY changed)
    Q_PROPERTY(QVariant runningTodo READ runningTodo NOTIFY changed)
    Q_PROPERTY(QVariantList undated READ undated NOTIFY undatedChanged)

public:
    static constexpr int defaultRefreshIntervalMs = 30000;

    explicit WeekViewState(QObject* parent = nullptr);

    bool singleDay() const { return m_singleDay; }
    void setSingleDay(bool singleDay);
    bool followNow() const { return m_followNow; }
    void setFollowNow(bool follow);
    int refreshIntervalMs() const { return m_timer.interval(); }
    void setRefreshIntervalMs(int ms);

    void classBegin() override {}
    // Opens on the period that contains now, once the view has said whether it shows one day.
    void componentComplete() override;

    // Where the plan comes from; the app's own unless a test hands in another. Not owned.
    void setPlanSource(PlanSource* source);

    const WeekPlan& plan() const { return m_plan; }
    QVariant planValue() const { return QVariant::fromValue(m_plan); }
    QDateTime now() const { return m_now; }
    // The first day on show.
    QDateTime start() const;
    bool isCurrent() const;
    QString weekTitle() const;
    QString gridTitle() const;
    QString deadlineText() const;
    QString todayText() const;
    QString backTip() const;
    QString forwardTip() const;
    bool hasRunning() const { return m_plan.running().has_value(); }
    QString runningTitle() const;
    QString runningLine() const;
    // The running task, or null when nothing runs or an event does.
    QVariant runningTodo() const;
    QVariantList undated() const { return m_undated; }

    // The first day of the period that contains `when`.
    QDateTime startFor(const QDateTime& when) const;
    Q_INVOKABLE void step(int direction);
    Q_INVOKABLE void today();
    Q_INVOKABLE void rebuild();

    // Stores a gesture's new deadline and estimate. A refusal is told through rescheduleFailed.
    Q_INVOKABLE void reschedule(const QVariant& todo, const QDateTime& deadline, int estimatedMinutes);

signals:
    void changed();
    void singleDayChanged();
    void undatedChanged();
    // The service refused a reschedule; `message` is its sentence.
    void rescheduleFailed(const QString& message);

private:
    QCoro::Task<> storeReschedule(Todo todo, QDateTime deadline, int estimatedMinutes);
    QDateTime currentTime() const;

    QPointer<PlanSource> m_source;
    QPointer<TodoProvider> m_store;

    bool m_singleDay = false;
    bool m_followNow = false;
    std::optional<QDateTime> m_anchor;
    QTimer m_timer;
    WeekPlan m_plan;
    QDateTime m_now;
    QVariantList m_undated;
};
