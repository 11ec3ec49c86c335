#include "server/PgDatabase.h"

#include "server/ConnectionPool.h"
#include <libpq-fe.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace server {
namespace {

// Type ids of the PostgreSQL catalogue that the server binds and reads.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25;

// "?" placeholders become "$1", "$2", …; quoted literals are left alone.
std::string numbered(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 16);
    bool quoted = false;
    int n = 0;
    for (char c : sql) {
        if (c == '\'') quoted = !quoted;
        if (c == '?' && !quoted) {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

bool retryableState(const char* state) {
    return state && (std::strcmp(state, "40001") == 0 ||   // serialization failure
                     std::strcmp(state, "40P01") == 0 ||   // deadlock
                     std::strcmp(state, "23505") == 0);    // a unique key taken by a concurrent transaction
}

class PgConnection final : public DbTx {
public:
    explicit PgConnection(PGconn* conn) : mp_Conn(conn) {}
    ~PgConnection() override { PQfinish(mp_Conn); }

    DbDialect dialect() const override { return DbDialect::POSTGRESQL; }
    void setMode(TxMode mode) { m_Mode = mode; }
    bool broken() const { return PQstatus(mp_Conn) != CONNECTION_OK; }

    DbResult exec(std::string_view sql, std::span<const DbValue> params) override {
        std::vector<Oid> types;
        std::vector<std::string> texts;
        std::vector<const char*> values;
        types.reserve(params.size());
        texts.reserve(params.size());
        for (const DbValue& v : params) {
            if (const auto* n = std::get_if<int64_t>(&v)) {
                types.push_back(kInt8);
                texts.push_back(std::to_string(*n));
            } else if (const auto* s = std::get_if<std::string>(&v)) {
                // libpq passes text as C strings: a NUL would cut it short without a word.
                if (s->find('\0') != std::string::npos) throw DbError("text parameter holds a NUL byte");
                types.push_back(kText);
                texts.push_back(*s);
            } else {
                types.push_back(0);
                texts.emplace_back();
            }
        }
        for (size_t i = 0; i < params.size(); ++i)
            values.push_back(std::holds_alternative<std::nullptr_t>(params[i]) ? nullptr : texts[i].c_str());
        PGresult* res = PQexecParams(mp_Conn, numbered(sql).c_str(), static_cast<int>(params.size()), types.data(),
                                     values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            DbError error(PQerrorMessage(mp_Conn), retryableState(state) || broken());
            PQclear(res);
            throw error;
        }
        DbResult result;
        const int rows = PQntuples(res), cols = PQnfields(res);
        result.rows.reserve(static_cast<size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            DbRow row;
            row.values.reserve(static_cast<size_t>(cols));
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(res, r, c)) {
                    row.values.emplace_back(nullptr);
                    continue;
                }
                const char* text = PQgetvalue(res, r, c);
                const Oid type = PQftype(res, c);
                if (type == kInt8 || type == kInt4 || type == kInt2) row.values.emplace_back(static_cast<int64_t>(std::strtoll(text, nullptr, 10)));
                else if (type == kBool) row.values.emplace_back(static_cast<int64_t>(text[0] == 't'));
                else row.values.emplace_back(std::string(text, static_cast<size_t>(PQgetlength(res, r, c))));
            }
            result.rows.push_back(std::move(row));
        }
        const char* changed = PQcmdTuples(res);
        result.changes = changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
        PQclear(res);
        return result;
    }

    // Leaves the transaction; a failure here means the connection is gone, which broken() then tells.
    void rollback() { PQclear(PQexec(mp_Conn, "ROLLBACK")); }

private:
    PGconn* mp_Conn;
};

class PgDatabase final : public Database {
public:
    explicit PgDatabase(std::string url) : mstr_Url(std::move(url)) {}

    DbDialect dialect() const override { return DbDialect::POSTGRESQL; }

    std::unique_ptr<PgConnection> connect(std::string& error) {
        PGconn* conn = PQconnectdb(mstr_Url.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            // The message may repeat the address; never the password, which libpq does not echo.
            error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(conn);
            PQfinish(conn);
            return nullptr;
        }
        // Notices (such as a rollback after a failed commit) are not errors; keep them off stderr.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        return std::make_unique<PgConnection>(conn);
    }

    bool transact(TxMode mode, const std::function<void(DbTx&)>& body, std::string& error) override {
        // Writers lock the account rows they work on (DbTx::lockRows); a deadlock or a unique key taken
        // by a concurrent transaction runs the request again from the start.
        const char* begin = mode == TxMode::WRITE ? "BEGIN" : "BEGIN READ ONLY";
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::unique_ptr<PgConnection> conn = acquire(error);
            if (!conn) return false;
            bool retry = false;
            try {
                conn->setMode(mode);
                conn->exec(begin, {});
                try {
                    body(*conn);
                    conn->exec("COMMIT", {});
                    if (mode == TxMode::WRITE) committed(1);
                    release(std::move(conn));
                    return true;
                } catch (...) {
                    conn->rollback();
                    throw;
                }
            } catch (const DbError& e) {
                error = e.what();
                retry = e.retryable;
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!conn->broken()) release(std::move(conn));
            if (!retry) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + attempt * attempt));
        }
        return false;
    }

private:
    std::unique_ptr<PgConnection> acquire(std::string& error) {
        if (std::unique_ptr<PgConnection> conn = m_Pool.take()) return conn;
        return connect(error);
    }

    void release(std::unique_ptr<PgConnection> conn) { m_Pool.give(std::move(conn)); }

    std::string mstr_Url;
    ConnectionPool<PgConnection> m_Pool;
};

}  // namespace

std::unique_ptr<Database> openPgDatabase(const std::string& url, std::string& error) {
    auto db = std::make_unique<PgDatabase>(url);
    auto probe = db->connect(error);
    if (!probe) return nullptr;
    return db;
}

}  // namespace server
