#pragma once
#include <string>
#include <vector>

#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UILabel;

// A one-line text field. A press on it selects it; the window then sends typed text (Hangul arrives through
// the system's text input, with the syllable being composed shown after the value), backspace and enter.
// The value is shown on the label of its object, or the default text while it is empty and not selected.
class UIInput : public UIBehaviour {
public:
    std::vector<EventDelegate> onSubmit;
    std::vector<EventDelegate> onChange;
    int mn_CharacterLimit = 0;  // characters, not bytes; 0: no limit
    std::string mstr_DefaultText;

    const std::string& value() const { return mstr_Value; }
    void setValue(std::string value);
    bool selected() const { return mbln_Selected; }
    // The number of characters of the value.
    size_t characterCount() const;

    void insert(std::string_view utf8);
    void setComposition(std::string_view utf8);
    void backspace();
    void submit();

    void onSelect();
    void onDeselect();

    void update() override;

protected:

private:
    void show();

    std::string mstr_Value;
    std::string mstr_Composition;
    bool mbln_Selected = false;
};

}  // namespace engine
