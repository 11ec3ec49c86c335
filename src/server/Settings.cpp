#include "server/Settings.h"

#include <array>
#include <charconv>
#include <utility>

namespace server {
namespace {

// The size must match the entries: too few would leave blank names that known() and names() would
// include.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kDefaults = {{
    {Settings::MIN_VERSION, ""},
    {Settings::PVP_ENTRIES, "5"},
    {Settings::PVP_MAX_GAIN, "5000"},
    {Settings::TOC_REWARD, "20"},
    {Settings::PROMO_ID, "palomint"},
    {Settings::COUPON_GAME, "com.palomint.qar2"},
    {Settings::COUPON_RATE, "10"},
    // Players behind one address (a school, a carrier's gateway) share it: far above what one plays.
    {Settings::COUPON_ADDRESS_RATE, "600"},
}};

// A number setting's value; its default where the stored text is not a number.
int64_t toInt(std::string_view name, const std::string& text) {
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec == std::errc() && end == text.data() + text.size()) return n;
    const std::string fallback = Settings::defaultOf(name);
    std::from_chars(fallback.data(), fallback.data() + fallback.size(), n);
    return n;
}

}  // namespace

bool Settings::known(std::string_view name) {
    for (const auto& [key, value] : kDefaults)
        if (key == name) return true;
    return false;
}

std::string Settings::defaultOf(std::string_view name) {
    for (const auto& [key, value] : kDefaults)
        if (key == name) return std::string(value);
    return {};
}

std::vector<std::string_view> Settings::names() {
    std::vector<std::string_view> out;
    for (const auto& [key, value] : kDefaults) out.push_back(key);
    return out;
}

std::string Settings::get(DbTx& tx, std::string_view name) {
    const DbResult r = tx.exec("SELECT value FROM settings WHERE name = ?", {std::string(name)});
    return r.empty() ? defaultOf(name) : r.rows[0].getText(0);
}

int64_t Settings::getInt(DbTx& tx, std::string_view name) { return toInt(name, get(tx, name)); }

std::string Settings::from(std::string_view name, const DbRow& row, size_t column) {
    return row.isNull(column) ? defaultOf(name) : row.getText(column);
}

int64_t Settings::intFrom(std::string_view name, const DbRow& row, size_t column) { return toInt(name, from(name, row, column)); }

void Settings::set(DbTx& tx, std::string_view name, const std::string& value) {
    // One statement serves both the first write and later ones, so no row has to exist beforehand.
    tx.exec("INSERT INTO settings (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = excluded.value",
            {std::string(name), value});
}

}  // namespace server
