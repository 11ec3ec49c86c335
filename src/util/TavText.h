#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Text helpers shared by the game and the server: Korean particles, number and time formats,
// Base64, MD5 and the light XOR wrapping of the transport. No engine dependency.
//
// Texts are UTF-8. A "character" is one Unicode code point. A null text (as opposed to an empty one)
// is std::nullopt.
class TavText {
  public:
    // Korean particle table: the eight "(x)y" tokens and the form each takes after a syllable.
    class Josa {
      public:
        struct JosaPair {
            std::string josa1;  // after a syllable that ends in a consonant
            std::string josa2;  // after a vowel
        };

        Josa();

        std::string Replace(std::string_view src) const;

        static bool HasJong(char32_t ch);
        static bool HasJongExceptRieul(char32_t ch);

      private:
        std::vector<std::pair<std::string, JosaPair>> mlst_Tokens;
    };

    static std::string ReplaceJosa(std::string_view src);

    static std::string getIntToString(int nValue);
    static std::string getIntToString(uint64_t nValue);

    static std::string getMD5(std::string_view value);

    static std::string Base64Encode(std::string_view src);
    // Null for null and for text that is not valid Base64; invalid UTF-8 in the bytes becomes U+FFFD.
    static std::optional<std::string> Base64Decode(std::optional<std::string_view> src);

    static std::string myEncrypt(std::string_view data, std::string_view key);
    // Null when `data` is not valid Base64.
    static std::optional<std::string> myDescrypt(std::string_view data, std::string_view key);

    // Valid UTF-8 of `src`: any malformed sequence becomes U+FFFD.
    static std::string getUTF8(std::string_view src);

    static int FindCount(std::string_view src, std::string_view find);

    // nTime in hundredths of a second: "SS:hh" below 6100, "MM:SS:hh" from there.
    static std::string getTimeString(int64_t nTime);

    static bool checkHangulEnglishNumeric(std::string_view value);

  private:
    static const Josa& josa();
};
