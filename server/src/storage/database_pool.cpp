// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/database_pool.h"

#include "storage/sqlite_backend.h"

// Lends out one writing connection by numbered tickets and the reading ones from a free list, with
// one mutex guarding both queues. What is taken must be released, a reader with the scope it was
// taken with, or later callers wait until DatabaseBusy. One list owns the readers; the other
// points to those that are idle.
DatabasePool::DatabasePool(std::unique_ptr<Database> writer, const std::string& location, std::size_t readers,
                           std::chrono::milliseconds longestWait)
    : m_writer(std::move(writer))
    , m_longestWait(longestWait) {
    for (std::size_t i = 0; i < readers; ++i) {
        if (m_writer->dialect() == Dialect::SQLite) {
            auto backend = std::make_unique<SqliteBackend>(location);
            backend->onlyRead();
            m_readers.push_back(std::make_unique<Database>(std::move(backend)));
        } else {
            m_readers.push_back(openDatabase(location));
        }
        m_freeReaders.push_back(m_readers.back().get());
    }
}

DatabasePool::~DatabasePool() = default;

Database& DatabasePool::takeWriter() {
    std::unique_lock lock(m_mutex);
    const auto ticket = m_nextTicket++;
    if (!m_writerTurn.wait_for(lock, m_longestWait, [&] { return m_serving == ticket; })) {
        // Gone from the queue: whoever serves this ticket passes it on at once.
        m_abandoned.insert(ticket);
        throw DatabaseBusy();
    }
    return *m_writer;
}

void DatabasePool::releaseWriter() {
    {
        const std::lock_guard lock(m_mutex);
        ++m_serving;
        // Skips tickets given up: after 5, with 6 and 7 abandoned, the turn goes to 8. Stopping at
        // 6 would block the queue.
        while (m_abandoned.erase(m_serving) > 0)
            ++m_serving;
    }
    // Wakes all waiters, since a single wake-up could reach a thread whose ticket is not the one
    // served.
    m_writerTurn.notify_all();
}

Database& DatabasePool::takeReader(ReadScope scope) {
    Database* reader = nullptr;
    {
        std::unique_lock lock(m_mutex);
        if (!m_readerFree.wait_for(lock, m_longestWait, [&] { return !m_freeReaders.empty(); }))
            throw DatabaseBusy();
        reader = m_freeReaders.back();
        m_freeReaders.pop_back();
    }
    if (scope == ReadScope::OneStatement)
        return *reader;
    try {
        reader->beginRead();
    } catch (...) {
        // No snapshot was opened, so the reader goes back without endRead(); otherwise the pool
        // would lose it.
        releaseReader(*reader, ReadScope::OneStatement);
        throw;
    }
    return *reader;
}

void DatabasePool::releaseReader(Database& reader, ReadScope scope) {
    if (scope == ReadScope::Snapshot)
        reader.endRead();
    {
        const std::lock_guard lock(m_mutex);
        m_freeReaders.push_back(&reader);
    }
    m_readerFree.notify_one();
}
