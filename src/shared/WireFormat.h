#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The wrapped body that the client and the game server exchange (requests and answers alike):
// the MD5 digest of the Base64 of the JSON text, "|", then that Base64 XOR-ed with the digest and
// Base64-encoded once more. Shared by the client's transport and the server.
namespace WireFormat {

// The name of the one form field that carries a wrapped request.
inline constexpr std::string_view FORM_FIELD = "data";

// The first "|" of a wrapped body must sit at a position from 1 to 39.
inline constexpr size_t MAX_DIGEST_END = 39;

std::string wrap(std::string_view json);

// The JSON text of a wrapped body; null when the body is malformed or its digest does not match.
std::optional<std::string> unwrap(std::string_view body);

// Every null value inside a parsed answer becomes an empty string, as the client's handlers read them.
void nullsToEmpty(nlohmann::ordered_json& value);

// A wrapped answer as the client's handlers get it: unwrapped, parsed within the nesting bound, its
// nulls made empty strings and printed again (text that is not UTF-8 replaced); null when the body is
// malformed, its digest does not match, or it is not JSON within the bound.
std::optional<std::string> readAnswer(std::string_view body);

}  // namespace WireFormat

// Key names shared by every page.
namespace WireKey {
inline constexpr const char* SEQ = "SEQ";
inline constexpr const char* LOGINKEY = "LOGINKEY";
inline constexpr const char* RESULT = "RESULT";
inline constexpr const char* MESSAGE = "MESSAGE";
// A state-changing request's id: 32 lowercase hexadecimal characters, made once per logical request
// and carried unchanged by every resend of it, so the server acts on it once.
inline constexpr const char* REQID = "REQID";
}  // namespace WireKey
