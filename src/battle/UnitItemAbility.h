#pragma once

class ItemInfo;

// One running item buff of a base: its item row and its remaining time in seconds. The base owns
// it; the HUD marker only watches it.
class UnitItemAbility {
public:
    const ItemInfo* mp_Info = nullptr;
    float mf_RemainTimeMax = 0;
    float mf_RemainTime = 0;

    bool isComplete() const { return mf_RemainTime <= 0; }
    // Remaining share for the HUD gauge; 0 for a buff without length.
    float getPercent() const { return mf_RemainTimeMax > 0 ? mf_RemainTime / mf_RemainTimeMax : 0; }
};
