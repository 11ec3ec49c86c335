/*
 * Checks two kinds of handling for message text: the digest|payload wrapping, which unwrap undoes
 * or refuses with an empty optional, and JSON parsing that gives a discarded value for text nested
 * too deep or malformed. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include "shared/BoundedJson.h"
#include "shared/WireFormat.h"
#include "util/TavText.h"

TEST(WireFormat, WrapsTheReferenceExample) {
    EXPECT_EQ(WireFormat::wrap("abc"), "f4c0128178a6a21b7a3dd76729725d91|P2MpWg==");
    EXPECT_EQ(WireFormat::unwrap("f4c0128178a6a21b7a3dd76729725d91|P2MpWg=="), "abc");
}

TEST(WireFormat, RoundTripsKoreanJson) {
    const std::string json = R"({"NAME":"카르벨","GOLD":12345678901234})";
    EXPECT_EQ(WireFormat::unwrap(WireFormat::wrap(json)), json);
}

TEST(WireFormat, RefusesMalformedBodies) {
    const std::string good = WireFormat::wrap("{}");
    const std::string payload = good.substr(good.find('|') + 1);
    // The digest is 32 hex digits, so in a good body the bar sits at index 32. substr(0, 33)
    // therefore keeps the digest and the bar, and "!!!" takes the payload's place.
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"no bar", "abcdef"},
        {"bar at 0", "|" + payload},
        {"bar at 40", std::string(40, 'a') + "|" + payload},
        {"digest of other text", TavText::getMD5("x") + "|" + payload},
        {"payload not Base64", good.substr(0, 33) + "!!!"},
        {"empty", ""},
    };
    for (const auto& c : cases) EXPECT_FALSE(WireFormat::unwrap(c.body).has_value()) << c.what;
}

TEST(WireFormat, NullsReadAsEmptyStringsAndTextsKeepTheirNull) {
    auto answer = nlohmann::ordered_json::parse(R"({"NAME":null,"A":[1,null],"B":{"C":null},"T":"x\":null"})");
    // Nulls are replaced in the parsed tree, so the characters null inside the text of T survive.
    // ordered_json keeps the keys in their written order, which the comparison with dump() relies
    // on.
    WireFormat::nullsToEmpty(answer);
    EXPECT_EQ(answer.dump(), R"({"NAME":"","A":[1,""],"B":{"C":""},"T":"x\":null"})");
}

namespace {
std::string nested(int depth, const std::string& inside = "") {
    return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}
}  // namespace

TEST(BoundedJson, RefusesNestingPastTheBoundAndCountsOnlyBracketsOutsideStrings) {
    // Open arrays and objects add up to one depth: 32 + 1 + 30 + 1 = 64 still parses, while 40 + 1
    // + 24 = 65 is refused.
    const struct {
        const char* what;
        std::string text;
        bool parsed;
    } cases[] = {
        {"at the bound", nested(64), true},
        {"one past it", nested(65), false},
        {"objects count as arrays do", std::string(32, '[') + R"({"a":)" + nested(30, R"({"b":1})") + "}" + std::string(32, ']'), true},
        {"objects past the bound", nested(40, R"({"a":)" + nested(24) + "}"), false},
        {"brackets in a string", "[\"" + std::string(100, '[') + "\"]", true},
        {"an escaped quote keeps the string open", R"(["\")" + std::string(100, '{') + "\"]", true},
        {"an escaped backslash closes it", R"(["\\",)" + nested(64) + "]", false},
        {"closes first do not earn depth", "]]]]" + nested(65), false},
        {"deep and never closed", std::string(80000, '{'), false},
        {"within the bound but not JSON", "[[1,]]", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!BoundedJson::parse(c.text).is_discarded(), c.parsed) << c.what;
        EXPECT_EQ(!BoundedJson::parseOrdered(c.text).is_discarded(), c.parsed) << c.what;
    }
    // The depth check does not judge syntax: this text is only two deep, and it is the parser that
    // refuses it.
    EXPECT_TRUE(BoundedJson::withinDepth("[[1,]]"));
    EXPECT_FALSE(BoundedJson::withinDepth(nested(3), 2));
}
