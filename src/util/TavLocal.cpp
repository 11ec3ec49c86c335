#include "util/TavLocal.h"

#include "engine/Localization.h"
#include "util/TavText.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace {

std::string keyOf(std::string_view value) {
    std::string key(value);
    std::replace(key.begin(), key.end(), '\n', ' ');
    return key;
}

// The Korean texts with line breaks looked up so far, by key: a key has spaces where they were, so going
// back from a key to the text it came from needs them.
std::unordered_map<std::string, std::string>& brokenTexts() {
    static std::unordered_map<std::string, std::string> texts;
    return texts;
}

std::string textOfKey(const std::string& key) {
    const auto& texts = brokenTexts();
    const auto it = texts.find(key);
    return it == texts.end() ? key : it->second;
}

}  // namespace

std::string TavLocal::get(std::string_view value) { return std::string(view(value)); }

std::string_view TavLocal::view(std::string_view value) {
    auto& terms = engine::Localization::instance();
    if (value.find('\n') == std::string_view::npos) return terms.getTermTranslation(value).value_or(value);
    // Terms are kept on one line: a line break in the text is a space in its key.
    std::string key = keyOf(value);
    if (!brokenTexts().contains(key)) brokenTexts().emplace(key, std::string(value));
    return terms.getTermTranslation(key).value_or(value);
}

std::optional<std::string> TavLocal::sourceOf(std::string_view shown) {
    auto& localization = engine::Localization::instance();
    const std::string key = keyOf(shown);
    if (localization.hasTerm(key)) return std::string(shown);
    if (const auto term = localization.termOf(shown)) return textOfKey(*term);
    return std::nullopt;
}

std::string TavLocal::particles(std::string_view text) {
    if (engine::Localization::instance().currentLanguage() != engine::Localization::kSourceLanguage)
        return std::string(text);
    return TavText::ReplaceJosa(text);
}
