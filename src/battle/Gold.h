#pragma once
#include <string>

#include "engine/Component.h"

class ObjectPooler;

namespace engine {
class TextMesh;
class UITweener;
}

// A floating gold amount at a kill: the amount beside a coin, rising until its animation ends.
class Gold : public engine::Component {
public:
    void setGold(const std::string& gold);
    // Shows the amount and rises from where the label stands; when done it goes back to the pool
    // (destroyed without one).
    void show(const std::string& gold, ObjectPooler* pool);
    void complete();

    void awake() override;

private:
    engine::TextMesh* mp_Text = nullptr;
    engine::UITweener* mp_Rise = nullptr;
    ObjectPooler* mp_Pool = nullptr;
    bool mbln_Shown = false;  // a label shown before rises again from the start
};
