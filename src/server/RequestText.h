#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What the server accepts as text in a request: valid UTF-8 exactly as sent, and no control
// characters, so every backend stores the same bytes the client sent or nothing at all.
namespace server::RequestText {

enum class Fault {
    NONE,
    MALFORMED,  // not a wrapped body, or a digest that does not match
    CONTROL,    // a NUL or another control character
    UTF8,       // bytes that are not valid UTF-8 (a lone 0xFF, an overlong or surrogate sequence)
    DEPTH,      // arrays or objects nested deeper than any request needs
};

struct Unwrapped {
    std::string text;  // the request's JSON text; empty unless fault is NONE
    Fault fault = Fault::NONE;
};

// Unwraps a request and refuses bytes that the shared decoder would have had to replace.
Unwrapped unwrap(std::string_view field);

struct Read {
    nlohmann::json request;  // null unless fault is NONE; may still be other than an object
    Fault fault = Fault::NONE;
};

// The request a wrapped field holds: unwrapped, parsed within the nesting bound, its text checked.
Read read(std::string_view field);

bool isValidUtf8(std::string_view bytes);

// A control character is never text, with one exception: free text (the log line) may hold tabs
// and line feeds.
bool hasControl(std::string_view text, bool freeText);

// The first fault of any key or string value of a parsed request; the top-level "LOGDATA" is free text.
Fault textFault(const nlohmann::json& request);

// The MESSAGE that refuses a text fault.
const char* faultMessage(Fault fault);

}  // namespace server::RequestText
