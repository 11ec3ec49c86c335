/*
 * Checks that a key counts as present only when the value is an object holding it, so arrays, null
 * and plain strings give false even if they contain the same text.
 */
#include "util/TavJson.h"

#include <gtest/gtest.h>

namespace {

TEST(TavJson, ContainsKeyOnlyForObjectsWithTheMember) {
    const auto doc = nlohmann::ordered_json::parse(R"({"GOLD":"10","NAME":null})");
    EXPECT_TRUE(TavJson::JsonDataContainsKey(doc, "GOLD"));
    EXPECT_TRUE(TavJson::JsonDataContainsKey(doc, "NAME"));  // present, even as null
    EXPECT_FALSE(TavJson::JsonDataContainsKey(doc, "CASH"));
    EXPECT_FALSE(TavJson::JsonDataContainsKey(nlohmann::ordered_json::parse(R"(["GOLD"])"), "GOLD"));
    EXPECT_FALSE(TavJson::JsonDataContainsKey(nlohmann::ordered_json(), "GOLD"));
    EXPECT_FALSE(TavJson::JsonDataContainsKey(nlohmann::ordered_json("GOLD"), "GOLD"));
    // The unordered json type is accepted too.
    EXPECT_TRUE(TavJson::JsonDataContainsKey(nlohmann::json::parse(R"({"A":1})"), "A"));
}

}  // namespace
