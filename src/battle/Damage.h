#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class TextMesh;
class UITweener;
}  // namespace engine
class ObjectPooler;

// A floating damage number from one of the scene's three pools. The target places it at the hit
// point; its animations (found on its objects) rise and pop it, and the last one hands it back.
class Damage : public engine::Component {
public:
    ObjectPooler* Pooler = nullptr;
    std::vector<engine::UITweener*> mlst_Tweens;

    void set(uint64_t value);
    void set(int32_t value);
    void set(const std::string& value);
    void StartImmidiately();
    void finish();

    void awake() override;

private:
    engine::TextMesh* mp_Text = nullptr;
};
