#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

// JSON from outside (a request, an answer) parsed only when its arrays and objects nest no deeper
// than a bound. The parser itself does not recurse, but dump(), the copy, and every walk over the
// parsed value do: a text nested tens of thousands deep would overflow the stack there.
namespace BoundedJson {

// The protocol nests a few levels; 64 leaves room for any answer or request we write.
inline constexpr int MAX_DEPTH = 64;

// Whether no array or object in `text` opens deeper than `maxDepth` (brackets inside strings do not
// count). Looks at the nesting only: a text within the bound may still not be JSON.
bool withinDepth(std::string_view text, int maxDepth = MAX_DEPTH);

// The parsed text, or a discarded value when it is not JSON or nests deeper than `maxDepth`.
nlohmann::json parse(std::string_view text, int maxDepth = MAX_DEPTH);
nlohmann::ordered_json parseOrdered(std::string_view text, int maxDepth = MAX_DEPTH);

}  // namespace BoundedJson
