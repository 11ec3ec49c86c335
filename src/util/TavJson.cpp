/*
 * Looks for a member only in objects, with one overload per nlohmann JSON type.
 */
#include "util/TavJson.h"

bool TavJson::JsonDataContainsKey(const nlohmann::ordered_json& data, std::string_view key) {
    return data.is_object() && data.contains(key);
}

bool TavJson::JsonDataContainsKey(const nlohmann::json& data, std::string_view key) {
    return data.is_object() && data.contains(key);
}
