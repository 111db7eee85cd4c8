// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `content`, readable and writable by the user alone, in one step:
// a crash leaves the old file or the new one. A file that already holds exactly this content, for
// the user alone, is left as it is: a start repeats some of these writes, and each replacement
// costs a sync to disk on the start's path. False, with `error` set, when it could not be written.
bool writePrivateFile(const QString& path, const QByteArray& content, QString* error);
