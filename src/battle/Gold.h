#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class TextMesh;
}

// A floating gold amount at a kill: the amount beside a coin, rising until its animation ends.
class Gold : public engine::Component {
public:
    void setGold(const std::string& gold);
    void complete();

    void awake() override;

private:
    engine::TextMesh* mp_Text = nullptr;
};
