#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

class TavJson {
  public:
    // True only for a JSON object that has the member `key` (false for null, arrays and plain values).
    static bool JsonDataContainsKey(const nlohmann::ordered_json& data, std::string_view key);
    static bool JsonDataContainsKey(const nlohmann::json& data, std::string_view key);
};
