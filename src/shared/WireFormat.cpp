/*
 * Packs JSON text into the body that is sent and unpacks it again. wrap and unwrap mirror each
 * other: the digest is taken over the inner Base64 and is also the key for the part after the bar,
 * so unwrap has to decrypt before it can compare. readAnswer adds parsing, the replacement of
 * nulls and printing.
 */
#include "shared/WireFormat.h"

#include "shared/BoundedJson.h"
#include "util/TavText.h"

namespace WireFormat {

std::string wrap(std::string_view json) {
    const std::string base64 = TavText::Base64Encode(json);
    const std::string digest = TavText::getMD5(base64);
    return digest + "|" + TavText::myEncrypt(base64, digest);
}

std::optional<std::string> unwrap(std::string_view body) {
    const size_t bar = body.find('|');
    if (bar == std::string_view::npos || bar < 1 || bar > MAX_DIGEST_END) return std::nullopt;
    const std::string_view digest = body.substr(0, bar);
    const auto base64 = TavText::myDescrypt(body.substr(bar + 1), digest);
    if (!base64 || TavText::getMD5(*base64) != digest) return std::nullopt;
    return TavText::Base64Decode(std::string_view(*base64));
}

void nullsToEmpty(nlohmann::ordered_json& value) {
    if (value.is_null()) {
        value = "";
        return;
    }
    // Needed to end the recursion: iterating a plain value of this library visits the value
    // itself, so a string would call this forever.
    if (value.is_structured())
        for (auto& member : value) nullsToEmpty(member);
}

std::optional<std::string> readAnswer(std::string_view body) {
    const auto json = unwrap(body);
    if (!json) return std::nullopt;
    // Nulls become empty strings on the parsed answer, so a text that merely holds ":null" stays as sent.
    nlohmann::ordered_json parsed = BoundedJson::parseOrdered(*json);
    if (parsed.is_discarded()) return std::nullopt;
    nullsToEmpty(parsed);
    // Prints compactly with the keys in the order received. Without the replace handler, dump
    // throws on text that is not UTF-8.
    return parsed.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace WireFormat
