// common/: small helpers the screens share.

#pragma once

#include <QPointer>
#include <QString>
#include <functional>

namespace QCoro {
template <typename T> class Task;
}

// Runs `call` and hands its failure sentence (empty on success) to `done`, if `owner` still lives:
// how a settings control runs its one request and shows what went wrong.
QCoro::Task<void> runReporting(QPointer<QObject> owner, std::function<QCoro::Task<void>()> call,
                               std::function<void(const QString&)> done);
