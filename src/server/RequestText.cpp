/*
 * Turns a wrapped request field into checked JSON, or into the fault that stopped it. The wrapping
 * is undone first, then the text is parsed, then every string and key is walked for bad encoding
 * and control characters. Each stage relies on the one before, and the first fault found ends the
 * work.
 */
#include "server/RequestText.h"

#include "shared/BoundedJson.h"
#include "shared/WireFormat.h"
#include "util/TavText.h"

namespace server::RequestText {

Unwrapped unwrap(std::string_view field) {
    const auto text = WireFormat::unwrap(field);
    if (!text) return {{}, Fault::MALFORMED};
    // The decoder turns invalid UTF-8 into U+FFFD; such text no longer encodes to the Base64 that
    // was sent. A digest that matched means the sent Base64 is the wrapped one.
    const size_t bar = field.find('|');
    // A sent byte FF is "/w==" in Base64, but its replacement U+FFFD encodes to "77+9", so the
    // comparison fails. A U+FFFD that the sender really wrote encodes back to the same text and
    // passes.
    const auto base64 = TavText::myDescrypt(field.substr(bar + 1), field.substr(0, bar));
    if (!base64 || TavText::Base64Encode(*text) != *base64) return {{}, Fault::UTF8};
    return {*text, Fault::NONE};
}

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        char32_t cp = 0, min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the sequence length, its payload bits and the smallest code point
        // that needs this length.
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F, min = 0x80;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F, min = 0x800;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07, min = 0x10000;
        else return false;
        // A sequence cut off by the end of the text is invalid, and the check keeps the loop below
        // within the string.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 decodes to
        // 0, below the minimum 0x80, and ED A0 80 to D800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Free text may hold tabs and line feeds, but a carriage return is still refused. Bytes from 0x80
// up pass, so multibyte characters are not mistaken for controls.
bool hasControl(std::string_view text, bool freeText) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (freeText && (c == '\t' || c == '\n')) continue;
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

namespace {

// `top`: v is the request itself, whose "LOGDATA" is free text.
Fault walk(const nlohmann::json& v, bool freeText, bool top) {
    // Encoding is tested before controls, so a string with both faults reports UTF8. Numbers,
    // booleans and null have no text and pass.
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (!isValidUtf8(s)) return Fault::UTF8;
        return hasControl(s, freeText) ? Fault::CONTROL : Fault::NONE;
    }
    if (v.is_array()) {
        for (const auto& item : v)
            if (const Fault f = walk(item, false, false); f != Fault::NONE) return f;
    }
    if (v.is_object()) {
        for (const auto& [key, item] : v.items()) {
            if (!isValidUtf8(key)) return Fault::UTF8;
            if (hasControl(key, false)) return Fault::CONTROL;
            // Only a string directly under the request's own LOGDATA gets the looser rule; strings
            // nested inside it, or under a deeper key of that name, do not.
            if (const Fault f = walk(item, top && key == "LOGDATA", false); f != Fault::NONE) return f;
        }
    }
    return Fault::NONE;
}

}  // namespace

Fault textFault(const nlohmann::json& request) { return walk(request, false, true); }

Read read(std::string_view field) {
    const Unwrapped text = unwrap(field);
    if (text.fault != Fault::NONE) return {{}, text.fault};
    nlohmann::json request = BoundedJson::parse(text.text);
    // Not JSON is refused by the page as malformed; only the nesting has its own message.
    if (request.is_discarded()) return {{}, BoundedJson::withinDepth(text.text) ? Fault::MALFORMED : Fault::DEPTH};
    const Fault fault = textFault(request);
    if (fault != Fault::NONE) return {{}, fault};
    return {std::move(request), Fault::NONE};
}

const char* faultMessage(Fault fault) {
    switch (fault) {
    case Fault::CONTROL: return "허용되지 않는 제어 문자가 들어 있습니다.";
    case Fault::UTF8: return "글자 인코딩(UTF-8)이 올바르지 않습니다.";
    case Fault::DEPTH: return "요청의 중첩이 너무 깊습니다.";
    default: return "잘못된 요청입니다.";
    }
}

}  // namespace server::RequestText
