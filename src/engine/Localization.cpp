/*
 * Answers lookups between terms and translations from a table parsed out of JSON text. The public
 * lookups call ensureLoaded() first, so the asset is read on first use and no start-up call is
 * needed. The language is resolved separately, on the first currentLanguage() call, and kept until
 * setLanguage() changes it. All of this is plain unlocked state in one shared instance.
 */
#include "engine/Localization.h"

#include "shared/Log.h"
#include "shared/Resources.h"
#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace engine {

namespace {

constexpr const char* kLanguageKey = "LANGUAGE";
constexpr const char* kTermsAsset = "localization/terms";

// "en_US.UTF-8" → "en"; "C" and "POSIX" name no language.
std::optional<std::string> languageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    if (!lang || !*lang) return std::nullopt;
    std::string code(lang);
    // With no separator find_first_of gives npos and the whole text stays. "C.UTF-8" is cut to "C"
    // and so is rejected below.
    code = code.substr(0, code.find_first_of("_.@"));
    if (code == "C" || code == "POSIX" || code.empty()) return std::nullopt;
    return code;
}

}  // namespace

Localization& Localization::instance() {
    static Localization localization;
    return localization;
}

void Localization::ensureLoaded() {
    if (mbln_Loaded) return;
    // Set before loading, so a missing or broken asset is tried and logged once, not on every
    // lookup.
    mbln_Loaded = true;
    loadTerms();
}

std::optional<std::string_view> Localization::getTermTranslation(std::string_view term) {
    ensureLoaded();
    const auto language = mdic_Languages.find(currentLanguage());
    if (language == mdic_Languages.end()) return std::nullopt;
    const auto it = language->second.find(term);
    if (it == language->second.end()) return std::nullopt;
    // The view points into the table, so it dangles once loadTerms() or loadTermsFromText()
    // replaces the terms.
    return std::string_view(it->second);
}

bool Localization::hasTerm(std::string_view term) {
    ensureLoaded();
    for (const auto& [language, terms] : mdic_Languages)
        if (terms.find(term) != terms.end()) return true;
    return false;
}

std::optional<std::string> Localization::termOf(std::string_view translation) {
    ensureLoaded();
    const auto language = mdic_Languages.find(currentLanguage());
    if (language == mdic_Languages.end()) return std::nullopt;
    // A linear scan over an unordered map: if several terms share a translation, which one comes
    // back is unspecified.
    for (const auto& [term, text] : language->second)
        if (text == translation) return term;
    return std::nullopt;
}

const std::string& Localization::currentLanguage() {
    if (!mstr_Language) {
        const std::string stored = Settings::instance().getString(kLanguageKey);
        if (!stored.empty())
            mstr_Language = stored;
        else
            mstr_Language = languageFromEnvironment().value_or(std::string(kSourceLanguage));
    }
    return *mstr_Language;
}

void Localization::setLanguage(std::string language) {
    Settings::instance().setString(kLanguageKey, language);
    Settings::instance().save();
    // The move comes last because the settings call above still needs the text.
    mstr_Language = std::move(language);
}

bool Localization::loadTerms() {
    const auto text = Resources::loadText(kTermsAsset);
    if (!text) {
        mbln_Loaded = true;
        mdic_Languages.clear();
        logWarn(std::string("Localization: no term table ") + kTermsAsset);
        return false;
    }
    return loadTermsFromText(*text);
}

bool Localization::loadTermsFromText(std::string_view json) {
    // Marks the table as loaded even when called directly, so a later lookup does not overwrite
    // this text with the asset's.
    mbln_Loaded = true;
    mdic_Languages.clear();
    // With exceptions turned off, malformed text gives a discarded value. The old table is already
    // gone by then, so a failure leaves it empty.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        logWarn("Localization: the term table is not a JSON object");
        return false;
    }
    for (const auto& [language, terms] : doc.items()) {
        if (!terms.is_object()) continue;
        Terms& table = mdic_Languages[language];
        for (const auto& [term, translation] : terms.items())
            if (translation.is_string()) table.emplace(term, translation.get<std::string>());
    }
    return true;
}

}  // namespace engine
