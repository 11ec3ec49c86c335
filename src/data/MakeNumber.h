#pragma once

#include <cstdint>
#include <vector>

// A growth curve: one 64-bit value per level, grown geometrically with a linear term in single precision,
// and the reverse lookup of the level an amount has reached.
class MakeNumber {
  public:
    void setValue(int nLevelMax, uint64_t nDefault, float add1, float add2);

    int getLevelMax() const { return mn_LevelMax; }
    uint64_t getValue(int nLevel) const;
    int getLevel(uint64_t amount) const;

  private:
    uint64_t mn_Default = 0;
    float mf_Add1 = 0;
    float mf_Add2 = 0;
    int mn_LevelMax = 0;
    // Values of levels 0..size-1. Level k is the k-th step of one sequence, so computing a level fills
    // every level below it too and the cache is always a prefix.
    mutable std::vector<uint64_t> mlst_Values;
};
