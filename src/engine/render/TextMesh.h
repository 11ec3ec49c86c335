#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text in the world at its object's position, turned and scaled with the object. One em of the font is
// fontSize × characterSize world units tall (characterSize 1 under a camera of one unit per pixel draws
// fontSize pixels); the glyphs are rasterised at the size they take on the screen so they stay sharp.
class TextMesh : public Drawable {
  public:
    explicit TextMesh(std::string text = {}, int fontSize = 32, Color color = {});

    const std::string& text() const { return mstr_Text; }
    void setText(std::string text) { mstr_Text = std::move(text); }
    int fontSize() const { return mn_FontSize; }
    void setFontSize(int size) { mn_FontSize = size > 0 ? size : 1; }
    float characterSize() const { return mf_CharacterSize; }
    void setCharacterSize(float size) { mf_CharacterSize = size; }
    Color color() const { return m_Color; }
    void setColor(Color color) { m_Color = color; }
    bool bold() const { return mbln_Bold; }
    void setBold(bool bold) { mbln_Bold = bold; }
    TextAnchor anchor() const { return m_Anchor; }
    void setAnchor(TextAnchor anchor) { m_Anchor = anchor; }
    TextAlignment alignment() const { return m_Alignment; }
    void setAlignment(TextAlignment alignment) { m_Alignment = alignment; }

    // What would be handed to the renderer through this camera.
    TextDraw layout(const Camera& camera) const;
    void draw(const Camera& camera, Renderer& renderer) override;

  private:
    std::string mstr_Text;
    int mn_FontSize;
    float mf_CharacterSize = 1;
    Color m_Color;
    bool mbln_Bold = false;
    TextAnchor m_Anchor = TextAnchor::MiddleCenter;
    TextAlignment m_Alignment = TextAlignment::Center;
};

}  // namespace engine
