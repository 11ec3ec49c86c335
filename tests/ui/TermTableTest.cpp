#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/TutorialPanel.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = KARBEL_SOURCE_ROOT;
const fs::path kTermTable = kRoot / "assets/localization/terms.json";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A shown text's key: its line breaks are spaces.
std::string keyOf(std::string text) {
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos;) text[at] = ' ';
    return text;
}

// The texts of the C++ string literals from `at` on, glued as the compiler glues neighbours; none when
// the argument is no literal.
std::optional<std::string> literalsAt(const std::string& src, size_t at) {
    std::string text;
    bool any = false;
    for (;;) {
        while (at < src.size() && std::isspace(static_cast<unsigned char>(src[at]))) ++at;
        if (at >= src.size() || src[at] != '"') break;
        any = true;
        for (++at; at < src.size() && src[at] != '"'; ++at) {
            if (src[at] != '\\' || at + 1 >= src.size()) {
                text += src[at];
                continue;
            }
            char e = src[++at];
            text += e == 'n' ? '\n' : e;
        }
        ++at;
    }
    if (!any || at >= src.size() || src[at] != ')') return std::nullopt;
    return text;
}

bool hasHangul(const std::string& text) {
    // Hangul syllables are U+AC00..U+D7A3: lead bytes 0xEA..0xED in UTF-8.
    for (unsigned char ch : text)
        if (ch >= 0xEA && ch <= 0xED) return true;
    return false;
}

// Every term the game looks up, with where it comes from: the literals handed to TavLocal::get in the
// game's sources, the tutorial pages, and the texts of the table sources (names, explanations).
std::map<std::string, std::string> usedTerms() {
    std::map<std::string, std::string> terms;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        if (path.string().find("/src/server/") != std::string::npos) continue;  // the server shows no texts
        const std::string src = readFile(path);
        const std::string call = "TavLocal::get(";
        for (size_t at = src.find(call); at != std::string::npos; at = src.find(call, at + 1))
            if (auto text = literalsAt(src, at + call.size()))
                terms.emplace(keyOf(*text), fs::relative(path, kRoot).string());
    }
    for (const TutorialPanel::Page& page : TutorialPanel::pages())
        for (const char* text : {page.title, page.text}) terms.emplace(keyOf(text), "src/ui/TutorialPanel.cpp");
    for (const auto& entry : fs::directory_iterator(kRoot / "assets/tables")) {
        if (entry.path().extension() != ".tsv") continue;
        std::istringstream lines(readFile(entry.path()));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream cells(line);
            std::string cell;
            while (std::getline(cells, cell, '\t')) {
                if (!hasHangul(cell)) continue;
                for (size_t at = 0; (at = cell.find("\\n", at)) != std::string::npos;) cell.replace(at, 2, " ");
                terms.emplace(cell, fs::relative(entry.path(), kRoot).string());
            }
        }
    }
    return terms;
}

// The placeholders ("{0}", "{1:F2}") and colour tags ("[FF0000]", "[-]") of a text, in order.
std::multiset<std::string> markupOf(const std::string& text) {
    std::multiset<std::string> marks;
    for (size_t at = 0; at < text.size(); ++at) {
        char open = text[at];
        if (open != '{' && open != '[') continue;
        size_t end = text.find(open == '{' ? '}' : ']', at);
        if (end == std::string::npos) break;
        marks.insert(text.substr(at, end - at + 1));
        at = end;
    }
    return marks;
}

// Korean is the language the terms are written in: a term is its own Korean entry. Every other language
// the options offer needs an entry for every term, keeping the term's placeholders and colour tags.
TEST(TermTable, EveryTermTheGameShowsHasItsEnglishEntry) {
    const auto table = nlohmann::json::parse(readFile(kTermTable), nullptr, false);
    ASSERT_TRUE(table.is_object() && table.contains("en")) << kTermTable;
    const auto& english = table["en"];
    const auto terms = usedTerms();
    ASSERT_GT(terms.size(), 200u) << "the sweep found the game's texts";

    std::string missing, broken;
    for (const auto& [term, where] : terms) {
        if (!english.contains(term)) {
            missing += "\n  \"" + term + "\"  (" + where + ")";
            continue;
        }
        const std::string translation = english[term].get<std::string>();
        if (translation.empty() || markupOf(translation) != markupOf(term))
            broken += "\n  \"" + term + "\" -> \"" + translation + "\"  (" + where + ")";
    }
    EXPECT_TRUE(missing.empty()) << "texts with no English entry; add each as \"<Korean text, line breaks as spaces>\": "
                                    "\"<English>\" to the \"en\" table of assets/localization/terms.json:"
                                 << missing;
    EXPECT_TRUE(broken.empty()) << "English entries that are empty or lose a placeholder or colour tag of their "
                                   "Korean text (assets/localization/terms.json):"
                                << broken;
}

}  // namespace
