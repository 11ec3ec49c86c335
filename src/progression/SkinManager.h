#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/SVInt.h"
#include "progression/SkinGroup.h"

namespace engine {
class GameObject;
}
struct UnitLayoutSkin;

// The skin catalogue and the player's collection: which blocks are owned, which skins the shop
// shows and which one is worn. Loaded on first use; lives as long as the process.
class SkinManager {
  public:
    static SkinManager& getInstance();

    SkinManager();
    void load();
    void clear();
    // Nothing owned, only the free skins shown, none worn.
    void resetSkin();

    int32_t getCount() const { return static_cast<int32_t>(mlst_Skins.size()); }
    SkinGroup* getItem(int32_t n);
    // A position that names no skin wears none.
    void setUse(int32_t n);
    int32_t getUse() const { return msv_Use.get(); }
    SkinGroup* getUseGroup() { return getItem(getUse()); }
    // The worn skin's block at that place; null when there is none or no skin is worn.
    SkinItem* getUseSlot(int32_t nTrack, int32_t nNumber);
    const std::string* getUseSlotPrefab(int32_t nTrack, int32_t nNumber);
    // A UI picture of the worn skin's block at that place at depth nLayer; null when there is none,
    // or when blnHaveOnly and the block is not owned.
    engine::GameObject* getUseSlotUIPrefab(int32_t nLayer, int32_t nTrack, int32_t nNumber, bool blnHaveOnly);

    int32_t getHaveCount() const;
    // Skins shown once nHave blocks are owned.
    int32_t getGroupOpenCount(int32_t nHave) const;
    // Shows every skin that nHave owned blocks reveal and is not shown yet; how many it added.
    int32_t addGroupOpenCheck(int32_t nHave);
    // Draws n blocks not owned yet, by weight, from the skins that the owned count reaches, and
    // marks them owned. Empty (nothing changed) when fewer than n can be drawn.
    std::vector<SkinItem*> buyOneItem(int32_t n);

    int32_t getOpenCount() const { return static_cast<int32_t>(mlst_Open.size()); }
    SkinGroup* getOpenItem(int32_t i);
    // Shows that skin; false when it is shown already or does not exist.
    bool addOpen(int32_t nPosition);

    // The worn skin as the layout string carries it; and its Base64 section.
    UnitLayoutSkin getMakeSkin();
    std::string getMakeString();
    // "SKIN_DATA". Reading skips skins and blocks the tables no longer have; a worn skin that is
    // gone is taken off; another version than 1 leaves the reset state.
    std::string getSaveString() const;
    void setSaveString(std::string_view value);

    std::vector<SkinGroup> mlst_Skins;
    SVInt msv_Use;
    std::vector<int32_t> mlst_Open;
    std::string mstr_Default;
};
