// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "document_files.h"

#include "models/text/visible_text.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>
#include <stdexcept>

namespace {

// Reads and writes whole files on the worker pool and derives plain file names for copies.
// readLocalFile() and writeLocalFile() pass their work to startWithProgress() and await its
// future; the worker puts failures into Outcome as text, which becomes a FileError after the
// await. Data moves in chunks of 1 << 20 bytes (1 MiB), with progress reported after each through
// the promise.
constexpr qint64 chunkSize = 1 << 20;
// Progress is reported in thousandths, whatever the size, so the range fits an int.
constexpr int progressSteps = 1000;

// A non-empty error means failure, and then the bytes are not used. Writes leave the bytes empty.
struct Outcome {
    QByteArray bytes;
    QString error;
};

void reportProgress(QPromise<Outcome>& promise, qint64 done, qint64 total) {
    // Multiplies before dividing, since done / total in integers would be 0 until the end: 3 MiB
    // of 4 MiB gives 750. A total of 0 counts as finished, which also avoids dividing by zero.
    promise.setProgressValue(total > 0 ? int(done * progressSteps / total) : progressSteps);
}

// Starts `work` on the worker pool; its progress reaches `progress` on this thread. A plain function,
// not a coroutine, so the callables are never parameters of a coroutine frame.
QFuture<Outcome> startWithProgress(std::function<void(QPromise<Outcome>&)> work, QObject* context,
                                   TransferProgress progress, qint64 total) {
    QFuture<Outcome> future = QtConcurrent::run([work = std::move(work)](QPromise<Outcome>& promise) {
        promise.setProgressRange(0, progressSteps);
        work(promise);
    });
    // Owned by `context`, so progress ends when that object goes. The signals are connected before
    // setFuture(), so that none is missed.
    auto* watcher = new QFutureWatcher<Outcome>(context);
    QObject::connect(watcher, &QFutureWatcher<Outcome>::progressValueChanged, context,
                     [progress = std::move(progress), total](int value) {
                         // Turns thousandths back into bytes, so the figure is rounded: step 333
                         // of 1 MiB reports 349175. Step 1000 gives exactly the total.
                         if (progress)
                             progress(total * value / progressSteps, total);
                     });
    QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, watcher, &QObject::deleteLater);
    watcher->setFuture(future);
    return future;
}

} // namespace

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Keeps the last path component and strips leading dots and spaces: "docs/ .plan.txt " becomes
// "plan.txt". Names with nothing left, such as ".." or "docs/", become "attachment".
QString copyNameFor(const QString& name) {
    const QString visible = withoutHiddenControls(name);
    QString last = visible;
    // Both separators count on every platform, and the later one wins. With neither present the
    // result is -1 and the whole name is kept.
    const qsizetype cut =
        std::max(visible.lastIndexOf(QLatin1Char('/')), visible.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = visible.mid(cut + 1);
    qsizetype start = 0;
    while (start < last.size() && (last.at(start) == QLatin1Char('.') || last.at(start).isSpace()))
        ++start;
    last = last.mid(start).trimmed();
    return last.isEmpty() ? QStringLiteral("attachment") : last;
}

// The parameters are taken by value because the coroutine outlives the call expression, and
// references could dangle across the co_await.
QCoro::Task<QByteArray> readLocalFile(QString path, QObject* context, TransferProgress progress) {
    const qint64 total = QFileInfo(path).size();
    QFuture<Outcome> future = startWithProgress(
        [path](QPromise<Outcome>& promise) {
            QFile file(path);
            Outcome result;
            if (!file.open(QIODevice::ReadOnly)) {
                result.error = QStringLiteral("Could not read %1: %2")
                                   .arg(QFileInfo(path).fileName(), file.errorString());
                promise.addResult(result);
                return;
            }
            const qint64 size = file.size();
            result.bytes.reserve(size);
            while (!file.atEnd()) {
                const QByteArray chunk = file.read(chunkSize);
                // An empty chunk alone is no failure; only together with a file error does it end
                // the read, and the part read so far is dropped.
                if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
                    result.error = QStringLiteral("Could not read %1: %2")
                                       .arg(QFileInfo(path).fileName(), file.errorString());
                    result.bytes.clear();
                    break;
                }
                result.bytes.append(chunk);
                reportProgress(promise, result.bytes.size(), size);
            }
            promise.addResult(result);
        },
        context, std::move(progress), total);
    const Outcome outcome = co_await future;
    if (!outcome.error.isEmpty())
        throw FileError(outcome.error.toStdString());
    co_return outcome.bytes;
}

namespace {

// Writes `bytes` through `file`, open already; the error sentence, or nothing.
QString writeAll(QFileDevice& file, const QString& path, const QByteArray& bytes,
                 QPromise<Outcome>& promise) {
    // 2.5 MiB goes out as 1, 1 and 0.5 MiB. Empty input skips the loop and counts as success, so
    // an empty file can be written.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 length = std::min(chunkSize, bytes.size() - done);
        // A short write is a failure too, not just a result of -1.
        if (file.write(bytes.constData() + done, length) != length)
            return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        done += length;
        reportProgress(promise, done, bytes.size());
    }
    return {};
}

// QSaveFile writes to a temporary file and puts it in place of `path` at commit(), so a failure
// before that leaves the existing file as it was.
QString replaceFile(const QString& path, const QByteArray& bytes, QPromise<Outcome>& promise) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    if (QString error = writeAll(file, path, bytes, promise); !error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    return {};
}

// Creates the file only if no file of that name exists at the moment of creation, so nothing that
// appeared after the user chose the name is ever overwritten.
QString createFile(const QString& path, const QByteArray& bytes, QPromise<Outcome>& promise) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Looked up only after the open failed, to choose the message; NewOnly itself is what
        // keeps an existing file from being overwritten.
        if (QFileInfo::exists(path))
            return QStringLiteral("%1 already exists.").arg(path);
        return QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    }
    QString error = writeAll(file, path, bytes, promise);
    // QFile buffers writes, so an error such as a full disk may first appear here.
    if (error.isEmpty() && !file.flush())
        error = QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
    if (!error.isEmpty())
        file.remove(); // a partial copy is worse than none
    return error;
}

} // namespace

QCoro::Task<> writeLocalFile(QString path, QByteArray bytes, ExistingFile existing, QObject* context,
                             TransferProgress progress) {
    const qint64 total = bytes.size();
    // The worker gets its own path and bytes, so it does not depend on the coroutine frame.
    // Copying the QByteArray only shares its data.
    QFuture<Outcome> future = startWithProgress(
        [path, bytes, existing](QPromise<Outcome>& promise) {
            Outcome result;
            result.error = existing == ExistingFile::Replace ? replaceFile(path, bytes, promise)
                                                             : createFile(path, bytes, promise);
            promise.addResult(result);
        },
        context, std::move(progress), total);
    const Outcome outcome = co_await future;
    if (!outcome.error.isEmpty())
        throw FileError(outcome.error.toStdString());
}
