#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// The localisation service: a term table {language: {term: translation}} and the current language.
// The table is the asset "localization/terms.json"; the language is the setting "LANGUAGE", else the
// language of the LANG environment ("en_US.UTF-8" gives "en"), else Korean ("ko"), the language the
// terms are written in, which therefore has no translations.
class Localization {
  public:
    static Localization& instance();

    // The translation of `term` in the current language, if the table has one.
    std::optional<std::string_view> getTermTranslation(std::string_view term);

    // Whether any language's table has `term`.
    bool hasTerm(std::string_view term);
    // The term whose translation in the current language is `translation`, if one is.
    std::optional<std::string> termOf(std::string_view translation);

    const std::string& currentLanguage();
    // Also kept in the settings, so it holds on the next start.
    void setLanguage(std::string language);

    // Replaces the table with the asset's; false (and an empty table) when it is missing or not a table.
    bool loadTerms();
    bool loadTermsFromText(std::string_view json);

    static constexpr std::string_view kSourceLanguage = "ko";

  private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Terms = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

    void ensureLoaded();

    std::unordered_map<std::string, Terms> mdic_Languages;
    std::optional<std::string> mstr_Language;
    bool mbln_Loaded = false;
};

}  // namespace engine
