// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "storage/database.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Waiting for a connection took longer than anyone should wait: the server is overloaded.
class DatabaseBusy : public std::runtime_error {
public:
    DatabaseBusy()
        : std::runtime_error("waited too long for the database") {}
};

// How much of the database's history one reader sees at once.
enum class ReadScope { Snapshot, OneStatement };

// The node's connections to its database: one that writes, taken in the order asked for (first
// come, first served, and for a bounded time), and a few that only read, each in a snapshot of its
// own, so that reads wait neither for a write nor, while one is free, for each other.
class DatabasePool {
public:
    // `writer` is the connection changes go through (migrated already); `readers` (one or more)
    // open the same database.
    DatabasePool(std::unique_ptr<Database> writer, const std::string& location, std::size_t readers,
                 std::chrono::milliseconds longestWait);
    ~DatabasePool();
    DatabasePool(const DatabasePool&) = delete;
    DatabasePool& operator=(const DatabasePool&) = delete;

    // The writer until releaseWriter(); throws DatabaseBusy past the longest wait.
    Database& takeWriter();
    void releaseWriter();
    // A reader until returned with releaseReader(): in a snapshot of its own, or, for a caller that
    // runs one statement only, without one (the statement is its own snapshot), which spares
    // PostgreSQL the round trips of opening and closing a transaction.
    Database& takeReader(ReadScope scope = ReadScope::Snapshot);
    void releaseReader(Database& reader, ReadScope scope = ReadScope::Snapshot);

private:
    std::unique_ptr<Database> m_writer;
    std::vector<std::unique_ptr<Database>> m_readers;
    std::chrono::milliseconds m_longestWait;

    std::mutex m_mutex;
    std::condition_variable m_writerTurn;
    std::condition_variable m_readerFree;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_serving = 0;
    std::set<std::uint64_t> m_abandoned; // tickets whose holders stopped waiting
    std::vector<Database*> m_freeReaders;
};
