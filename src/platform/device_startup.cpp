// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/device_startup.h"
#include "platform/log_categories.h"

namespace device_startup {

QCoro::Task<> initNotifications() {
    // Desktop notifications over D-Bus need no set-up before use.
    co_return;
}

QCoro::Task<> initBackgroundRefresh() {
    qCDebug(lcDesktop) << "Background refresh unavailable: the desktop has no periodic background scheduler";
    co_return;
}

void registerWidgetInteraction() {
    // The desktop widget's tick starts `brenu --complete-task N` (see link_command): that start
    // hands it to a running app over the session bus, or makes it itself without a window.
}

QCoro::Task<> requestNotificationPermission() {
    // The desktop shows notifications without asking.
    co_return;
}

} // namespace device_startup
