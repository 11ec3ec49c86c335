/*
 * Reads single members of a JSON object as checked values. A missing member, a wrong type, a bad
 * number and a value out of range all end as an empty optional, so callers cannot tell these cases
 * apart. Both number readers share the member lookup and the digit parser, and differ in the range
 * they can hold.
 */
#include "server/JsonField.h"

#include <charconv>
#include <cmath>

namespace server::JsonField {
namespace {

template <class T>
std::optional<T> parseDigits(const std::string& s) {
    T n{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first foreign character, so the end must match: "12x", " 12" and
    // "+12" are refused, as is a number too large for T.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

const nlohmann::json* field(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    const auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

}  // namespace

std::optional<int64_t> getInt(const nlohmann::json& obj, const char* key, int64_t min, int64_t max) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return std::nullopt;
    std::optional<int64_t> n;
    if (v->is_number_integer()) {
        // is_number_integer() is also true for unsigned values, and one above INT64_MAX would turn
        // negative in the conversion.
        if (v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        n = v->get<int64_t>();
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // The bound lies just below 2^53, up to which a double holds every whole number exactly.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        n = static_cast<int64_t>(d);
    } else if (v->is_string()) {
        n = parseDigits<int64_t>(v->get<std::string>());
    }
    if (!n || *n < min || *n > max) return std::nullopt;
    return n;
}

std::optional<uint64_t> getULong(const nlohmann::json& obj, const char* key) {
    const nlohmann::json* v = field(obj, key);
    if (!v) return std::nullopt;
    if (v->is_number_unsigned()) return v->get<uint64_t>();
    if (v->is_number_integer()) {
        const int64_t n = v->get<int64_t>();
        if (n < 0) return std::nullopt;
        return static_cast<uint64_t>(n);
    }
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // 2^64 itself does not fit; every integral double below it converts exactly.
        if (!std::isfinite(d) || d < 0 || d != std::trunc(d) || d >= 18446744073709551616.0) return std::nullopt;
        return static_cast<uint64_t>(d);
    }
    if (v->is_string()) return parseDigits<uint64_t>(v->get<std::string>());
    return std::nullopt;
}

std::optional<std::string> getString(const nlohmann::json& obj, const char* key, size_t maxBytes) {
    const nlohmann::json* v = field(obj, key);
    if (!v || !v->is_string()) return std::nullopt;
    std::string s = v->get<std::string>();
    // Counts bytes, not characters: a Hangul syllable in UTF-8 takes three.
    if (s.size() > maxBytes) return std::nullopt;
    return s;
}

}  // namespace server::JsonField
