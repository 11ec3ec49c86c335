#pragma once

#include <cstdint>
#include <string>

#include "core/SVInt.h"
#include "shared/DataLoader.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

// One block of a skin: a row of "Datas/qark_skindata" and whether the player owns it.
class SkinItem {
  public:
    int32_t mn_Index = 0;
    int32_t mn_Type = 0;       // position of its skin in the skin list
    int32_t mn_SubIndex1 = 0;  // track of the base position it sits on
    int32_t mn_SubIndex2 = 0;  // number of that position on its track
    int32_t mn_Percent = 0;    // weight in random draws
    std::string mstr_Prefab;   // picture among the children of its skin's template
    SVInt msv_Have;            // 1 when owned
    std::string mp_Prefab;     // the picture's template; empty when its skin's set has no such picture

    int32_t getIndexKey() const { return mn_SubIndex1 * 100 + mn_SubIndex2; }
    void setHave(bool have) { msv_Have.set(have ? 1 : 0); }
    bool getHave() const { return msv_Have.get() == 1; }

    // Finds its picture among the pieces of its skin's picture set; none leaves it without one.
    void setPrefab(int32_t nPictures);
    // The template that builds the block's picture on the field; null when it has none.
    const std::string* getPrefab() const { return mp_Prefab.empty() ? nullptr : &mp_Prefab; }
    // The base position of its track and number.
    engine::Vec2 getPosition() const;
    // Its skin's name key.
    std::string getName() const;
    // A UI widget: the plain base block with the block's own picture on top, both at nDepth, the
    // picture faint when the block is not owned. Null when the block has no picture.
    engine::GameObject* getUIPicture(int nDepth) const;

    template <class Io>
    void table(Io& io) {
        io.column("Index", mn_Index, {0});
        io.column("Skin", mn_Type, {0});
        io.column("Track", mn_SubIndex1, {0, 9});
        io.column("Number", mn_SubIndex2, {0, 59});
        io.column("Weight", mn_Percent, {1});
        io.column("Prefab", mstr_Prefab);
    }
};
