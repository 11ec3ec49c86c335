#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// Readers of request fields. The client reads every value through its text, so a number may come
// as a JSON number or as a numeric string; these accept both and nothing else.
namespace server::JsonField {

// A whole number in [min, max]: an integer, an integral float, or a string of decimal digits.
std::optional<int64_t> getInt(const nlohmann::json& obj, const char* key,
                              int64_t min = INT32_MIN, int64_t max = INT32_MAX);
// An unsigned 64-bit amount: a non-negative integer, an integral float below 2^64, or digits.
std::optional<uint64_t> getULong(const nlohmann::json& obj, const char* key);
// A string of at most maxBytes bytes (numbers are not strings here).
std::optional<std::string> getString(const nlohmann::json& obj, const char* key, size_t maxBytes);

}  // namespace server::JsonField
