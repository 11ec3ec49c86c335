#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ColorTags.h"
#include "engine/ui/Widget.h"

namespace engine {

// Text on the canvas: line breaks, "[RRGGBB]...[-]" colour tags, optional wrapping at a width, an outline or
// shadow for reading over the battle. The widget's size follows the printed text.
class UILabel : public Widget {
public:
    const std::string& text() const { return mstr_Text; }
    void setText(std::string_view text);

    int fontSize() const { return mn_FontSize; }
    void setFontSize(int size);
    bool bold() const { return mbln_Bold; }
    void setBold(bool bold) { mbln_Bold = bold; }
    TextAlign alignment() const { return m_Align; }
    void setAlignment(TextAlign align) { m_Align = align; }
    // Lines wider than this break (0: never).
    void setMaxWidth(float width);
    void setSpacing(float extraLineSpacing);
    void setEffect(LabelEffect effect, Color color = {0, 0, 0, 1});

    // The laid-out lines; the size of the printed block.
    const std::vector<TextLine>& lines() const;
    Vec2 printedSize() const;
    float lineHeight() const { return static_cast<float>(mn_FontSize) * 1.25f + mf_Spacing; }

    void setSize(float width, float height) override;
    void draw(UIPainter& painter, const UIRect* clip, float alpha) const override;

private:
    void layout() const;

    std::string mstr_Text;
    int mn_FontSize = 32;
    bool mbln_Bold = false;
    TextAlign m_Align = TextAlign::Center;
    float mf_MaxWidth = 0;
    float mf_Spacing = 0;
    LabelEffect m_Effect = LabelEffect::None;
    Color m_EffectColor{0, 0, 0, 1};

    mutable std::vector<TextLine> mlst_Lines;
    mutable bool mbln_Dirty = true;
    mutable const void* mp_LaidOutWith = nullptr;  // the measurer the lines were measured with
};

}  // namespace engine
