// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// The filter of the task list, in the order the filter pills show them.
namespace TodoFilters {
Q_NAMESPACE
enum class TodoFilter { All, Today, Active, Completed };
Q_ENUM_NS(TodoFilter)
} // namespace TodoFilters

using TodoFilter = TodoFilters::TodoFilter;
