// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/private_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Replaces a file in one step with permissions for the user alone, unless alreadyHolds() finds the
// same bytes there under no wider permissions. The mask names both the owner and the user bits,
// since Qt can report both for one's own file.
constexpr QFileDevice::Permissions userAlone =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

bool alreadyHolds(const QString& path, const QByteArray& content) {
    QFile file(path);
    // The cheap checks come before reading the contents. For a missing file and empty content both
    // sizes are 0, and it is the failing open() that leads to the write.
    if ((file.permissions() & ~userAlone) != 0 || file.size() != content.size() ||
        !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == content;
}

} // namespace

bool writePrivateFile(const QString& path, const QByteArray& content, QString* error) {
    if (alreadyHolds(path, content))
        return true;
    QSaveFile file(path);
    // The steps work on a temporary file that commit() renames over the target, so a failure at
    // any of them leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(content) < 0 ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
