/*
 * Scans the raw text for nesting depth before handing it to the JSON parser. Both parse functions
 * share parseAs, so they differ only in whether objects keep their key order. Too deep and
 * malformed texts both come back as a discarded value.
 */
#include "shared/BoundedJson.h"

namespace BoundedJson {
namespace {

template <class Json>
Json parseAs(std::string_view text, int maxDepth) {
    if (!withinDepth(text, maxDepth)) return Json(Json::value_t::discarded);
    // With false for exceptions, a syntax error yields a discarded value instead of a throw.
    return Json::parse(text, nullptr, false);
}

}  // namespace

bool withinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;  // the escaped character cannot end the string
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 1, "[1]" passes and "[[" stops at its second bracket.
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;  // a close with nothing open is where the parser stops anyway
        }
    }
    return true;
}

nlohmann::json parse(std::string_view text, int maxDepth) { return parseAs<nlohmann::json>(text, maxDepth); }

nlohmann::ordered_json parseOrdered(std::string_view text, int maxDepth) {
    return parseAs<nlohmann::ordered_json>(text, maxDepth);
}

}  // namespace BoundedJson
