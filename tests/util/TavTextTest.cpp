/*
 * Pins the text helpers to fixed input and output: Korean particles, number and time formats,
 * counting, the allowed-character check, Base64, MD5, the keyed wrapping and UTF-8 repair. Most
 * tests stand alone, but the wrapping ones build on Base64 and MD5, so a fault in either shows up
 * there as well. Malformed input is part of the contract: Base64 decoding and unwrapping answer it
 * with nullopt, while UTF-8 repair puts in replacement characters.
 */
#include "util/TavText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TavTextJosa, PicksFormByFinalConsonant) {
    // Each pair is a source text and its expected result. The form depends on the character just
    // before the token, and text without a known token passes through unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"사과(을)를", "사과를"},
        {"책(을)를", "책을"},
        {"(이)가", "이"},          // a token at the very start takes the consonant form
        {"서울(으)로", "서울로"},  // final ㄹ takes 로
        {"집(으)로", "집으로"},
        {"바다(으)로", "바다로"},
        {"ABC(은)는", "ABC는"},  // not a syllable: vowel form
        {"10(이)가", "10가"},
        {"[FF0000]검[-](이)가", "[FF0000]검[-]가"},  // colour tag bracket counts as not a syllable
        {"별(이)여 달(와)과 물(아)야", "별이여 달과 물아"},
        {"나무(이)라 곰(이)라", "나무라 곰이라"},
        {"물(은)는 불(을)를", "물은 불을"},
        {"(이)가(이)가", "이가"},  // the second token follows the 가 of the first
        {"텍스트 그대로", "텍스트 그대로"},
        {"(이)", "(이)"},
    };
    for (const auto& [src, expected] : cases) EXPECT_EQ(TavText::ReplaceJosa(src), expected) << src;
}

TEST(TavTextJosa, HasJong) {
    // Unicode orders the syllables from U+AC00 in runs of 28, one for each final consonant, with
    // none first. 책 is at offset 8261, which leaves 1 (ㄱ), 울 at 6840 leaves 8 (ㄹ), and 가 at 0
    // leaves 0.
    EXPECT_TRUE(TavText::Josa::HasJong(U'책'));
    EXPECT_TRUE(TavText::Josa::HasJong(U'울'));
    EXPECT_FALSE(TavText::Josa::HasJong(U'가'));
    EXPECT_FALSE(TavText::Josa::HasJong(U'A'));
    EXPECT_FALSE(TavText::Josa::HasJong(0xD7A4));  // past the last syllable
    EXPECT_TRUE(TavText::Josa::HasJongExceptRieul(U'책'));
    // ㄹ counts as no final consonant here, which is what (으)로 needs: 서울로 but 집으로.
    EXPECT_FALSE(TavText::Josa::HasJongExceptRieul(U'울'));
    EXPECT_FALSE(TavText::Josa::HasJongExceptRieul(U'가'));
}

TEST(TavTextFormat, IntToStringGroupsByThree) {
    EXPECT_EQ(TavText::getIntToString(0), "0");
    EXPECT_EQ(TavText::getIntToString(999), "999");
    EXPECT_EQ(TavText::getIntToString(1000), "1,000");
    EXPECT_EQ(TavText::getIntToString(1234567), "1,234,567");
    EXPECT_EQ(TavText::getIntToString(-1234567), "-1,234,567");
    // The smallest int has no positive counterpart in int, so its digits can't be had by simply
    // negating it.
    EXPECT_EQ(TavText::getIntToString(std::numeric_limits<int>::min()), "-2,147,483,648");
    EXPECT_EQ(TavText::getIntToString(uint64_t{100000}), "100,000");
    EXPECT_EQ(TavText::getIntToString(std::numeric_limits<uint64_t>::max()), "18,446,744,073,709,551,615");
}

// The number holds minutes times 100 plus seconds: 12345 is 123 minutes 45 seconds, so 02:03:45.
// Hours appear only from 61 minutes on, which is why 6050 stays 60:50. The last two digits are
// printed as they are, even 99.
TEST(TavTextFormat, TimeString) {
    EXPECT_EQ(TavText::getTimeString(0), "00:00");
    EXPECT_EQ(TavText::getTimeString(6050), "60:50");
    EXPECT_EQ(TavText::getTimeString(6099), "60:99");
    EXPECT_EQ(TavText::getTimeString(6100), "01:01:00");
    EXPECT_EQ(TavText::getTimeString(18000), "03:00:00");
    EXPECT_EQ(TavText::getTimeString(12345), "02:03:45");
    EXPECT_EQ(TavText::getTimeString(60 * 6000 + 1), "60:00:01");
}

TEST(TavTextFormat, FindCountWithoutOverlaps) {
    EXPECT_EQ(TavText::FindCount("a|b|c", "|"), 2);
    // The search goes on after each match: hits at 0 and 2 give 2, where overlapping hits would
    // give 3.
    EXPECT_EQ(TavText::FindCount("aaaa", "aa"), 2);
    EXPECT_EQ(TavText::FindCount("aaa", "aa"), 1);
    EXPECT_EQ(TavText::FindCount("기지기지", "기지"), 2);
    // An empty search text would match everywhere, so it counts as 0.
    EXPECT_EQ(TavText::FindCount("abc", ""), 0);
    EXPECT_EQ(TavText::FindCount("", "a"), 0);
}

TEST(TavTextFormat, HangulEnglishNumeric) {
    // Passes because there is no character to reject, so a caller that needs a name must test for
    // empty itself.
    EXPECT_TRUE(TavText::checkHangulEnglishNumeric(""));
    EXPECT_TRUE(TavText::checkHangulEnglishNumeric("카르벨Base01"));
    EXPECT_TRUE(TavText::checkHangulEnglishNumeric("\xED\x9E\xAF"));  // U+D7AF, the top of the range
    EXPECT_FALSE(TavText::checkHangulEnglishNumeric("기지 1"));       // space
    EXPECT_FALSE(TavText::checkHangulEnglishNumeric("ㄱ"));           // jamo, not a syllable
    EXPECT_FALSE(TavText::checkHangulEnglishNumeric("name_1"));
    EXPECT_FALSE(TavText::checkHangulEnglishNumeric("Ａ"));      // full-width letter
    EXPECT_FALSE(TavText::checkHangulEnglishNumeric("ab\xFF"));  // malformed byte
}

// RFC 4648 section 10.
TEST(TavTextBase64, RfcVectors) {
    // Lengths 0 to 6 cover each padding case: one byte left over gives two '=', two give one, none
    // gives none.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(TavText::Base64Encode(plain), encoded);
        EXPECT_EQ(TavText::Base64Decode(encoded), plain);
    }
}

TEST(TavTextBase64, KoreanRoundTripAndBadInput) {
    const std::string korean = "카르벨 기지";
    EXPECT_EQ(TavText::Base64Decode(TavText::Base64Encode(korean)), korean);
    // The encoder takes raw bytes: FF FE splits into the 6-bit values 63, 63 and 56, which are
    // '/', '/' and '4'.
    EXPECT_EQ(TavText::Base64Encode("\xFF\xFE"), "//4=");

    EXPECT_EQ(TavText::Base64Decode(std::nullopt), std::nullopt);
    // Line breaks inside the text are skipped, unlike other characters outside the alphabet.
    EXPECT_EQ(TavText::Base64Decode("Zm9v\r\nYmFy"), "foobar");
    // In order: incomplete padding, too much padding, data after padding, a foreign character, and
    // padding inside a group.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm=v"})
        EXPECT_EQ(TavText::Base64Decode(bad), std::nullopt) << bad;
    // Bytes that are not UTF-8 decode to the replacement character.
    EXPECT_EQ(TavText::Base64Decode("//4="), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// RFC 1321 appendix A.5.
TEST(TavTextMD5, RfcVectors) {
    // The 62-byte message leaves no room for the length field in its first 64-byte block, and the
    // 80-byte one fills more than a block, so both need a second round.
    const std::vector<std::pair<std::string, std::string>> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [msg, hex] : vectors) EXPECT_EQ(TavText::getMD5(msg), hex) << msg;
}

TEST(TavTextWrap, TransportExampleAndRoundTrip) {
    // The wrapped body of {abc}: digest of its Base64, then the XOR of that Base64 with the digest.
    const std::string b = TavText::Base64Encode("abc");
    ASSERT_EQ(b, "YWJj");
    const std::string h = TavText::getMD5(b);
    ASSERT_EQ(h, "f4c0128178a6a21b7a3dd76729725d91");
    // The first byte is 'Y' (59) XOR 'f' (66) = 3F in hex. The four results 3F 63 29 5A are then
    // Base64 encoded.
    EXPECT_EQ(TavText::myEncrypt(b, h), "P2MpWg==");
    EXPECT_EQ(TavText::myDescrypt("P2MpWg==", h), b);

    const std::string ascii = R"({"NAME":"Tav","GOLD":12345,"LOG":"a|b"})";
    EXPECT_EQ(TavText::myDescrypt(TavText::myEncrypt(ascii, "key"), "key"), ascii);
    EXPECT_EQ(TavText::myEncrypt("", "key"), "");
    EXPECT_EQ(TavText::myDescrypt("", "key"), "");
    // nullopt marks input that can't be decoded, distinct from the valid empty text above.
    EXPECT_EQ(TavText::myDescrypt("not base64!", "key"), std::nullopt);
}

TEST(TavTextWrap, NonAsciiBecomesQuestionMarkAndEmptyKeyLeavesText) {
    // The three UTF-8 bytes of 기 become a single '?', so wrapping loses such text unless it is put
    // into Base64 first.
    EXPECT_EQ(TavText::myDescrypt(TavText::myEncrypt("a기b", "k"), "k"), "a?b");
    EXPECT_EQ(TavText::myEncrypt("abc", ""), TavText::Base64Encode("abc"));
    const auto x = TavText::Base64Decode(TavText::myEncrypt("hello world", "f4c0"));
    ASSERT_TRUE(x);
    // ASCII XOR ASCII stays below 128, so the decoder's UTF-8 repair can't alter wrapped bytes.
    // The cast matters because a signed char above 127 would be negative and pass.
    for (char c : *x) EXPECT_LT(static_cast<unsigned char>(c), 128);
}

TEST(TavTextUTF8, ReplacesMalformedSequences) {
    EXPECT_EQ(TavText::getUTF8("카르벨"), "카르벨");
    // The literal is split because "\xAFb" would read the b as another hex digit.
    EXPECT_EQ(TavText::getUTF8("a\xC0\xAF"
                               "b"),
              "a\xEF\xBF\xBD\xEF\xBF\xBD"
              "b");                                                                       // overlong
    EXPECT_EQ(TavText::getUTF8("\xE3\x82"), "\xEF\xBF\xBD");                              // cut short
    EXPECT_EQ(TavText::getUTF8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

}  // namespace
