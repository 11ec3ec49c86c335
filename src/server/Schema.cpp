#include "server/Schema.h"

#include <string>

#include "server/GeneratedBases.h"
#include "server/RankCounts.h"
#include <vector>

namespace server {
namespace {

// Each step moves the schema one version up. "{ID}" is the auto-numbered key of the dialect.
const std::vector<std::vector<const char*>> kSteps = {
    {
        R"(CREATE TABLE settings (name TEXT PRIMARY KEY, value TEXT NOT NULL))",
        R"(CREATE TABLE accounts (
            seq {ID},
            platform TEXT NOT NULL,
            user_id TEXT NOT NULL,
            login_key BIGINT NOT NULL DEFAULT 0,
            barred INTEGER NOT NULL DEFAULT 0,
            take_server_copy INTEGER NOT NULL DEFAULT 0,
            name TEXT UNIQUE,
            created_at BIGINT NOT NULL,
            last_login BIGINT NOT NULL DEFAULT 0,
            version TEXT NOT NULL DEFAULT '',
            device TEXT NOT NULL DEFAULT '',
            region TEXT NOT NULL DEFAULT '',
            push_id TEXT NOT NULL DEFAULT '',
            save_cnt BIGINT NOT NULL DEFAULT 0,
            user_level BIGINT NOT NULL DEFAULT 0,
            user_compose BIGINT NOT NULL DEFAULT 0,
            user_artefact BIGINT NOT NULL DEFAULT 0,
            user_kill BIGINT NOT NULL DEFAULT 0,
            set_level BIGINT NOT NULL DEFAULT 0,
            has_layout INTEGER NOT NULL DEFAULT 0,
            star_time BIGINT NOT NULL DEFAULT 0,
            star_level BIGINT NOT NULL DEFAULT 0,
            attention BIGINT NOT NULL DEFAULT 0,
            attention_last BIGINT NOT NULL DEFAULT 0,
            daily_reward TEXT NOT NULL DEFAULT '',
            daily_start BIGINT NOT NULL DEFAULT 0,
            daily_end BIGINT NOT NULL DEFAULT 0,
            daily_paid BIGINT NOT NULL DEFAULT 0,
            pvp_coupon BIGINT NOT NULL DEFAULT 0,
            pvp_coupon_day BIGINT NOT NULL DEFAULT 0,
            pvp_open_day BIGINT NOT NULL DEFAULT 0,
            pvp_open_score BIGINT NOT NULL DEFAULT 0,
            pvp_open_at BIGINT NOT NULL DEFAULT 0,
            pvp_reward_day BIGINT NOT NULL DEFAULT 0,
            pvp_reward_state BIGINT NOT NULL DEFAULT 0,
            UNIQUE (platform, user_id)))",
        // Rankings and the other-base search read these in index order, skipping barred accounts.
        "CREATE INDEX accounts_level ON accounts (user_level DESC, seq) WHERE barred = 0",
        "CREATE INDEX accounts_compose ON accounts (user_compose DESC, seq) WHERE barred = 0",
        "CREATE INDEX accounts_artefact ON accounts (user_artefact DESC, seq) WHERE barred = 0",
        "CREATE INDEX accounts_kill ON accounts (user_kill DESC, seq) WHERE barred = 0",
        "CREATE INDEX accounts_user ON accounts (user_id)",
        "CREATE INDEX accounts_layout ON accounts (set_level, seq) WHERE barred = 0 AND has_layout = 1",
        R"(CREATE TABLE save_values (
            seq BIGINT NOT NULL REFERENCES accounts (seq),
            key TEXT NOT NULL,
            value TEXT NOT NULL,
            PRIMARY KEY (seq, key)))",
        // Every push (kind 'push', its accepted keys as JSON) and every rollback (kind 'snapshot',
        // the whole stored save as JSON): the save at any row is rebuilt from the last snapshot before it.
        R"(CREATE TABLE save_history (
            id {ID},
            seq BIGINT NOT NULL REFERENCES accounts (seq),
            at BIGINT NOT NULL,
            kind TEXT NOT NULL,
            save_cnt BIGINT NOT NULL,
            log TEXT NOT NULL,
            data TEXT NOT NULL))",
        "CREATE INDEX save_history_seq ON save_history (seq, id)",
        R"(CREATE TABLE pvp_scores (
            day BIGINT NOT NULL,
            seq BIGINT NOT NULL REFERENCES accounts (seq),
            score BIGINT NOT NULL,
            PRIMARY KEY (day, seq)))",
        "CREATE INDEX pvp_scores_rank ON pvp_scores (day, score DESC, seq)",
        "CREATE INDEX pvp_scores_seq ON pvp_scores (seq, day)",
        // A finished day, frozen once: its ranks no longer move.
        "CREATE TABLE pvp_seasons (day BIGINT PRIMARY KEY, user_count BIGINT NOT NULL)",
        R"(CREATE TABLE pvp_results (
            day BIGINT NOT NULL,
            seq BIGINT NOT NULL,
            score BIGINT NOT NULL,
            rank BIGINT NOT NULL,
            PRIMARY KEY (day, seq)))",
        R"(CREATE TABLE coupons (
            code TEXT PRIMARY KEY,
            reward TEXT NOT NULL,
            expires_at BIGINT NOT NULL,
            max_uses BIGINT NOT NULL,
            uses BIGINT NOT NULL DEFAULT 0,
            created_at BIGINT NOT NULL))",
        R"(CREATE TABLE coupon_uses (
            code TEXT NOT NULL REFERENCES coupons (code),
            seq BIGINT NOT NULL REFERENCES accounts (seq),
            at BIGINT NOT NULL,
            PRIMARY KEY (code, seq)))",
        "CREATE TABLE rate_limits (name TEXT PRIMARY KEY, window_start BIGINT NOT NULL, hits BIGINT NOT NULL)",
        R"(CREATE TABLE promo_games (
            package TEXT PRIMARY KEY,
            name TEXT NOT NULL,
            icon TEXT NOT NULL,
            featured INTEGER NOT NULL,
            position BIGINT NOT NULL))",
        R"(CREATE TABLE promo_installs (
            user_id TEXT NOT NULL,
            package TEXT NOT NULL,
            at BIGINT NOT NULL,
            PRIMARY KEY (user_id, package)))",
    },
    {
        "CREATE TABLE rank_counts (measure TEXT NOT NULL, bucket BIGINT NOT NULL, players BIGINT NOT NULL, PRIMARY KEY (measure, bucket))",
    },
    {
        // Bases the server made itself (GeneratedBases.h): no accounts, searched beside the players'.
        R"(CREATE TABLE generated_bases (
            id {ID},
            name TEXT NOT NULL,
            user_level BIGINT NOT NULL,
            set_level BIGINT NOT NULL,
            setinfo TEXT NOT NULL))",
        "CREATE INDEX generated_bases_level ON generated_bases (set_level, id)",
    },
    {
        // Store purchases paid out, by their token (PurchaseTokens.h).
        "CREATE TABLE purchase_tokens (token TEXT PRIMARY KEY, seq BIGINT NOT NULL, at BIGINT NOT NULL)",
    },
    {
        // Each account's request ids with the answers they were given (RequestIds.h); account 0 holds
        // those of requests that name no account. Pruned oldest first.
        "CREATE TABLE request_ids (seq BIGINT NOT NULL, reqid TEXT NOT NULL, at BIGINT NOT NULL, answer TEXT NOT NULL, PRIMARY KEY (seq, reqid))",
        "CREATE INDEX request_ids_at ON request_ids (at)",
    },
    {
        // The rank counts split into shards by account (RankCounts.h), counted afresh.
        "DROP TABLE rank_counts",
        "CREATE TABLE rank_counts (measure TEXT NOT NULL, bucket BIGINT NOT NULL, shard BIGINT NOT NULL, players BIGINT NOT NULL, "
        "PRIMARY KEY (measure, bucket, shard))",
    },
    {
        // Every operator change, from the console or the command line: who, when, what, before and after.
        R"(CREATE TABLE audit_log (
            id {ID},
            at BIGINT NOT NULL,
            who TEXT NOT NULL,
            what TEXT NOT NULL,
            before_value TEXT NOT NULL,
            after_value TEXT NOT NULL))",
    },
};

// The step that makes the sharded rank counts (the last one naming rank_counts), after which they
// are counted afresh from the accounts already there.
constexpr int64_t kRankCountsStep = 6;

// Gives a statement its form for the database in use by replacing each "{ID}"; a statement without
// the mark passes through unchanged. For SQLite, "id {ID}," becomes "id INTEGER PRIMARY KEY,".
std::string forDialect(std::string sql, DbDialect dialect) {
    // SQLite numbers an INTEGER PRIMARY KEY column by itself when an insert leaves it out.
    // PostgreSQL needs an identity column for that, and BY DEFAULT still lets an insert supply its
    // own number.
    const std::string id = dialect == DbDialect::SQLITE ? "INTEGER PRIMARY KEY"
                                                        : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    // The search resumes where the replacement was put in; neither key text contains the mark, so
    // the loop ends.
    for (size_t at = sql.find("{ID}"); at != std::string::npos; at = sql.find("{ID}", at)) sql.replace(at, 4, id);
    return sql;
}

}  // namespace

bool migrateSchema(Database& db, std::string& error) {
    return db.transact(TxMode::WRITE, [&](DbTx& tx) {
        tx.exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        // Two processes starting on one new database: the second waits here for the first.
        if (tx.dialect() == DbDialect::POSTGRESQL) tx.exec("LOCK TABLE schema_version IN EXCLUSIVE MODE");
        const DbResult current = tx.exec("SELECT version FROM schema_version");
        int64_t version = current.empty() ? 0 : current.rows[0].getInt(0);
        const bool fresh = version == 0;
        if (current.empty()) tx.exec("INSERT INTO schema_version (version) VALUES (0)");
        for (; version < static_cast<int64_t>(kSteps.size()); ++version) {
            for (const char* sql : kSteps[static_cast<size_t>(version)]) tx.exec(forDialect(sql, tx.dialect()));
            if (version + 1 == kRankCountsStep) RankCounts::rebuild(tx);
            tx.exec("UPDATE schema_version SET version = ?", {version + 1});
        }
        // A player alone on a new server still meets other bases in battle.
        if (fresh) GeneratedBases::seed(tx, GeneratedBases::kFirstStart, 1);
    }, error);
}

}  // namespace server

