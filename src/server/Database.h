#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The server's one storage interface. Pages write portable SQL with "?" placeholders; each
// backend binds the values itself (never by pasting text into the statement).
namespace server {

using DbValue = std::variant<std::nullptr_t, int64_t, std::string>;

// A failed statement or connection. Thrown inside a transaction body and caught by
// Database::transact, which rolls back; it never leaves the storage layer's caller.
struct DbError : std::runtime_error {
    // The transaction lost a race with another one (serialization failure, deadlock, busy):
    // transact runs the body again.
    bool retryable = false;
    DbError(const std::string& what, bool retry = false) : std::runtime_error(what), retryable(retry) {}
};

struct DbRow {
    std::vector<DbValue> values;

    bool isNull(size_t i) const { return std::holds_alternative<std::nullptr_t>(values.at(i)); }
    // Integers come back as integers from SQLite and as text from PostgreSQL: both are accepted.
    int64_t getInt(size_t i) const;
    std::string getText(size_t i) const;
};

struct DbResult {
    std::vector<DbRow> rows;
    int64_t changes = 0;  // rows inserted, updated or deleted by the statement

    bool empty() const { return rows.empty(); }
};

enum class DbDialect { SQLITE, POSTGRESQL };

enum class TxMode {
    READ,   // reads only
    WRITE,  // reads and writes
};

// One open transaction on one connection.
class DbTx {
public:
    virtual ~DbTx() = default;
    virtual DbResult exec(std::string_view sql, std::span<const DbValue> params) = 0;
    DbResult exec(std::string_view sql, std::initializer_list<DbValue> params = {}) {
        return exec(sql, std::span<const DbValue>(params.begin(), params.size()));
    }
    // A write whose result the body does not read. A backend may send it together with the
    // statements that follow, so its failure may be reported by a later exec or by the commit; either
    // way the transaction does not commit.
    virtual void send(std::string_view sql, std::span<const DbValue> params) { exec(sql, params); }
    void send(std::string_view sql, std::initializer_list<DbValue> params = {}) {
        send(sql, std::span<const DbValue>(params.begin(), params.size()));
    }
    virtual DbDialect dialect() const = 0;
    TxMode mode() const { return m_Mode; }

    // " FOR UPDATE" where a writing transaction must lock the rows it reads to keep other writers
    // off them until it ends (PostgreSQL); empty where writers already take turns (SQLite).
    const char* lockRows() const { return dialect() == DbDialect::POSTGRESQL && m_Mode == TxMode::WRITE ? " FOR UPDATE" : ""; }

protected:
    TxMode m_Mode = TxMode::READ;
};

class Database {
public:
    virtual ~Database() = default;

    virtual DbDialect dialect() const = 0;
    // How many requests are best kept in the database at once: the server's worker count.
    virtual size_t concurrency() const = 0;

    // Runs `body` in one transaction and commits it. SQLite runs one writer at a time; PostgreSQL runs
    // writers side by side at read-committed isolation, so a body locks the rows it changes
    // (DbTx::lockRows) and keeps its other writes to single statements that hold their own check. A DbError (or any exception) from the body
    // rolls back and is reported in `error`; a retryable one runs the body again, a few times.
    // Returns whether the transaction committed. Safe to call from many threads at once: each call
    // takes a connection of its own from the backend's pool.
    virtual bool transact(TxMode mode, const std::function<void(DbTx&)>& body, std::string& error) = 0;

    // What transactThen reports: whether the transaction committed, and otherwise why not.
    using TxDone = std::function<void(bool ok, const std::string& error)>;
    // As transact, but returns at once where the backend can commit without the caller's thread,
    // and calls `done` once the outcome is known (a commit only once it is durable), on a thread
    // of the backend's own; `done` must not throw. Here it runs transact and then `done`.
    virtual void transactThen(TxMode mode, std::function<void(DbTx&)> body, TxDone done) {
        std::string error;
        const bool ok = transact(mode, body, error);
        done(ok, error);
    }

    // Told the number of writes of each commit, on the committing thread; set before any write.
    void observeCommits(std::function<void(size_t writes)> observer) { m_CommitObserver = std::move(observer); }

protected:
    void committed(size_t writes) const {
        if (m_CommitObserver) m_CommitObserver(writes);
    }

private:
    std::function<void(size_t)> m_CommitObserver;
};

struct DbOptions {
    // SQLite: make every commit durable on the disk before it is answered (power loss included).
    // Off, a commit survives a crash of the server process but the last ones may be lost with the
    // machine; several times the write rate on a slow disk. PostgreSQL follows its own settings.
    bool mbln_SqliteFullSync = true;
    // PostgreSQL: how many server processes share the database (the deployed layout's count); each
    // keeps its share of the requests the database runs at once.
    size_t mn_Processes = 1;
};

// Opens the database named by a --db value: "sqlite:PATH", "sqlite::memory:" or
// "postgresql://…" / "postgres://…". Null with `error` set when it cannot be opened.
std::unique_ptr<Database> openDatabase(const std::string& url, std::string& error, DbOptions options = {});

}  // namespace server
