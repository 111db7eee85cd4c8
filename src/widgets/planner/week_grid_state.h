// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "models/planning/schedule_plan.h"
#include "models/planning/timeline_geometry.h"
#include "plan_item_model.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The week grid's state: the zoom, the opening placement, the blocks and chips of the plan on
// show, and the drag of a block or of a carried all-day task. Every position is computed here; the
// grid's QML only places what the models say. The state outlives the plans it is handed, so zoom
// and scroll stay as the user left them when the host rebuilds every 30 seconds.
class WeekGridState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime now READ now NOTIFY planChanged)
    Q_PROPERTY(double hourHeight READ hourHeight NOTIFY hourHeightChanged)
    Q_PROPERTY(double columnWidth READ columnWidth WRITE setColumnWidth NOTIFY columnWidthChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportHeightChanged)
    Q_PROPERTY(PlanItemModel* blocks READ blocks CONSTANT)
    Q_PROPERTY(PlanItemModel* chips READ chips CONSTANT)
    Q_PROPERTY(QVariantList dayHeads READ dayHeads NOTIFY dayHeadsChanged)
    Q_PROPERTY(int dayCount READ dayCount NOTIFY dayHeadsChanged)
    Q_PROPERTY(int todayIndex READ todayIndex NOTIFY dayHeadsChanged)
    Q_PROPERTY(double nowMinute READ nowMinute NOTIFY planChanged)
    Q_PROPERTY(double allDayHeight READ allDayHeight NOTIFY allDayHeightChanged)
    Q_PROPERTY(QVariantList undated READ undated NOTIFY undatedChanged)
    Q_PROPERTY(bool placed READ placed NOTIFY placedChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY dragChanged)
    Q_PROPERTY(int hoverDay READ hoverDay NOTIFY hoverChanged)
    Q_PROPERTY(double hoverTop READ hoverTop NOTIFY hoverChanged)
    Q_PROPERTY(double hoverHeight READ hoverHeight NOTIFY hoverChanged)
    Q_PROPERTY(QString hoverText READ hoverText NOTIFY hoverChanged)

public:
    static constexpr double shortestHour = 14;
    static constexpr double tallestHour = 600;
    static constexpr int dayMinutes = 24 * 60;
    static constexpr double openingHour = 56;
    static constexpr double zoomStep = 1.4;

    explicit WeekGridState(QObject* parent = nullptr);

    const WeekPlan& plan() const { return m_plan; }
    QDateTime now() const { return m_now; }
    // Shows a new plan built at `now`; blocks and chips that did not change stay as they are.
    void show(const WeekPlan& plan, const QDateTime& now);
    Q_INVOKABLE void show(const QVariant& plan, const QDateTime& now);

    double hourHeight() const { return m_hourHeight; }
    double columnWidth() const { return m_columnWidth; }
    void setColumnWidth(double width);
    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    PlanItemModel* blocks() const { return m_blocks; }
    PlanItemModel* chips() const { return m_chips; }
    QVariantList dayHeads() const { return m_dayHeads; }
    int dayCount() const { return int(m_plan.days().size()); }
    int todayIndex() const { return m_todayIndex; }
    // Minutes after midnight of now, for the now line.
    double nowMinute() const;
    double allDayHeight() const { return m_allDayHeight; }
    QVariantList undated() const { return m_undated; }
    bool placed() const { return m_placed; }

    // Zooming keeps the time under `anchorY` (pixels from the top of the visible hours) in place.
    // Each returns the new scroll offset of the hours, or the old one when nothing changed.
    Q_INVOKABLE double zoomTo(double targetHeight, double anchorY, double contentY);
    Q_INVOKABLE double zoom(double factor, double anchorY, double contentY);
    // A wheel turn over the hours (`angleDeltaY` as Qt reports it: negative toward the user): zooms
    // when over the ruler or with Control held, and returns the new offset; returns -1 when the wheel
    // should scroll instead.
    Q_INVOKABLE double wheel(double angleDeltaY, double x, double anchorY, bool control, double rulerWidth,
                             double contentY);
    // The opening placement, once in the grid's life: returns the scroll offset to open at, or -1
    // when it has run already or the hours have no height yet.
    Q_INVOKABLE double place(double viewportHeight);

    // Minutes snapped to 5 (at 60 pixels per hour or more) or 15.
    Q_INVOKABLE double snap(double minutes) const;
    // What a "+N more" block stands for, in the order of their lanes: maps with the title and
    // time its block would show, whether it is an event, and the task to open (none for events).
    Q_INVOKABLE QVariantList hiddenBehind(const QString& moreKey) const;
    // "HH:mm" of minutes after midnight, 1440 written 24:00.
    static QString clock(double minutes);

    // Moving and resizing a block of an editable task (by its row in `blocks`).
    Q_INVOKABLE bool startDrag(int row);
    Q_INVOKABLE void moveDrag(double dx, double dy);
    Q_INVOKABLE void resizeTop(double dy);
    Q_INVOKABLE void resizeBottom(double dy);
    // Ends the drag and asks for one reschedule.
    Q_INVOKABLE void endDrag();
    // Puts the block back and asks for nothing.
    Q_INVOKABLE void cancelDrag();
    bool dragging() const { return m_drag.has_value(); }

    // Carrying an all-day task (a `Todo`) over the day columns; `y` is in pixels from midnight.
    Q_INVOKABLE bool canCarry(const QVariant& todo) const;
    Q_INVOKABLE void carryEnter(const QVariant& todo);
    Q_INVOKABLE void hoverAt(int day, double y);
    Q_INVOKABLE void carryLeave();
    Q_INVOKABLE void dropOn(int day, double y, const QVariant& todo);
    int hoverDay() const { return m_hover ? m_hover->day : -1; }
    double hoverTop() const;
    double hoverHeight() const;
    QString hoverText() const;

signals:
    void planChanged();
    void hourHeightChanged();
    void columnWidthChanged();
    void viewportHeightChanged();
    void dayHeadsChanged();
    void allDayHeightChanged();
    void undatedChanged();
    void placedChanged();
    void dragChanged();
    void hoverChanged();
    // One per finished gesture: the task, its new deadline and estimate in minutes.
    void rescheduleRequested(const QVariant& todo, const QDateTime& deadline, int estimatedMinutes);

public:
    // The most lanes a cluster of overlapping blocks is drawn in; the last one says "+N more" when
    // the cluster needs more.
    static constexpr int lanesShown = 4;

private:
    struct Item {
        int day = 0;
        PlacedTask placed;
        MinuteRange minutes;
        QString timeText;
    };
    struct Drag {
        QString key;
        Todo todo;
        int originDay = 0;
        double originStart = 0;
        double originEnd = 0;
        int day = 0;
        double start = 0;
        double end = 0;
    };
    struct Hover {
        double minute = 0;
        int day = 0;
        int length = 0;
        friend bool operator==(const Hover&, const Hover&) = default;
    };

    void rebuild();
    // Appends the rows of one overlap cluster of day `day`: a block per item, or, when the cluster
    // needs more lanes than lanesShown, the items of the first lanes and one "+N more" block in the
    // last lane for the rest, so hundreds of deadlines at one time never make hundreds of blocks.
    void addCluster(const QList<std::pair<QString, Item>>& cluster, int day, qint64 nowMs,
                    QList<PlanItemRow>& rows, QHash<QString, Item>& items,
                    QHash<QString, QList<Item>>& hidden) const;
    void relayout();
    void setHourHeight(double height);
    PlanItemRow blockRow(const QString& key, const Item& item, qint64 nowMs) const;
    void placeBlock(PlanItemRow& row, const Item& item) const;
    double maxOffset() const;
    double minuteAt(double y, int length) const;
    QDateTime dayDate(int day) const;
    void setHover(std::optional<Hover> hover);

    // The items each "+N more" block stands for, by the block's key.
    QHash<QString, QList<Item>> m_hidden;
    WeekPlan m_plan;
    QDateTime m_now;
    double m_hourHeight = openingHour;
    double m_columnWidth = 1;
    double m_viewportHeight = 0;
    bool m_placed = false;
    PlanItemModel* m_blocks;
    PlanItemModel* m_chips;
    QHash<QString, Item> m_items;
    QVariantList m_dayHeads;
    QVariantList m_undated;
    int m_todayIndex = -1;
    double m_allDayHeight = 0;
    std::optional<Drag> m_drag;
    int m_carriedLength = 30;
    std::optional<Hover> m_hover;
};
