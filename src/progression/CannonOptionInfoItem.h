#pragma once

#include <cstdint>

#include "shared/CannonRows.h"

class CannonInfo;

// One option-cannon kind: a row of "Datas/qark_optioncannon".
class CannonOptionInfoItem : public CannonOptionInfoRow {
public:
    // The level-0 row of kind mn_CannonIndex, looked up once.
    const CannonInfo* getInfo();

private:
    const CannonInfo* mp_Info = nullptr;
};
