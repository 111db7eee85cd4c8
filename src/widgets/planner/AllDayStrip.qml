// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

pragma ComponentBehavior: Bound
import QtQuick
import Brenu

// One day's all-day items: a chip per line, or on a narrow day dots that flow in rows. Scrolls
// when they do not fit.
Flickable {
    id: strip

    property int day: 0
    property PlanItemModel chips
    property ChipCarrier carrier
    readonly property bool compact: width < 88
    readonly property int dotsPerRow: Math.max(1, Math.floor((width - 6 + 3) / 13))
    property int chipCount: 0
    signal openRequested(var todo)

    clip: true
    contentWidth: width
    contentHeight: compact ? Math.ceil(chipCount / dotsPerRow) * 13 + 6 : chipCount * 22 + 3
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    Repeater {
        id: repeater
        model: strip.chips
        onItemAdded: strip.recount()
        onItemRemoved: strip.recount()
        delegate: DayChip {
            id: chip
            required property int index
            required property var model
            readonly property int day: model.day
            readonly property int slot: model.slot
            objectName: model.projected ? "laterChip_" + model.todoId + "_" + model.day
                                        : "chip_" + (model.todoId >= 0 ? model.todoId : model.title)
            visible: day === strip.day
            compact: strip.compact
            x: compact ? 3 + (slot % strip.dotsPerRow) * 13 : 3
            y: compact ? 3 + Math.floor(slot / strip.dotsPerRow) * 13 : 3 + slot * 22
            width: compact ? 10 : strip.width - 6
            title: model.title
            itemColor: model.itemColor
            completed: model.completed
            projected: model.projected
            running: model.running
            todo: model.todo
            canCarry: model.canEdit && model.todoId >= 0
            carrier: strip.carrier
            onTapped: {
                if (chip.model.todoId >= 0)
                    strip.openRequested(chip.model.todo)
            }
            onDayChanged: strip.recount()
        }
    }

    function recount() {
        let n = 0
        for (let i = 0; i < repeater.count; ++i) {
            const item = repeater.itemAt(i)
            if (item && item.day === strip.day)
                ++n
        }
        chipCount = n
    }
}
