#pragma once

#include <cstdint>
#include <vector>

#include "progression/CannonInfo.h"

// All levels of one cannon kind; the row at position n is level n.
class CannonInfoGroup {
public:
    int32_t mn_Group = 0;
    std::vector<CannonInfo> mlst_CannonInfos;

    void add(CannonInfo info) { mlst_CannonInfos.push_back(std::move(info)); }
    int32_t count() const { return static_cast<int32_t>(mlst_CannonInfos.size()); }
    // Null for a level the kind does not have.
    CannonInfo* get(int32_t n) {
        return n >= 0 && n < count() ? &mlst_CannonInfos[static_cast<size_t>(n)] : nullptr;
    }
};
