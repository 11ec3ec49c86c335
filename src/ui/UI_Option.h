#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace engine {
class UIGrid;
}

// The options panel "UI_Option" of the battle: the two sound switches with their off-marks, the level
// ranking, coupons, the rating panel, the way back to the lobby, and the language of the game's texts.
class UI_Option : public engine::Component {
public:
    static constexpr const char* kPanel = "UI_Option";

    engine::Handle<engine::GameObject> mobj_EffectDisable;  // shown while sound effects are off
    engine::Handle<engine::GameObject> mobj_SoundDisable;   // shown while music is off
    engine::UIGrid* mp_Grid = nullptr;
    std::vector<engine::Handle<engine::GameObject>> mpt_ButtonsForAndroid;
    std::vector<engine::Handle<engine::GameObject>> mpt_ButtonsForIPhone;
    // The mark on the language button of the language in use, by language code.
    std::vector<std::pair<std::string, engine::Handle<engine::GameObject>>> mlst_LanguageMarks;

    // The platform's own buttons join the grid (the desktop build is laid out as the Android one).
    void placePlatformButtons();
    void refresh();

    void cmd_Effect();
    void cmd_Music();
    void cmd_Close();
    void cmd_Rank();
    void cmd_Coupon();
    void cmd_Evaluation();
    void cmd_Mainmenu();
    void cmd_Language_Korean() { setLanguage("ko"); }
    void cmd_Language_English() { setLanguage("en"); }

    void onEnable() override;
    const engine::CommandMap* commands() const override;

private:
    void setLanguage(const std::string& language);
};
