#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>

// Files the user picks and the copies saved into the documents folder. Reading and writing run on a
// worker thread in chunks, so a large file neither freezes the window nor goes without progress.

// The user's documents folder.
QString documentsFolder();

// Where a saved copy of a file called `name` goes: directly inside `folder`, under the last
// component of `name` ("/" and "\" both separate). A name that has no usable last component ("",
// ".", "..") is saved as "attachment".
QString copyPathFor(const QString& folder, const QString& name);

// Called on the thread of the coroutine's caller with the bytes done and the total.
using TransferProgress = std::function<void(qint64 done, qint64 total)>;

// The whole contents of a local file. Throws std::runtime_error with a sentence for the user when the
// file cannot be read.
QCoro::Task<QByteArray> readLocalFile(QString path, QObject* context, TransferProgress progress);

// Writes `bytes` to `path`, replacing a file of that name only once all of it is written. Throws
// std::runtime_error with a sentence for the user when it cannot.
QCoro::Task<> writeLocalFile(QString path, QByteArray bytes, QObject* context, TransferProgress progress);
