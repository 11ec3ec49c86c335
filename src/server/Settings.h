#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/Database.h"

namespace server {

// Operator settings, kept in the database so that every server process reads the same values.
// A setting never written reads as its default.
class Settings {
public:
    static constexpr std::string_view MIN_VERSION = "min_version";                 // "" = any version
    static constexpr std::string_view PVP_ENTRIES = "pvp_entries_per_day";
    static constexpr std::string_view PVP_MAX_GAIN = "pvp_max_gain_per_fight";
    static constexpr std::string_view TOC_REWARD = "promo_reward_gems";
    static constexpr std::string_view PROMO_ID = "promo_admin_id";
    static constexpr std::string_view COUPON_GAME = "coupon_game_name";
    static constexpr std::string_view COUPON_RATE = "coupon_attempts_per_minute";               // per account
    static constexpr std::string_view COUPON_ADDRESS_RATE = "coupon_attempts_per_minute_per_address";

    static std::string get(DbTx& tx, std::string_view name);
    static int64_t getInt(DbTx& tx, std::string_view name);
    // A setting read by a caller's statement of its own: the row's column holds the stored value,
    // null when it was never written.
    static std::string from(std::string_view name, const DbRow& row, size_t column);
    static int64_t intFrom(std::string_view name, const DbRow& row, size_t column);
    static void set(DbTx& tx, std::string_view name, const std::string& value);
    // Whether `name` is a known setting (operator commands refuse others).
    static bool known(std::string_view name);
    static std::string defaultOf(std::string_view name);
    // Every known setting, in the order the operator's list shows them.
    static std::vector<std::string_view> names();
};

}  // namespace server
