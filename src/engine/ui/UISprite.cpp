/*
 * Packs the sprite's picture, colour and fill state into one quad command for the painter, which
 * does the drawing.
 */
#include "engine/ui/UISprite.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void UISprite::setFillAmount(float amount) { mf_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

void UISprite::draw(UIPainter& painter, const UIRect* clip, float alpha) const {
    if (alpha <= 0 || (m_Type == SpriteType::Filled && mf_FillAmount <= 0)) return;
    UIQuadCommand q;
    q.picture = mstr_SpriteName;
    q.resolved = &m_Picture.get(mstr_SpriteName);
    // The transform is worked out only for painters that ask for it.
    if (painter.wantsGeometry()) {
        const Vec2 scale = gameObject()->lossyScale();
        q.centre = worldCenter();
        q.size = {width() * scale.x, height() * scale.y};
        q.rotation = gameObject()->rotation();
    }
    q.color = color();
    // The passed alpha replaces the colour's own, so it must already include it, as finalAlpha
    // does.
    q.color.a = alpha;
    q.type = m_Type;
    q.fillDirection = m_FillDirection;
    q.fillAmount = mf_FillAmount;
    q.invertFill = mbln_Invert;
    q.clip = clip;
    painter.drawQuad(q);
}

}  // namespace engine
