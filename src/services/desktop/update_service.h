// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

// A newer version of the app that the user could install.
struct AvailableUpdate {
    QString version;
    QUrl address;
};

// Asks whether a newer app exists. This build has no update source, so the answer is always that
// none does; the gate already waits for it so a source can be added without touching the screens.
class UpdateService {
public:
    static UpdateService& instance();

    // Never fails.
    QCoro::Task<std::optional<AvailableUpdate>> check();

private:
    UpdateService() = default;
};
