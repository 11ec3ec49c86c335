#include "server/LayoutCheck.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "util/TavText.h"

namespace server {
namespace {

// A cursor over "|"-separated tokens; any misread marks the whole string broken.
class Tokens {
public:
    explicit Tokens(std::string_view text) {
        size_t at = 0;
        for (;;) {
            const size_t bar = text.find('|', at);
            mlst_Values.push_back(text.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at));
            if (bar == std::string_view::npos) break;
            at = bar + 1;
        }
    }

    bool atEnd() const { return mn_Position >= mlst_Values.size(); }

    std::optional<std::string_view> getString() {
        if (atEnd()) return std::nullopt;
        return mlst_Values[mn_Position++];
    }

    std::optional<int> getInt() {
        const auto token = getString();
        if (!token) return std::nullopt;
        int n = 0;
        const auto [end, ec] = std::from_chars(token->data(), token->data() + token->size(), n);
        if (token->empty() || ec != std::errc() || end != token->data() + token->size()) return std::nullopt;
        return n;
    }

private:
    std::vector<std::string_view> mlst_Values;
    size_t mn_Position = 0;
};

constexpr int kMaxCount = 1000;  // no section of a real base comes near this many entries

std::optional<std::string> decoded(std::string_view base64) {
    return TavText::Base64Decode(std::optional<std::string_view>(base64));
}

bool readPairs(Tokens& t) {
    const auto k = t.getInt();
    if (!k || *k < 0 || *k > kMaxCount) return false;
    for (int i = 0; i < 2 * *k; ++i)
        if (!t.getInt()) return false;
    return true;
}

// Option-cannon section: group, [extra HP (v2+)], [extra attack (v3+)], k, k pairs.
bool optionSectionReads(std::string_view base64, int version) {
    const auto text = decoded(base64);
    if (!text) return false;
    Tokens t(*text);
    const int header = version == 1 ? 1 : version == 2 ? 2 : 3;
    for (int i = 0; i < header; ++i)
        if (!t.getInt()) return false;
    return readPairs(t);
}

bool skinSectionReads(std::string_view base64) {
    const auto text = decoded(base64);
    if (!text) return false;
    Tokens t(*text);
    const auto format = t.getInt();
    if (!format) return false;
    if (*format != 1) return true;  // the reader skips a skin section of another format
    const auto group = t.getInt();
    if (!group) return false;
    if (*group < 0) return true;
    const auto blocks = t.getString();
    if (!blocks) return false;
    const auto list = decoded(*blocks);
    if (!list) return false;
    Tokens b(*list);
    return readPairs(b);
}

}  // namespace

bool layoutBuildsBase(const std::string& layout) {
    Tokens t(layout);
    const auto version = t.getInt();
    if (!version || *version < 1 || *version > 4) return false;
    if (*version == 4) {
        const auto skin = t.getString();
        if (!skin || !skinSectionReads(*skin)) return false;
    }
    const auto slots = t.getInt();
    if (!slots || *slots < 0 || *slots > kMaxCount) return false;
    int blocks = 0;
    for (int i = 0; i < *slots; ++i) {
        const auto index = t.getInt(), open = t.getInt(), kind = t.getInt();
        if (!index || !open || !kind || *index < 0) return false;
        if (*kind == 0) {
            const auto level = t.getInt();
            if (!level || *level < 0) return false;
            if (*open == 1) ++blocks;
        } else if (*kind == 1) {
            const auto option = t.getString();
            if (!option) return false;
            if (*option == "EMPTY") continue;
            if (!optionSectionReads(*option, *version)) return false;
            if (*open == 1) ++blocks;
        } else {
            return false;
        }
    }
    // The remodelling and artefact sections may be missing; a present one that does not read is
    // skipped by the reader, so neither decides whether a base is built.
    return blocks > 0;
}

}  // namespace server
