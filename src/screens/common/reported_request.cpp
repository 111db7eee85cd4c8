/*
 * Awaits one request, turning a thrown exception into text.
 */
#include "screens/common/reported_request.h"

#include "services/api_exception.h"

#include <QCoroTask>

QCoro::Task<void> runReporting(QPointer<QObject> owner, std::function<QCoro::Task<void>()> call,
                               std::function<void(const QString&)> done) {
    QString failure;
    try {
        co_await call();
    } catch (const ApiException& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The owner may have been destroyed during the wait, so `done`, which may use it, is then
    // skipped.
    if (owner)
        done(failure);
}
