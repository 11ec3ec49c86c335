#pragma once
#include <string>

#include "engine/ui/UIPicture.h"
#include "engine/ui/Widget.h"

namespace engine {

// A picture of the UI picture set (or a plain colour when it names none). Sliced pictures keep their corners
// at any size; filled ones show only part of themselves, for gauges and cool-downs.
class UISprite : public Widget {
public:
    const std::string& spriteName() const { return mstr_SpriteName; }
    void setSpriteName(std::string name) {
        mstr_SpriteName = std::move(name);
        m_Picture.forget();
    }

    SpriteType type() const { return m_Type; }
    void setType(SpriteType type) { m_Type = type; }
    FillDirection fillDirection() const { return m_FillDirection; }
    void setFillDirection(FillDirection direction) { m_FillDirection = direction; }
    bool invertFill() const { return mbln_Invert; }
    void setInvertFill(bool invert) { mbln_Invert = invert; }

    // 0 to 1; only filled sprites show it.
    float fillAmount() const { return mf_FillAmount; }
    void setFillAmount(float amount);

    void draw(UIPainter& painter, const UIRect* clip, float alpha) const override;

private:
    std::string mstr_SpriteName;
    UIPictureCache m_Picture;  // what the name draws
    SpriteType m_Type = SpriteType::Simple;
    FillDirection m_FillDirection = FillDirection::Horizontal;
    bool mbln_Invert = false;
    float mf_FillAmount = 1;
};

}  // namespace engine
