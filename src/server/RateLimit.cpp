/*
 * Fixed-window counting with one row per name: the attempt that opens a window stores 1, later
 * ones add to it until the limit is reached.
 */
#include "server/RateLimit.h"

namespace server {

bool rateLimitHit(DbTx& tx, const std::string& name, int64_t now, int64_t limit) {
    constexpr int64_t kWindow = 60;
    const DbResult r = tx.exec("SELECT window_start, hits FROM rate_limits WHERE name = ?", {name});
    if (r.empty() || now - r.rows[0].getInt(0) >= kWindow) {
        tx.exec("INSERT INTO rate_limits (name, window_start, hits) VALUES (?, ?, 1) "
                "ON CONFLICT (name) DO UPDATE SET window_start = excluded.window_start, hits = 1",
                {name, now});
        return true;
    }
    // A refused attempt changes nothing, so it neither raises the count nor prolongs the window.
    if (r.rows[0].getInt(1) >= limit) return false;
    tx.exec("UPDATE rate_limits SET hits = hits + 1 WHERE name = ?", {name});
    return true;
}

}  // namespace server
