// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

import QtQuick

// How an all-day chip hands itself to the grid that carries it over the hours: the chip reports,
// the grid answers. The chips know this small object rather than the grid, which holds them.
QtObject {
    // The chip being carried, or null.
    property Item source: null

    signal started(var todo, Item chip)
    // `x` and `y` are in `item`'s own coordinates.
    signal moved(Item item, real x, real y)
    signal ended(Item item, real x, real y)
    signal cancelled()
}
