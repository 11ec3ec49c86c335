/*
 * Edits a line of UTF-8 text and shows it on the first label found at or below its object. Each
 * edit changes the value, then the label, then runs onChange, so handlers find both up to date.
 * Text still being composed is kept apart from the value and is only shown.
 */
#include "engine/ui/UIInput.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"

namespace engine {
namespace {

size_t countCharacters(std::string_view s) {
    size_t n = 0;
    // Steps from one character's first byte to the next, so a three-byte Hangul syllable counts
    // once.
    for (size_t i = 0; i < s.size(); i += utf8Length(s.substr(i))) ++n;
    return n;
}

// The field holds one line.
std::string withoutBreaks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '\n' && c != '\r') out += c;
    return out;
}

}  // namespace

size_t UIInput::characterCount() const { return countCharacters(mstr_Value); }

void UIInput::setValue(std::string value) {
    mstr_Value = withoutBreaks(value);
    show();
    executeAll(onChange);
}

void UIInput::insert(std::string_view utf8) {
    // Committed text takes the place of the syllable that was being composed.
    mstr_Composition.clear();
    std::string add = withoutBreaks(utf8);
    for (size_t i = 0; i < add.size();) {
        size_t n = utf8Length(std::string_view(add).substr(i));
        // Checked before each whole character, so a long paste is cut at the limit and never
        // inside a character.
        if (mn_CharacterLimit > 0 && characterCount() >= static_cast<size_t>(mn_CharacterLimit)) break;
        mstr_Value.append(add, i, n);
        i += n;
    }
    show();
    executeAll(onChange);
}

void UIInput::setComposition(std::string_view utf8) {
    mstr_Composition = withoutBreaks(utf8);
    show();
}

void UIInput::backspace() {
    if (mstr_Value.empty()) return;
    size_t last = 0;
    // Finds where the last character starts: with "a" and a three-byte syllable the starts are 0
    // and 1, and erasing from 1 leaves "a".
    for (size_t i = 0; i < mstr_Value.size(); i += utf8Length(std::string_view(mstr_Value).substr(i))) last = i;
    mstr_Value.erase(last);
    show();
    executeAll(onChange);
}

void UIInput::submit() {
    executeAll(onSubmit);
    // A submit handler may have moved the selection already; then the new one is left alone.
    if (UIRoot* root = UIRoot::current(); root && root->selectedInput() == this) root->select(nullptr);
}

void UIInput::onSelect() {
    mbln_Selected = true;
    show();
}

void UIInput::onDeselect() {
    mbln_Selected = false;
    mstr_Composition.clear();
    show();
}

void UIInput::update() {
    if (mbln_Selected) show();  // the caret blinks
}

void UIInput::show() {
    UILabel* label = gameObject()->getComponentInChildren<UILabel>();
    if (!label) return;
    if (!mbln_Selected) {
        label->setText(mstr_Value.empty() ? mstr_DefaultText : mstr_Value);
        return;
    }
    bool caret = std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
    label->setText(mstr_Value + mstr_Composition + (caret ? "|" : " "));
}

}  // namespace engine
