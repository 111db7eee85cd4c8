// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/keychain_secure_storage.h"
#include "platform/log_categories.h"

#include <QCoroSignal>
#include <QTimer>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

// Stores secrets through one-shot qtkeychain jobs, each built by makeJob() and awaited by run().
// The operations ask the keychain until one fails and calls fallBackToMemory(); a missing entry on
// read or remove is no failure. From then on m_fallback sends them to m_memory, including the
// value whose write has just failed, so the same run can read it back.
struct JobDeleter {
    // The coroutine resumes from the job's own `finished` signal, so the job may still be on the
    // call stack; its deletion is left to the event loop.
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};

template <typename JobType>
std::unique_ptr<JobType, JobDeleter> makeJob(const QString& service, const QString& key) {
    std::unique_ptr<JobType, JobDeleter> job(new JobType(service));
    // The unique_ptr owns the job and keeps it alive while its error and text are read; with
    // auto-delete on, the job would schedule its own deletion too.
    job->setAutoDelete(false);
    // A plain settings file is exactly what the tokens must never end up in.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job only after the caller is waiting for `finished`, so a backend that reports at once
// (no keychain at all) is not missed.
QCoro::Task<> run(QKeychain::Job* job) {
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecureStorage::KeychainSecureStorage(QString service)
    : m_service(std::move(service)) {}

void KeychainSecureStorage::fallBackToMemory(const QString& error) {
    // Several operations may be under way when the keychain fails; only the first one logs it.
    if (m_fallback)
        return;
    m_fallback = true;
    qCDebug(lcDesktop).noquote() << "Secure storage unavailable, the session is kept in memory for this run:"
                                 << error;
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key) {
    if (!m_fallback) {
        auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
        co_await run(job.get());
        if (job->error() == QKeychain::NoError)
            co_return job->textData();
        if (job->error() == QKeychain::EntryNotFound)
            co_return std::nullopt;
        fallBackToMemory(job->errorString());
    }
    co_return m_memory.value(key);
}

QCoro::Task<> KeychainSecureStorage::write(QString key, QString value) {
    if (!m_fallback) {
        auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
        job->setTextData(value);
        co_await run(job.get());
        if (job->error() == QKeychain::NoError)
            co_return;
        fallBackToMemory(job->errorString());
    }
    m_memory.setValue(key, value);
}

QCoro::Task<> KeychainSecureStorage::remove(QString key) {
    // Done before the keychain is asked, so that if the deletion fails and turns on the fallback,
    // later reads find nothing in memory.
    m_memory.removeValue(key);
    if (m_fallback)
        co_return;
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        fallBackToMemory(job->errorString());
}
