// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screens/account/auth_gate_controller.h"

#include "platform/device_startup.h"
#include "services/desktop/update_service.h"

#include <QCoroTask>
#include <QPointer>

void AuthGateController::frameShown() {
    if (m_firstFrameSeen)
        return;
    // Set before the coroutine starts, because more frames can arrive while it is suspended and
    // must not launch it again.
    m_firstFrameSeen = true;
    afterFirstFrame();
}

void AuthGateController::afterFirstFrame() {
    QPointer<AuthGateController> self(this);
    [](QPointer<AuthGateController> self) -> QCoro::Task<> {
        co_await device_startup::requestNotificationPermission();
        if (!self)
            co_return;
        const std::optional<AvailableUpdate> update = co_await UpdateService::instance().check();
        if (!self)
            co_return;
        // No update source exists yet, so there is never anything to offer here.
        Q_UNUSED(update);
        self->m_firstFrameHandled = true;
        emit self->firstFrameHandledChanged();
    }(self);
}
