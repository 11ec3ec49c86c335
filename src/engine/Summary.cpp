/*
 * Collects key=value figures in one static list and joins them into a single line. Both setters
 * here end in the text one, which updates an existing key in place or appends a new one, so the
 * line keeps the order of first use.
 */
#include "engine/Summary.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::vector<std::pair<std::string, std::string>>& Summary::entries() {
    static std::vector<std::pair<std::string, std::string>> list;
    return list;
}

void Summary::set(std::string_view key, std::string_view value) {
    // The line is read as space-separated key=value pairs: keep each value one word.
    std::string word(value);
    // "Main Menu" becomes "Main_Menu"; only spaces are replaced, and keys are taken as they are.
    std::replace(word.begin(), word.end(), ' ', '_');
    auto& list = entries();
    for (auto& [k, v] : list) {
        if (k == key) {
            v = std::move(word);
            return;
        }
    }
    list.emplace_back(std::string(key), std::move(word));
}

void Summary::set(std::string_view key, double value) {
    char text[64];
    // 3.14159 becomes "3.14".
    std::snprintf(text, sizeof text, "%.2f", value);
    set(key, std::string_view(text));
}

std::string Summary::get(std::string_view key) {
    for (const auto& [k, v] : entries())
        if (k == key) return v;
    return {};
}

std::string Summary::line() {
    std::string out = "summary:";
    for (const auto& [k, v] : entries()) out += " " + k + "=" + v;
    return out;
}

void Summary::clear() {
    entries().clear();
}

}  // namespace engine
