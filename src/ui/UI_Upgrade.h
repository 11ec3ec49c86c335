#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/SVInt.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
class UIGrid;
}  // namespace engine

class CannonArtefactInfo;
class CannonOptionItem;
class UI_Artefact;

enum OPTIONSLOTMODE : int { OPTIONSLOTMODE_NORMAL = 0, OPTIONSLOTMODE_SELECT = 1 };

// The upgrade screen "UI_Upgrade": tabs over the main-cannon page (open slots, raise levels), the option
// page (the base's slot diagram, the owned option cannons and their sub-panels), the remodelling page and
// the artefact page. Purchases go through CannonManager, are saved and pushed with their log lines.
class UI_Upgrade : public engine::Component {
public:
    static constexpr int kPageCount = 4;
    static constexpr int kMainCannonSlots = 7;  // slots 0-6 carry main cannons; option slots come after

    std::array<engine::GameObject*, kPageCount> mp_BtnCategories{};  // each with a child "check"
    std::string mPrefab_RemodelingItem;
    std::string mPrefab_OptionCannonItem;
    engine::GameObject* mp_MainCannon = nullptr;
    engine::GameObject* mp_Remodeling = nullptr;
    engine::GameObject* mp_Artefact = nullptr;  // the artefact page, when one is built
    engine::GameObject* mp_ArtefactResult = nullptr;  // the reveal screen of artefact draws (a UI_Artefact)
    engine::GameObject* mp_OptionCannon = nullptr;
    engine::GameObject* mp_OptionCannon_Select = nullptr;
    engine::GameObject* mp_OptionCannon_Equip = nullptr;
    engine::GameObject* mp_OptionCannon_Compose = nullptr;
    engine::UIGrid* mp_Grid = nullptr;  // the grid the last refresh filled
    int mn_Page = 0;
    std::map<int, engine::GameObject*> mdic_SlotObjects;  // slot mn_Index → its object in the diagram
    OPTIONSLOTMODE mp_OptionSlotMode = OPTIONSLOTMODE_NORMAL;
    std::vector<engine::GameObject*> mlst_ImageMainCannon;
    std::map<int, engine::GameObject*> mdic_ImageRemodeling;
    int mn_WorkSlotIndex = -1;
    // The artefact page (UI_Upgrade_Artefact.cpp).
    engine::GameObject* mp_FreeArtefactButton = nullptr;
    std::string mPrefab_ArtefactItem;
    int mn_ArtefactSelectIndex = -1;  // the artefact of a pending targeted buy
    SVInt msv_ArtefactTenPrice = 0;   // the price of the next ten draws
    static constexpr int kArtefactOnePrice = 20, kArtefactTenPrice = 190, kArtefactTenPriceMin = 170;
    static constexpr int kArtefactTenPriceStep = 5, kArtefactSelectPrice = 22;

    void cmd_CategorySet_0() { setCategory(0); }
    void cmd_CategorySet_1();
    void cmd_CategorySet_2() { setCategory(2); }
    void cmd_CategorySet_3();
    void cmd_Refresh();
    void cmd_Close();
    void cmd_Ranking_Open();
    void cmd_Skin_Open();
    void cmd_AutoSell_Open();
    void cmd_OptionItemSelect(int nIndex);
    void cmd_OptionItemSelectByObject(CannonOptionItem* item);
    void cmd_OptionItemSelect_Close();
    void cmd_OptionItemEquip_Close();
    void cmd_OptionItemCompose_Open();
    void cmd_OptionItemCompose_Close();
    void cmd_OptionSlotMode_Set(OPTIONSLOTMODE mode);
    void cmd_MainCannon_Buy(int nIndex);
    void cmd_Remodeling_Buy(int nIndex);
    void cmd_Refresh_OptionCannon();
    void cmd_OptionSlot_Select(int nIndex);
    void cmd_OptionSlot_Select_Confirm();
    void cmd_Refresh_Artefact();
    void cmd_ArtefactBuySelect(int nIndex);
    void cmd_ArtefactBuySelectDo();
    void cmd_ArtefactBuy_1();
    void cmd_ArtefactBuy_1_Confirm();
    void cmd_ArtefactBuy_10();
    void cmd_ArtefactBuy_10_Do();
    void cmd_ArtefactBuy_10_Confirm();
    void cmd_ArtefactBuy_Free();
    void cmd_ArtefactBuy_Free_Confirm();

    void start() override;
    const engine::CommandMap* commands() const override;

private:
    // The draw a confirmation question is open for: its YES pays once, a second YES finds nothing pending.
    enum ArtefactDraw { ARTEFACTDRAW_NONE, ARTEFACTDRAW_ONE, ARTEFACTDRAW_TEN, ARTEFACTDRAW_FREE };
    ArtefactDraw m_ArtefactPending = ARTEFACTDRAW_NONE;
    bool takePending(ArtefactDraw draw);
    void askArtefactDraw(ArtefactDraw draw, const std::string& text, const char* cmdYes);
    void artefactDrawn(const std::string& fields, const std::string& log);
    // The reveal screen reset, in `color`, revealing `drawn` in order; null when the screen has none.
    UI_Artefact* revealArtefacts(const std::vector<CannonArtefactInfo*>& drawn, engine::Color color);
    std::string artefactPicture(int nIndex) const;

    void setCategory(int page);
    void closeSubPanels();
    void refreshMainCannons();
    void refreshRemodelings();
    void refreshOptionDiagram();
    void refreshOptionGrid();
    // Rows or cells of a page's grid, made from the template as needed, reused and the surplus hidden.
    engine::GameObject* gridRow(engine::GameObject* grid, int n, const std::string& prefab);
};
