#pragma once

// Registers the battle's particle effects: the pooled hit spark and enemy arrival effect, and the
// one-shot explosion, pickup, block break, level-up and overhit effects.
class EffectPrefabs {
public:
    static void add();
};
