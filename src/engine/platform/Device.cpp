/*
 * Describes the machine: uname gives the model, the locale variables give the language, and the
 * random source gives hexadecimal ids. The methods share no state, and the first two fall back to
 * a fixed text.
 */
#include "engine/platform/Device.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <random>
#include <string_view>

namespace engine {

std::string Device::modelName() {
    utsname u{};
    if (uname(&u) != 0) return "PC";
    return std::string(u.sysname) + " " + u.machine;
}

std::string Device::systemLanguageName() {
    static constexpr std::pair<std::string_view, const char*> kNames[] = {
        {"ko", "Korean"},    {"en", "English"},   {"ja", "Japanese"}, {"zh", "Chinese"}, {"de", "German"},
        {"fr", "French"},    {"es", "Spanish"},   {"it", "Italian"},  {"ru", "Russian"}, {"pt", "Portuguese"},
        {"vi", "Vietnamese"}, {"th", "Thai"},     {"id", "Indonesian"}, {"tr", "Turkish"},
    };
    std::string_view locale;
    // The first variable that is set and not empty wins, so LC_ALL hides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            locale = v;
            break;
        }
    // "ko_KR.UTF-8" is cut to "ko"; an empty locale stays empty and matches no entry.
    const std::string_view code = locale.substr(0, 2);
    for (const auto& [prefix, language] : kNames)
        if (code == prefix) return language;
    return "Unknown";
}

std::string Device::randomHex(size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device source;
    std::string out;
    out.reserve(length);
    while (out.size() < length) {
        unsigned bits = source();
        // Each draw gives up to eight digits of four bits: a length of 10 uses two digits of the
        // second draw.
        for (int i = 0; i < 8 && out.size() < length; ++i, bits >>= 4) out += kHex[bits & 15];
    }
    return out;
}

}  // namespace engine
