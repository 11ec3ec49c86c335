#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/PageContext.h"

namespace server {

// One row of the accounts table, as the pages read it. Reading it in a writing transaction locks
// the row until the transaction ends, so one account's requests take turns.
struct Account {
    int64_t seq = 0;
    std::string platform;
    std::string user_id;
    int64_t login_key = 0;
    bool barred = false;
    bool take_server_copy = false;
    std::optional<std::string> name;  // null until a base name is registered
    std::string push_id;
    int64_t save_cnt = 0;
    // The ranked measures, mirrored from the stored save.
    int64_t user_artefact = 0;
    int64_t user_compose = 0;
    int64_t user_kill = 0;
    int64_t user_level = 0;
    int64_t set_level = 0;
    int64_t star_time = 0;
    int64_t star_level = 0;
    int64_t attention = 0;
    int64_t attention_last = 0;
    std::string daily_reward;
    int64_t daily_start = 0;
    int64_t daily_end = 0;   // last day the subscription pays
    int64_t daily_paid = 0;  // last day paid
    int64_t pvp_coupon = 0;
    int64_t pvp_coupon_day = 0;
    int64_t pvp_open_day = 0;  // day of a started fight not yet finished, 0 when none
    int64_t pvp_open_score = 0;
    int64_t pvp_open_at = 0;
    int64_t pvp_reward_day = 0;
    int64_t pvp_reward_state = 0;

    static std::optional<Account> bySeq(DbTx& tx, int64_t seq);
    static std::optional<Account> byUser(DbTx& tx, const std::string& platform, const std::string& userId);
    // For a caller that reads an account within a statement of its own: the columns it is read
    // from, in the order fromRow takes them as the row's first columns.
    static const char* columns();
    static Account fromRow(const DbRow& row);

    // Battle-mode entries left today: a new day refills them.
    int64_t pvpCouponToday(DbTx& tx, int64_t today) const;
};

// The account named by the request's "SEQ" whose "LOGINKEY" matches and that is not barred.
// Otherwise fills `refusal` with the answer to send and returns null.
std::optional<Account> authenticate(PageContext& ctx, Answer& refusal);

// A fresh login key: random, positive, never 0 (0 is what a client sends before its first login).
int64_t newLoginKey();

}  // namespace server
