/*
 * Text helpers for UTF-8 strings: Korean particles, digit grouping, MD5, Base64, a keyed XOR,
 * counting and time formats. Code that reads characters goes through decodeAt, which reports how
 * many bytes it took; callers step by that length, so malformed input still moves them forward.
 * myEncrypt chains xorWithKey and Base64Encode, and myDescrypt undoes them in reverse order, with
 * Base64Decode also repairing its bytes through getUTF8. Nothing is kept between calls except
 * constant tables.
 */
#include "util/TavText.h"

#include <algorithm>
#include <array>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMalformed = 0xFFFFFFFF;  // never a code point
constexpr char32_t kHangulFirst = 0xAC00;
constexpr char32_t kHangulLast = 0xD7A3;

// Covers the 11,172 precomposed syllables. Single jamo lie outside and therefore count as having
// no final consonant.
bool isHangulSyllable(char32_t ch) {
    return ch >= kHangulFirst && ch <= kHangulLast;
}

// Decodes the code point at src[i]; a malformed sequence yields kMalformed and consumes its longest valid
// prefix (at least one byte), so that it reads as one U+FFFD, as the usual UTF-8 decoders do.
char32_t decodeAt(std::string_view src, size_t i, size_t& len) {
    const auto b0 = static_cast<unsigned char>(src[i]);
    // Set before any return, because the callers' loops would stand still on a length of 0.
    len = 1;
    if (b0 < 0x80) return b0;
    size_t need;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out since they could only spell ASCII in two bytes; 80 to BF are
    // continuation bytes and cannot lead.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return kMalformed;
    }
    // For 가, EA B0 80, cp goes from 0xA to 0x2B0 to 0xAC00. In E2 82 41 the third byte fails, so
    // the result is kMalformed with len 2, and 41 is read next on its own.
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= src.size()) return kMalformed;
        const auto b = static_cast<unsigned char>(src[i + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return kMalformed;
        cp = (cp << 6) | (b & 0x3F);
        // Grows only after a byte is accepted, so the offending byte is left for the next call.
        len = k + 1;
    }
    return cp;
}

// Expects a real code point: kMalformed would fall into the four-byte branch, so getUTF8 passes
// kReplacement in its place, which comes out as EF BF BD.
void appendUTF8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// One ASCII byte per character; anything outside ASCII becomes '?'.
std::string toAscii(std::string_view src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0, len = 0; i < src.size(); i += len) {
        const char32_t cp = decodeAt(src, i, len);
        // kMalformed is above 0x80 too, so a malformed run also gives one '?'. A three-byte
        // syllable shrinks to one byte, so the result can be shorter than the source.
        out += cp < 0x80 ? static_cast<char>(cp) : '?';
    }
    return out;
}

// XOR undoes itself: 'A' (0x41) with 'k' (0x6B) gives 0x2A, and 0x2A with 'k' gives 'A' again.
// Both sides are ASCII, so each result stays below 0x80 and passes unchanged through the UTF-8
// repair in Base64Decode and through toAscii on the way back.
std::string xorWithKey(std::string_view data, std::string_view key) {
    std::string out = toAscii(data);
    const std::string k = toAscii(key);
    // Also keeps the modulo below from dividing by zero.
    if (k.empty()) return out;  // nothing to mix in
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ k[i % k.size()]);
    return out;
}

// At least two digits, sign in front, as a "D2" format gives.
std::string d2(int64_t v) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart. -5 becomes
    // "-05".
    const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return v < 0 ? "-" + digits : digits;
}

std::string groupThousands(uint64_t magnitude, bool negative) {
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one at i = 1
        // (six left) and i = 4 (three left). The test on i keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// '=' gives -1 like any foreign character; Base64Decode handles valid padding before it asks here.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// MD5 of RFC 1321.
class Md5 {
  public:
    // state_ runs on from block to block and is not reset, so an object serves one message; getMD5
    // makes a new one per call.
    std::array<uint8_t, 16> digest(std::string_view msg) {
        std::string data(msg);
        const uint64_t bitLength = static_cast<uint64_t>(msg.size()) * 8;
        data += static_cast<char>(0x80);
        while (data.size() % 64 != 56) data += '\0';
        for (int i = 0; i < 8; ++i) data += static_cast<char>((bitLength >> (8 * i)) & 0xFF);
        for (size_t off = 0; off < data.size(); off += 64)
            block(reinterpret_cast<const uint8_t*>(data.data() + off));
        std::array<uint8_t, 16> out{};
        for (int i = 0; i < 4; ++i)
            for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<uint8_t>((state_[i] >> (8 * b)) & 0xFF);
        return out;
    }

  private:
    // c must be 1 to 31, as a shift by 32 is undefined; the table S stays within 4 to 23.
    static uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void block(const uint8_t* p) {
        static constexpr uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        // Words are put together byte by byte, lowest first, so the digest does not depend on the
        // machine's byte order or on the alignment of p.
        for (int i = 0; i < 16; ++i)
            m[i] = uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16 |
                   uint32_t(p[i * 4 + 3]) << 24;
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                // g picks the message word for the step; within each run of 16 steps every word is
                // used once, in a different order per run.
                f = (b & c) | (~b & d), g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d, g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d), g = (7 * i) % 16;
            }
            const uint32_t next = b + rotl(a + f + K[i] + m[g], S[i]);
            // The order matters: each variable takes its neighbour's old value before that
            // neighbour is overwritten, and next was computed from all the old ones.
            a = d, d = c, c = b, b = next;
        }
        state_[0] += a, state_[1] += b, state_[2] += c, state_[3] += d;
    }

    uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
};

}  // namespace

// ---- Josa ----

TavText::Josa::Josa()
    : mlst_Tokens{{"(이)가", {"이", "가"}},   {"(와)과", {"과", "와"}},  {"(을)를", {"을", "를"}},
                  {"(은)는", {"은", "는"}},   {"(아)야", {"아", "야"}},  {"(이)여", {"이여", "여"}},
                  {"(으)로", {"으로", "로"}}, {"(이)라", {"이라", "라"}}} {}

// Unicode lays syllables out in runs of 28 that share initial and vowel, the first without a final
// consonant: 가 is at 0 and gives false, 각 at 1 gives true.
bool TavText::Josa::HasJong(char32_t ch) {
    return isHangulSyllable(ch) && (ch - kHangulFirst) % 28 > 0;
}

// Position 8 in a run is the final ㄹ, as in 갈 (0xAC08).
bool TavText::Josa::HasJongExceptRieul(char32_t ch) {
    return HasJong(ch) && (ch - kHangulFirst) % 28 != 8;
}

// One pass from left to right, with prev holding the last source character read. 책(을)를 becomes 책을
// and 사과(을)를 becomes 사과를; 집(으)로 becomes 집으로 but 서울(으)로 becomes 서울로. A digit or Latin letter before
// a token counts as a vowel ending.
std::string TavText::Josa::Replace(std::string_view src) const {
    std::string out;
    out.reserve(src.size());
    bool atStart = true;
    char32_t prev = 0;
    size_t i = 0;
    while (i < src.size()) {
        // A bracket that opens no known token falls through and is copied like any other
        // character.
        if (src[i] == '(') {
            const auto match = std::find_if(mlst_Tokens.begin(), mlst_Tokens.end(), [&](const auto& t) {
                return src.substr(i).starts_with(t.first);
            });
            if (match != mlst_Tokens.end()) {
                const auto& [token, pair] = *match;
                bool consonant;
                if (atStart) {
                    // With no word in front to judge by, the consonant form is used.
                    consonant = true;
                } else if (token == "(으)로") {
                    // A syllable ending in ㄹ takes "로" like a vowel.
                    consonant = HasJongExceptRieul(prev);
                } else {
                    consonant = HasJong(prev);
                }
                out += consonant ? pair.josa1 : pair.josa2;
                // The next token looks at the last character of this one in the source.
                size_t len = 0;
                // After "(을)를" prev is 를, which has a final consonant, so an "(이)가" directly
                // behind it becomes 이.
                for (size_t k = i; k < i + token.size(); k += len) prev = decodeAt(src, k, len);
                i += token.size();
                atStart = false;
                continue;
            }
        }
        size_t len = 0;
        prev = decodeAt(src, i, len);
        // Copies the source bytes as they are, malformed ones included; this function does not
        // repair them.
        out.append(src.substr(i, len));
        i += len;
        atStart = false;
    }
    return out;
}

// ---- TavText ----

const TavText::Josa& TavText::josa() {
    static const Josa _josa;
    return _josa;
}

std::string TavText::ReplaceJosa(std::string_view src) {
    return josa().Replace(src);
}

std::string TavText::getIntToString(int nValue) {
    // Widened before the sign is flipped, since the lowest int cannot be negated as an int.
    const int64_t wide = nValue;
    return groupThousands(wide < 0 ? static_cast<uint64_t>(-wide) : static_cast<uint64_t>(wide), wide < 0);
}

std::string TavText::getIntToString(uint64_t nValue) {
    return groupThousands(nValue, false);
}

std::string TavText::getMD5(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : Md5().digest(value)) {
        // High half first, so byte 0x0A gives "0a" and the result is always 32 lower-case digits.
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    return out;
}

std::string TavText::Base64Encode(std::string_view src) {
    std::string out;
    out.reserve((src.size() + 2) / 3 * 4);
    for (size_t i = 0; i < src.size(); i += 3) {
        const size_t n = std::min<size_t>(3, src.size() - i);
        uint32_t v = 0;
        // Missing bytes count as zero so that the shifts stay the same: "M" alone gives v =
        // 0x4D0000 and the text "TQ==".
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(src[i + k]) : 0);
        out += kBase64Alphabet[(v >> 18) & 0x3F];
        out += kBase64Alphabet[(v >> 12) & 0x3F];
        out += n > 1 ? kBase64Alphabet[(v >> 6) & 0x3F] : '=';
        out += n > 2 ? kBase64Alphabet[v & 0x3F] : '=';
    }
    return out;
}

// No input gives no result, while an empty text decodes to an empty one. The result is text, not
// raw bytes: whatever is not valid UTF-8 comes back as U+FFFD.
std::optional<std::string> TavText::Base64Decode(std::optional<std::string_view> src) {
    if (!src) return std::nullopt;
    // White space between the characters is allowed, as common decoders allow it.
    std::string text;
    text.reserve(src->size());
    for (char c : *src)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') text += c;
    // Padding is required: "TWE=" decodes to "Ma", but "TWE" is refused.
    if (text.size() % 4 != 0) return std::nullopt;

    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int d;
            // '=' is accepted only in the last two places of the last group; "TQ=A" fails on the A
            // because pad is already 1.
            if (c == '=' && last && k >= 2) {
                d = 0, ++pad;
            } else {
                d = base64Value(c);
                if (d < 0 || pad > 0) return std::nullopt;  // unknown character, or data after padding
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        bytes += static_cast<char>((v >> 16) & 0xFF);
        // Each padding character drops one byte from the end of the group.
        if (pad < 2) bytes += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) bytes += static_cast<char>(v & 0xFF);
    }
    return getUTF8(bytes);
}

// Only ASCII text comes back unchanged from myDescrypt with the same key, since xorWithKey turns
// other characters into '?'.
std::string TavText::myEncrypt(std::string_view data, std::string_view key) {
    return Base64Encode(xorWithKey(data, key));
}

// No result means that data was not valid Base64; a key that does not match still yields a text.
std::optional<std::string> TavText::myDescrypt(std::string_view data, std::string_view key) {
    const auto decoded = Base64Decode(data);
    if (!decoded) return std::nullopt;
    return xorWithKey(*decoded, key);
}

std::string TavText::getUTF8(std::string_view src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0, len = 0; i < src.size(); i += len) {
        // Valid sequences are copied, not encoded again. A real U+FFFD in the source is not
        // mistaken for an error, as kMalformed lies outside Unicode.
        if (decodeAt(src, i, len) == kMalformed)
            appendUTF8(out, kReplacement);
        else
            out.append(src.substr(i, len));
    }
    return out;
}

int TavText::FindCount(std::string_view src, std::string_view find) {
    // Without this the loop would never end, because an empty text is found at once and pos would
    // not advance.
    if (find.empty()) return 0;  // an empty text occurs nowhere worth counting
    int count = 0;
    // Steps past the whole match, so overlaps are not counted: "aa" occurs once in "aaa" and twice
    // in "aaaa".
    for (size_t pos = src.find(find); pos != std::string_view::npos; pos = src.find(find, pos + find.size()))
        ++count;
    return count;
}

// nTime counts hundredths of a second: 4567 gives "45:67" and 12345 gives "02:03:45". Minutes run
// on past 59, as there is no hours field.
std::string TavText::getTimeString(int64_t nTime) {
    if (nTime < 6100) return d2(nTime / 100) + ":" + d2(nTime % 100);
    const int64_t minutes = nTime / 6000;
    return d2(minutes) + ":" + d2(nTime / 100 - minutes * 60) + ":" + d2(nTime % 100);
}

// An empty text passes. Spaces, punctuation and single jamo fail, and so does malformed UTF-8,
// since kMalformed lies outside the ranges.
bool TavText::checkHangulEnglishNumeric(std::string_view value) {
    for (size_t i = 0, len = 0; i < value.size(); i += len) {
        const char32_t cp = decodeAt(value, i, len);
        const bool ok = (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= '0' && cp <= '9') ||
                        (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
        if (!ok) return false;
    }
    return true;
}
