#include "providers/auth_provider.h"

#include "services/api_client.h"

#include <QDebug>
#include <exception>

AuthProvider::AuthProvider(ApiClient* api, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_service(api) {}

QCoro::Task<> AuthProvider::bootstrap() {
    co_await m_api->loadTokens();
    if (!m_api->access() || !m_api->refresh()) {
        m_status = AuthStatus::Unauthenticated;
    } else {
        bool checked = false;
        try {
            m_user = co_await m_service.me();
            checked = true;
        } catch (const std::exception& error) {
            qDebug().noquote() << "Session check failed:" << error.what();
        }
        if (checked) {
            m_status = AuthStatus::Authenticated;
        } else {
            co_await m_api->clearTokens();
            m_status = AuthStatus::Unauthenticated;
        }
    }
    emit changed();
}

QCoro::Task<> AuthProvider::_run(std::function<QCoro::Task<User>()> call) {
    m_busy = true;
    emit changed();
    std::exception_ptr failure;
    try {
        m_user = co_await call();
    } catch (...) {
        failure = std::current_exception();
    }
    m_busy = false;
    if (failure) {
        emit changed();
        std::rethrow_exception(failure);
    }
    m_status = AuthStatus::Authenticated;
    emit changed();
}

// The call handed to _run is a named value: GCC 12 destroys a temporary passed by value into a
// coroutine twice.
QCoro::Task<> AuthProvider::login(QString email, QString password) {
    const std::function<QCoro::Task<User>()> call = [this, email, password] {
        return m_service.login(email, password);
    };
    co_await _run(call);
}

QCoro::Task<> AuthProvider::registerAccount(QString email, QString username, QString name, QString password) {
    const std::function<QCoro::Task<User>()> call = [this, email, username, name, password] {
        return m_service.registerAccount(email, name, password, username);
    };
    co_await _run(call);
}

QCoro::Task<> AuthProvider::logout() {
    co_await m_service.logout();
    m_user.reset();
    m_status = AuthStatus::Unauthenticated;
    emit changed();
}

void AuthProvider::requestLogout() {
    logout();
}

QCoro::Task<> AuthProvider::updateProfile(ProfileChanges changes) {
    m_user = co_await m_service.updateProfile(changes);
    emit changed();
}
