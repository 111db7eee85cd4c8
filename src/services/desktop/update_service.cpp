// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "services/desktop/update_service.h"

// Answers each update check with no update, through one instance built on first use.
UpdateService& UpdateService::instance() {
    static UpdateService service;
    return service;
}

QCoro::Task<std::optional<AvailableUpdate>> UpdateService::check() {
    co_return std::nullopt;
}
