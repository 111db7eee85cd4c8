// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>

// The device facilities the app prepares at start and after its first frame. Each catches its own
// failure and logs it; none can stop the start.
namespace device_startup {

// Prepares local notifications before the first frame.
QCoro::Task<> initNotifications();
// Registers the periodic background refresh where the platform has a scheduler for it.
QCoro::Task<> initBackgroundRefresh();
// Lets the home-screen widget's links reach the app.
void registerWidgetInteraction();
// Asks the user once per start for permission to show reminders.
QCoro::Task<> requestNotificationPermission();

} // namespace device_startup
