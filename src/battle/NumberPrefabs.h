#pragma once

// Registers the floating numbers: "Damage" (white), "CriticalDamage" (yellow, larger) and
// "DeathDamage" (red, largest) for hits, and "Gold" for the gold a kill pays.
class NumberPrefabs {
public:
    static void add();
};
