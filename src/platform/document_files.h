// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>

// Files the user picks and the copies saved into the documents folder. Reading and writing run on a
// worker thread in chunks, so a large file neither freezes the window nor goes without progress.

// The user's documents folder.
QString documentsFolder();

// The name a saved copy of a file called `name` is offered under: its last component ("/" and "\"
// both separate), without the invisible characters that disguise a name and without leading dots,
// so a copy never lands outside the folder chosen nor as a hidden file such as ".bashrc". A name
// with nothing usable left is offered as "attachment".
QString copyNameFor(const QString& name);

// Reading or writing a file the user chose failed; `what()` is a sentence for the user that names it.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How writeLocalFile treats a file that is already there.
enum class ExistingFile {
    Keep,    // fail with "... already exists." and leave it as it was
    Replace, // replace it once the new contents are wholly written
};

// Called on the thread of the coroutine's caller with the bytes done and the total.
using TransferProgress = std::function<void(qint64 done, qint64 total)>;

// The whole contents of a local file. Throws FileError with a sentence for the user when the
// file cannot be read.
QCoro::Task<QByteArray> readLocalFile(QString path, QObject* context, TransferProgress progress);

// Writes `bytes` to `path`. A new file is readable by the user alone; a replaced one keeps its
// permissions. Throws FileError with a sentence for the user when it cannot.
QCoro::Task<> writeLocalFile(QString path, QByteArray bytes, ExistingFile existing, QObject* context,
                             TransferProgress progress);
