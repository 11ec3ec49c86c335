/*
 * Turns a text in the world into one screen-space draw command: draw() drops text that would not
 * show, and layout() combines the owning object's transform with the camera, standing in the
 * origin, no rotation and unit scale when there is no object.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"

namespace engine {

TextMesh::TextMesh(std::string text, int fontSize, Color color)
    : mstr_Text(std::move(text)), mn_FontSize(fontSize > 0 ? fontSize : 1), m_Color(color) {}

TextDraw TextMesh::layout(const Camera& camera) const {
    TextDraw d;
    d.text = mstr_Text;
    d.bold = mbln_Bold;
    d.color = m_Color;
    d.alignment = m_Alignment;
    const int a = static_cast<int>(m_Anchor);
    // TextAnchor runs row by row from the upper left, so the remainder gives the column and the
    // quotient the row: MiddleRight is 5, hence {1, 0.5}. Reordering the enum breaks this.
    d.anchor = {(a % 3) * 0.5f, 1.f - (a / 3) * 0.5f};
    const GameObject* object = gameObject();
    d.position = camera.worldToScreenPoint(object ? object->position() : Vec2{});
    d.rotation = object ? object->rotation() : 0.f;
    const float scale = object ? std::abs(object->lossyScale().y) : 1.f;
    // Pixels on the screen of one em; rasterise at that size, within what the font cache accepts.
    const float em = static_cast<float>(mn_FontSize) * mf_CharacterSize * scale * camera.pixelsPerUnit();
    d.fontSize = std::clamp(static_cast<int>(std::lround(em)), Font::kMinSize, Font::kMaxSize);
    // Makes up for the rounding and clamping, so scale times fontSize is em again, the product
    // draw() tests.
    d.scale = em / static_cast<float>(d.fontSize);
    return d;
}

void TextMesh::draw(const Camera& camera, Renderer& renderer) {
    if (mstr_Text.empty() || m_Color.a <= 0) return;
    const TextDraw d = layout(camera);
    if (d.scale * d.fontSize < 1.f) return;  // smaller than a pixel
    renderer.drawText(d);
}

}  // namespace engine
