// SPDX-FileCopyrightText: 2026 brenu developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "storage/postgres_backend.h"

#include <pqxx/pqxx>

#include <cctype>
#include <optional>
#include <unordered_map>
#include <vector>

// Runs the storage layer's statements on PostgreSQL through libpqxx. A statement collects its
// parameters as text, and its first step() passes them to the backend's run(), which uses the open
// transaction or a one-off nontransaction and hands back the complete result for the statement to
// walk. The session holds the connection, the open transaction and the names of prepared
// statements, and the last two are tied to that one connection. Library errors leave as
// DatabaseError or TransactionConflict. A lost connection is replaced only where repeating the
// work cannot apply a change twice.
struct PostgresBackend::Result {
    pqxx::result rows;
};

// The state tied to one server connection. The transaction refers to the connection, so it is
// declared after it and is therefore destroyed first.
struct PostgresBackend::Session {
    std::unique_ptr<pqxx::connection> connection;
    std::unique_ptr<pqxx::transaction_base> transaction;
    // Statements this connection has prepared, by text: the server plans each once, not at every
    // request. A new connection starts with none.
    std::unordered_map<std::string, std::string> prepared;
};

namespace {

// The type number PostgreSQL reports for boolean columns, which int64() needs to recognise.
constexpr pqxx::oid kBoolOid = 16;

// Texts that vary (lists of placeholders) run unprepared past this many.
constexpr std::size_t kMostPreparedTexts = 512;

// Errors carry the statement's text (never a value: values are bound), not the connection's URL.
[[noreturn]] void rethrowAsDatabaseError() {
    // Call this only from inside a catch block: the bare throw picks up the exception being
    // handled. Derived classes are caught before their bases, or a serialization failure would end
    // as a plain DatabaseError. An exception matching no handler, such as a DatabaseError already
    // thrown by connect(), passes through unchanged.
    try {
        throw;
    } catch (const pqxx::serialization_failure& error) {
        throw TransactionConflict(error.what());
    } catch (const pqxx::deadlock_detected& error) {
        throw TransactionConflict(error.what());
    } catch (const pqxx::sql_error& error) {
        // A conflict found at commit time arrives with its SQLSTATE only.
        if (error.sqlstate() == "40001" || error.sqlstate() == "40P01")
            throw TransactionConflict(error.what());
        throw DatabaseError(error.what());
    } catch (const pqxx::broken_connection& error) {
        throw DatabaseError(std::string("lost the connection to PostgreSQL: ") + error.what());
    } catch (const pqxx::failure& error) {
        throw DatabaseError(error.what());
    } catch (const pqxx::conversion_error& error) {
        throw DatabaseError(error.what());
    }
}

// One statement with its parameters and, after the first step(), its rows. It keeps a reference to
// the backend, so it must not outlive it.
class PostgresStatement : public StatementBackend {
public:
    PostgresStatement(PostgresBackend& backend, std::string sql)
        : m_backend(backend)
        , m_sql(std::move(sql)) {}

    void bindInt64(int index, std::int64_t value) override { set(index, std::to_string(value)); }
    void bindReal(int index, double value) override { set(index, pqxx::to_string(value)); }
    void bindText(int index, std::string_view value) override { set(index, std::string(value)); }
    // bytea's text form: \x and two hex digits a byte.
    void bindBlob(int index, std::string_view bytes) override {
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex = "\\x";
        hex.reserve(2 + bytes.size() * 2);
        // The unsigned type keeps both indexes within 0 to 15 for bytes above 127. The bytes 0x0A
        // 0xFF become \x0aff.
        for (const unsigned char c : bytes) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        set(index, std::move(hex));
    }
    void bindNull(int index) override { set(index, std::nullopt); }

    bool step() override {
        // The first call runs the statement and fetches all its rows; later calls only move the
        // row index. Values bound after that have no effect on this result. A statement that
        // yields no rows has still run when this returns false.
        if (!m_result) {
            std::vector<const char*> pointers;
            pointers.reserve(m_parameters.size());
            // The pointers borrow the strings in m_parameters, which stay untouched until run()
            // returns. An unset parameter becomes a null pointer, which means NULL.
            for (const auto& parameter : m_parameters)
                pointers.push_back(parameter ? parameter->c_str() : nullptr);
            m_result = m_backend.run(m_sql, pointers);
            m_row = -1;
        }
        ++m_row;
        return m_row < static_cast<long>(m_result->rows.size());
    }

    bool isNull(int column) const override { return field(column).is_null(); }
    std::int64_t int64(int column) const override {
        const auto value = field(column);
        if (value.is_null())
            return 0;
        // Booleans arrive as the text t or f, which does not parse as an integer, so they are
        // mapped to 1 and 0 here.
        if (m_result->rows.column_type(column) == kBoolOid)
            return value.as<bool>() ? 1 : 0;
        return convert<std::int64_t>([&] { return value.as<std::int64_t>(); });
    }
    double real(int column) const override {
        const auto value = field(column);
        return value.is_null() ? 0.0 : convert<double>([&] { return value.as<double>(); });
    }
    std::string text(int column) const override {
        const auto value = field(column);
        return value.is_null() ? std::string() : std::string(value.c_str(), value.size());
    }
    std::string blob(int column) const override {
        const auto value = field(column);
        // The server sends bytea as escaped text; binarystring turns it back into the raw bytes.
        return value.is_null() ? std::string() : pqxx::binarystring(value).str();
    }

private:
    void set(int index, std::optional<std::string> value) {
        if (index < 1)
            throw DatabaseError("bind failed: parameter index out of range");
        // Parameters may be bound in any order: binding index 3 first makes three slots, and 1 and
        // 2 stay NULL until they are set.
        if (static_cast<std::size_t>(index) > m_parameters.size())
            m_parameters.resize(static_cast<std::size_t>(index));
        m_parameters[static_cast<std::size_t>(index) - 1] = std::move(value);
    }
    pqxx::field field(int column) const {
        // Rejects reads before the first step(), after the last row, or outside the columns, so
        // that the indexing below is always within the result.
        if (!m_result || m_row < 0 || m_row >= static_cast<long>(m_result->rows.size()) || column < 0 ||
            column >= static_cast<int>(m_result->rows.columns()))
            throw DatabaseError("no such row or column");
        return m_result->rows[static_cast<pqxx::result::size_type>(m_row)][column];
    }
    // Makes a value that does not parse as the requested type surface as a DatabaseError.
    template <typename T, typename F> static T convert(F read) {
        try {
            return read();
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }

    PostgresBackend& m_backend;
    std::string m_sql;
    std::vector<std::optional<std::string>> m_parameters;
    std::shared_ptr<PostgresBackend::Result> m_result;
    long m_row = -1;
};

} // namespace

// Copies the text in one pass and rewrites only the placeholders. A bare ? takes the number after
// the highest seen so far, as in SQLite: "a = ?2 AND b = ?" becomes "a = $2 AND b = $3".
std::string postgresPlaceholders(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    int highest = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside a literal needs no special case: 'it''s' is copied as two
            // adjacent literals, which gives the same text. An unclosed quote copies the rest.
            const auto end = sql.find(c, i + 1);
            const auto stop = end == std::string_view::npos ? sql.size() : end + 1;
            out.append(sql.substr(i, stop - i));
            i = stop - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const auto end = sql.find('\n', i);
            const auto stop = end == std::string_view::npos ? sql.size() : end;
            out.append(sql.substr(i, stop - i));
            // Leaves i on the last copied character, since the loop's own ++i moves past it; the
            // newline is then copied as ordinary text.
            i = stop - 1;
        } else if (c == '?') {
            std::size_t digits = i + 1;
            while (digits < sql.size() && std::isdigit(static_cast<unsigned char>(sql[digits])))
                ++digits;
            int number = 0;
            if (digits > i + 1) {
                number = std::stoi(std::string(sql.substr(i + 1, digits - i - 1)));
                i = digits - 1;
            } else {
                number = highest + 1;
            }
            // A repeated ?1 must not lower the count, or the next bare ? would reuse a number
            // already taken.
            highest = std::max(highest, number);
            out += '$';
            out += std::to_string(number);
        } else {
            out += c;
        }
    }
    return out;
}

PostgresBackend::PostgresBackend(const std::string& url)
    : m_url(url)
    , m_session(std::make_unique<Session>()) {
    connect();
}

// Ends an open transaction while its connection still exists.
PostgresBackend::~PostgresBackend() {
    rollback();
}

bool PostgresBackend::connected() const {
    return m_session->connection && m_session->connection->is_open();
}

// Replaces the connection, so no transaction may be open on the old one. Prepared names are
// forgotten first, because the new server session does not know them.
void PostgresBackend::connect() {
    try {
        m_session->prepared.clear();
        m_session->connection = std::make_unique<pqxx::connection>(m_url);
        // Settings made outside a transaction block last for the whole session. The setup object
        // ends with this block, since libpqxx allows one active transaction object per connection.
        pqxx::nontransaction setup(*m_session->connection);
        setup.exec("SET client_min_messages = warning");
        setup.exec("SET TIME ZONE 'UTC'");
    } catch (const pqxx::broken_connection& error) {
        // libpq's message names host and port, never the password.
        throw DatabaseError("cannot connect to " + redactedDatabaseUrl(m_url) + ": " + error.what());
    } catch (...) {
        rethrowAsDatabaseError();
    }
}

std::shared_ptr<PostgresBackend::Result> PostgresBackend::run(const std::string& sql,
                                                              const std::vector<const char*>& parameters) {
    auto result = std::make_shared<Result>();
    // A read on its own may run again on a new connection when PostgreSQL restarted since the last
    // request; a change may not (it may have been made before the connection broke).
    const bool mayRetry = !m_session->transaction && sql.starts_with("SELECT");
    for (int attempt = 1;; ++attempt) {
        try {
            if (!m_session->transaction && !connected())
                connect();
            const auto params = pqxx::prepare::make_dynamic_params(parameters);
            // Looked up again on each attempt, because reconnecting empties the map and a name
            // from the old connection would be unknown.
            const std::string* name = preparedName(sql);
            const auto execute = [&](pqxx::transaction_base& transaction) {
                return name ? transaction.exec_prepared(*name, params) : transaction.exec_params(sql, params);
            };
            if (m_session->transaction) {
                result->rows = execute(*m_session->transaction);
            } else {
                pqxx::nontransaction once(*m_session->connection);
                result->rows = execute(once);
            }
            break;
        } catch (const pqxx::broken_connection&) {
            if (!mayRetry || attempt > 1)
                rethrowAsDatabaseError();
            // An error thrown by this connect() leaves run() directly, as the handlers beside it
            // do not cover it.
            connect();
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }
    // Kept for changes(), which reports on the latest run(); exec() does not update it.
    m_changes = static_cast<int>(result->rows.affected_rows());
    return result;
}

const std::string* PostgresBackend::preparedName(const std::string& sql) {
    auto& prepared = m_session->prepared;
    if (const auto known = prepared.find(sql); known != prepared.end())
        return &known->second;
    // Texts already in the map keep their prepared form at the limit; only new ones get null, and
    // run() then sends them with exec_params.
    if (prepared.size() >= kMostPreparedTexts)
        return nullptr;
    // libpqxx prepares it on the server when it first runs.
    std::string name = "brenu_" + std::to_string(prepared.size());
    // Recorded only after this succeeds. The map never shrinks while a connection lasts, so its
    // size gives an unused number: brenu_0, then brenu_1.
    m_session->connection->prepare(name, sql);
    return &prepared.emplace(sql, std::move(name)).first->second;
}

void PostgresBackend::exec(std::string_view sql) {
    // The simple protocol: schema scripts hold several statements.
    try {
        if (!m_session->transaction && !connected())
            connect();
        if (m_session->transaction) {
            m_session->transaction->exec(std::string(sql));
        } else {
            pqxx::nontransaction once(*m_session->connection);
            once.exec(std::string(sql));
        }
    } catch (...) {
        rethrowAsDatabaseError();
    }
}

std::unique_ptr<StatementBackend> PostgresBackend::prepare(std::string_view sql) {
    return std::make_unique<PostgresStatement>(*this, postgresPlaceholders(sql));
}

std::int64_t PostgresBackend::lastInsertId() const {
    throw DatabaseError("PostgreSQL returns new ids with RETURNING; use Database::insert()");
}

template <typename Transaction> void PostgresBackend::startTransaction() {
    // Nothing of the transaction has reached the server yet, so a broken connection (PostgreSQL
    // restarted) is replaced once.
    for (int attempt = 1;; ++attempt) {
        try {
            if (!connected())
                connect();
            m_session->transaction = std::make_unique<Transaction>(*m_session->connection);
            return;
        } catch (const pqxx::broken_connection&) {
            if (attempt > 1)
                rethrowAsDatabaseError();
            connect();
        } catch (...) {
            rethrowAsDatabaseError();
        }
    }
}

void PostgresBackend::begin() {
    startTransaction<pqxx::transaction<pqxx::isolation_level::serializable>>();
}

void PostgresBackend::beginRead() {
    // Repeatable read gives all queries up to endRead() the same snapshot, and the server refuses
    // writes in it.
    startTransaction<
        pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::readwrite_policy::read_only>>();
}

void PostgresBackend::endRead() noexcept {
    if (!m_session->transaction)
        return;
    // A read-only transaction has nothing to lose when its commit fails, so the error is dropped.
    try {
        m_session->transaction->commit();
    } catch (...) {
    }
    m_session->transaction.reset();
}

// Needs an open transaction. It is cleared on failure too, so a rollback() afterwards does nothing
// and a new begin() can start.
void PostgresBackend::commit() {
    try {
        m_session->transaction->commit();
        m_session->transaction.reset();
    } catch (...) {
        m_session->transaction.reset();
        rethrowAsDatabaseError();
    }
}

void PostgresBackend::rollback() noexcept {
    if (!m_session->transaction)
        return;
    // Abort can fail on a broken connection; the server discards the unfinished transaction in
    // that case, so only the local object is left to clear.
    try {
        m_session->transaction->abort();
    } catch (...) {
    }
    m_session->transaction.reset();
}
