#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/CannonRows.h"

namespace engine {
class GameObject;
}

// One level of one cannon kind: a row of "Datas/qark_cannon".
class CannonInfo : public CannonInfoRow {
public:
    int32_t mn_BulletNameIndex = -1;  // -1 until looked up

    uint64_t getPrice() const { return msv_Price.get(); }
    std::string getPriceString() const;
    // The cannon template's name once the process-wide template registry has it, else null;
    // looked up when first needed, so the table can load before any battle object exists.
    const std::string* getPrefab() const;
    // The cannon as UI widgets, a new root object without parent: a base block with the cannon's
    // background and barrels, from depth nDepth up. (CannonPicture.cpp)
    engine::GameObject* getUIPicture(int nDepth, int nTrack, int nNumber, bool blnGetHaveOnly) const;
    // Position of the first of the battle's bullet templates named like the bullet (0 when none
    // is), found on first call.
    int32_t getBulletNameIndex(const std::vector<std::string>& bulletTemplates);

private:
    mutable bool mbln_PrefabFound = false;
};
