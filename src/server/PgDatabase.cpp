#include "server/PgDatabase.h"

#include "server/ConnectionPool.h"
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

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
        // "a = ? AND b = '?'" becomes "a = $1 AND b = '?'". A doubled quote inside a literal flips
        // the flag twice and leaves it as it was.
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

// A null state, as when the failure did not come from the server, is not retryable by itself.
bool retryableState(const char* state) {
    return state && (std::strcmp(state, "40001") == 0 ||   // serialization failure
                     std::strcmp(state, "40P01") == 0 ||   // deadlock
                     std::strcmp(state, "23505") == 0);    // a unique key taken by a concurrent transaction
}

// True for statements worth keeping prepared on a connection: the pages' queries and writes, not
// the schema's or the session's one-off commands.
bool keptPrepared(std::string_view sql) {
    for (std::string_view verb : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (sql.substr(0, verb.size()) == verb) return true;
    return false;
}

// One connection in pipeline mode: a transaction's BEGIN and its writes (DbTx::send) go out with the
// next statement whose result is read, or with the COMMIT, in one round trip. The statements are
// prepared on first use and kept for the connection's life.
class PgConnection final : public DbTx {
public:
    explicit PgConnection(PGconn* conn) : mp_Conn(conn) { mbln_Failed = PQenterPipelineMode(mp_Conn) != 1; }
    ~PgConnection() override { PQfinish(mp_Conn); }

    DbDialect dialect() const override { return DbDialect::POSTGRESQL; }
    bool broken() const { return mbln_Failed || PQstatus(mp_Conn) != CONNECTION_OK; }

    void begin(TxMode mode) {
        m_Mode = mode;
        send(mode == TxMode::WRITE ? "BEGIN" : "BEGIN READ ONLY", {});
    }
    void commit() {
        exec("COMMIT", {});
        // COMMIT of a transaction that a failed statement aborted rolls it back without an error.
        if (mbln_RolledBack) throw DbError("the transaction was rolled back by an earlier failure");
    }
    // Leaves the transaction, whatever was still on its way; a failure here means the connection is
    // gone, which broken() then tells.
    void rollback() {
        try {
            if (!mlst_Sent.empty()) finish();
        } catch (const DbError&) {
        }
        try {
            exec("ROLLBACK", {});
            // A statement kept prepared no longer fits the changed schema: prepare them all afresh.
            if (mbln_Forget) {
                exec("DEALLOCATE ALL", {});
                mmap_Prepared.clear();
                mbln_Forget = false;
            }
        } catch (const DbError&) {
        }
    }

    using DbTx::send;
    void send(std::string_view sql, std::span<const DbValue> params) override {
        dispatch(sql, params);
        // A long run of unread results could fill both ends' buffers: read them now and then.
        if (mlst_Sent.size() >= kMaxUnread) finish();
    }

    using DbTx::exec;
    DbResult exec(std::string_view sql, std::span<const DbValue> params) override {
        dispatch(sql, params);
        return finish();
    }

private:
    static constexpr size_t kMaxUnread = 64, kMaxPrepared = 512;

    struct Sent {
        std::string prepared;  // the cache key of a statement prepared here, else empty
    };

    void fail(const std::string& what) {
        mbln_Failed = true;
        mlst_Sent.clear();
        throw DbError(what, true);
    }

    void dispatch(std::string_view sql, std::span<const DbValue> params) {
        if (broken()) fail(std::string("PostgreSQL connection lost: ") + PQerrorMessage(mp_Conn));
        std::string text = numbered(sql);
        mlst_Types.clear();
        mlst_Texts.clear();
        mlst_Values.clear();
        for (const DbValue& v : params) {
            if (const auto* n = std::get_if<int64_t>(&v)) {
                mlst_Types.push_back(kInt8);
                mlst_Texts.push_back(std::to_string(*n));
            } else if (const auto* str = std::get_if<std::string>(&v)) {
                // libpq passes text as C strings: a NUL would cut it short without a word.
                if (str->find('\0') != std::string::npos) throw DbError("text parameter holds a NUL byte");
                mlst_Types.push_back(kText);
                mlst_Texts.push_back(*str);
            } else {
                mlst_Types.push_back(0);
                mlst_Texts.emplace_back();
            }
        }
        for (size_t i = 0; i < params.size(); ++i)
            mlst_Values.push_back(std::holds_alternative<std::nullptr_t>(params[i]) ? nullptr : mlst_Texts[i].c_str());
        const int n = static_cast<int>(params.size());
        if (!keptPrepared(sql)) {
            if (PQsendQueryParams(mp_Conn, text.c_str(), n, mlst_Types.data(), mlst_Values.data(), nullptr, nullptr, 0) != 1)
                fail(PQerrorMessage(mp_Conn));
            mlst_Sent.push_back({});
            return;
        }
        // The same text with other kinds of value (a null where a number was) is another statement.
        std::string key = text;
        key += '\0';
        for (Oid type : mlst_Types) key += static_cast<char>('0' + type % 64);
        auto it = mmap_Prepared.find(key);
        if (it == mmap_Prepared.end() && mmap_Prepared.size() < kMaxPrepared) {
            it = mmap_Prepared.emplace(key, "k" + std::to_string(mn_Named++)).first;
            if (PQsendPrepare(mp_Conn, it->second.c_str(), text.c_str(), n, mlst_Types.data()) != 1) fail(PQerrorMessage(mp_Conn));
            mlst_Sent.push_back({key});
        }
        const int sent = it == mmap_Prepared.end()
                             ? PQsendQueryParams(mp_Conn, text.c_str(), n, mlst_Types.data(), mlst_Values.data(), nullptr, nullptr, 0)
                             : PQsendQueryPrepared(mp_Conn, it->second.c_str(), n, mlst_Values.data(), nullptr, nullptr, 0);
        if (sent != 1) fail(PQerrorMessage(mp_Conn));
        mlst_Sent.push_back({});
    }

    // Sends what waits and reads every result up to the sync: the last command's result, or the first
    // failure among them (the server skips the rest of the pipeline after one).
    DbResult finish() {
        if (PQpipelineSync(mp_Conn) != 1) fail(PQerrorMessage(mp_Conn));
        std::optional<DbError> error;
        DbResult last;
        for (size_t i = 0; i < mlst_Sent.size(); ++i) {
            PGresult* res = PQgetResult(mp_Conn);
            if (!res) fail(std::string("PostgreSQL connection lost: ") + PQerrorMessage(mp_Conn));
            const ExecStatusType status = PQresultStatus(res);
            const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
            if (!mlst_Sent[i].prepared.empty() && !ok) {
                // Never prepared: a later use prepares it again.
                mmap_Prepared.erase(mlst_Sent[i].prepared);
            }
            if (!ok && status != PGRES_PIPELINE_ABORTED && !error) {
                const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
                const bool stale = state && std::strcmp(state, "0A000") == 0;  // a kept plan's result type changed
                mbln_Forget = mbln_Forget || stale;
                error.emplace(PQresultErrorMessage(res), stale || retryableState(state) || broken());
            }
            if (ok && i + 1 == mlst_Sent.size()) {
                last = toResult(res);
                mbln_RolledBack = std::strcmp(PQcmdStatus(res), "ROLLBACK") == 0;
            }
            PQclear(res);
            // Each command's results end with a null.
            while (PGresult* more = PQgetResult(mp_Conn)) PQclear(more);
        }
        mlst_Sent.clear();
        PGresult* sync = PQgetResult(mp_Conn);
        const bool synced = sync && PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
        PQclear(sync);
        if (!synced) fail(std::string("PostgreSQL pipeline out of step: ") + PQerrorMessage(mp_Conn));
        if (error) throw *error;
        return last;
    }

    static DbResult toResult(PGresult* res) {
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
        return result;
    }

    PGconn* mp_Conn;
    bool mbln_Failed = false, mbln_Forget = false, mbln_RolledBack = false;
    std::vector<Sent> mlst_Sent;
    std::unordered_map<std::string, std::string> mmap_Prepared;  // cache key → statement name
    size_t mn_Named = 0;
    // The current statement's values, kept to spare an allocation per statement.
    std::vector<Oid> mlst_Types;
    std::vector<std::string> mlst_Texts;
    std::vector<const char*> mlst_Values;
};

class PgDatabase final : public Database {
public:
    explicit PgDatabase(std::string url) : mstr_Url(std::move(url)) {}

    DbDialect dialect() const override { return DbDialect::POSTGRESQL; }
    size_t concurrency() const override { return mn_Concurrency; }

    // Each request runs on a connection of its own, and every commit that waits for the log's flush
    // shares it with the others waiting. Past a few dozen at once the database gets no faster, the
    // requests only queue inside it, and every connection costs it memory: the processes that share
    // it split that number, within three quarters of its connections (the rest for the tools).
    // The first connection: the server is there, and tells how many connections it takes.
    bool open(size_t processes, std::string& error) {
        std::unique_ptr<PgConnection> probe = connect(error);
        if (!probe) return false;
        try {
            const DbResult r = probe->exec(
                "SELECT CAST(current_setting('max_connections') AS BIGINT) - CAST(current_setting('superuser_reserved_connections') AS BIGINT)", {});
            const int64_t shared = std::min<int64_t>(kAtOnce, r.rows.at(0).getInt(0) * 3 / 4);
            mn_Concurrency = static_cast<size_t>(std::max<int64_t>(kLeast, shared / static_cast<int64_t>(std::max<size_t>(processes, 1))));
        } catch (const DbError& e) {
            error = std::string("cannot read PostgreSQL's settings: ") + e.what();
            return false;
        }
        release(std::move(probe));
        return true;
    }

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
        for (int attempt = 0; attempt < 20; ++attempt) {
            std::unique_ptr<PgConnection> conn = acquire(error);
            if (!conn) return false;
            bool retry = false;
            try {
                conn->begin(mode);
                try {
                    body(*conn);
                    conn->commit();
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
    // The requests a database runs best at once, measured on a 15-core machine with the save push's
    // statements alone: 16 of them commit 17,000 a second, 32 21,400, and 64 or 128 no more than
    // 24,100, at 1.8 and 3.5 times the latency of 32; the server's own push at 64 clients was faster
    // with 32 connections than with 64.
    static constexpr int64_t kAtOnce = 32, kLeast = 4;

    std::unique_ptr<PgConnection> acquire(std::string& error) {
        if (std::unique_ptr<PgConnection> conn = m_Pool.take()) return conn;
        return connect(error);
    }

    void release(std::unique_ptr<PgConnection> conn) { m_Pool.give(std::move(conn)); }

    std::string mstr_Url;
    size_t mn_Concurrency = 16;
    ConnectionPool<PgConnection> m_Pool;
};

}  // namespace

std::unique_ptr<Database> openPgDatabase(const std::string& url, std::string& error, size_t processes) {
    auto db = std::make_unique<PgDatabase>(url);
    if (!db->open(processes, error)) return nullptr;
    return db;
}

}  // namespace server
