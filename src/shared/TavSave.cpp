/*
 * Keeps a list of text tokens that is joined with "|" on writing and split at "|" on reading. The
 * add overloads and getData make up the writing side; setData and the getters make up the reading
 * side, which moves one position forward through the same list. Tokens carry no type, so a reader
 * must ask for them in the order they were written.
 */
#include "shared/TavSave.h"

#include <charconv>

void TavSave::add(std::string_view value) {
    mlst_Values.emplace_back(value);
}
void TavSave::add(int value) {
    mlst_Values.push_back(std::to_string(value));
}
void TavSave::add(int64_t value) {
    mlst_Values.push_back(std::to_string(value));
}
void TavSave::add(uint64_t value) {
    mlst_Values.push_back(std::to_string(value));
}

std::string TavSave::getData() const {
    std::string out;
    for (size_t i = 0; i < mlst_Values.size(); ++i) {
        if (i > 0) out += '|';
        out += mlst_Values[i];
    }
    return out;
}

void TavSave::setData(std::string_view data) {
    mlst_Values.clear();
    size_t start = 0;
    for (size_t bar = data.find('|'); bar != std::string_view::npos; bar = data.find('|', start)) {
        mlst_Values.emplace_back(data.substr(start, bar - start));
        start = bar + 1;
    }
    // The rest after the last bar is a token too, so "a|" gives "a" and "", and an empty text
    // gives one empty token, not none.
    mlst_Values.emplace_back(data.substr(start));
    mn_Position = 0;
}

std::optional<std::string> TavSave::getString() {
    if (static_cast<size_t>(mn_Position) >= mlst_Values.size()) return std::nullopt;
    return mlst_Values[static_cast<size_t>(mn_Position++)];
}

template <class T>
std::optional<T> TavSave::getNumber() {
    if (static_cast<size_t>(mn_Position) >= mlst_Values.size()) return std::nullopt;
    // The position moves before the text is judged, so a malformed number is used up and the next
    // getter reads the token after it.
    const std::string& token = mlst_Values[static_cast<size_t>(mn_Position++)];
    T value{};
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    // The whole token must be the number: "12a", "+5", " 5" and a value too large for T all give
    // nullopt.
    if (ec != std::errc() || ptr != end || token.empty()) return std::nullopt;
    return value;
}

std::optional<int> TavSave::getInt() {
    return getNumber<int>();
}
std::optional<int64_t> TavSave::getLong() {
    return getNumber<int64_t>();
}
std::optional<uint64_t> TavSave::getULong() {
    return getNumber<uint64_t>();
}
