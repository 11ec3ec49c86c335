/*
 * Keeps the text and its style, and breaks the text into lines only when someone asks for them or
 * for the size. Setters that affect line breaking mark the layout dirty; layout then rebuilds the
 * lines and the widget's size together. Drawing hands the painter a pointer to those cached lines.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/TextLayout.h"

namespace engine {

void UILabel::setText(std::string_view text) {
    // Callers may set the same text every frame, as a selected UIInput does; the layout is then
    // kept.
    if (text == mstr_Text) return;
    mstr_Text.assign(text);  // over the old text's storage
    mbln_Dirty = true;
}

void UILabel::setFontSize(int size) {
    mn_FontSize = std::max(size, 1);
    mbln_Dirty = true;
}

void UILabel::setMaxWidth(float width) {
    mf_MaxWidth = width;
    mbln_Dirty = true;
}

void UILabel::setSpacing(float extraLineSpacing) { mf_Spacing = extraLineSpacing; }

void UILabel::setEffect(LabelEffect effect, Color color) {
    m_Effect = effect;
    m_EffectColor = color;
}

// The height is ignored, as it follows from the number of lines.
void UILabel::setSize(float width, float height) { setMaxWidth(width); }

void UILabel::layout() const {
    const TextMeasurer& measurer = textMeasurer();
    // A change of measurer makes old widths wrong even when the text is the same.
    if (!mbln_Dirty && mp_LaidOutWith == &measurer) return;
    parseColorTags(mstr_Text, Color{1, 1, 1, 1}, mlst_Lines);
    layoutLines(mlst_Lines, mf_MaxWidth, mn_FontSize, measurer);
    float width = 0;
    for (const TextLine& l : mlst_Lines) width = std::max(width, l.width);
    auto* self = const_cast<UILabel*>(this);
    // A wrapping label takes its full maximum width, however short its lines; otherwise the widest
    // line decides.
    self->mf_Width = mf_MaxWidth > 0 ? mf_MaxWidth : width;
    self->mf_Height = lineHeight() * static_cast<float>(mlst_Lines.size());
    mbln_Dirty = false;
    mp_LaidOutWith = &measurer;
}

const std::vector<TextLine>& UILabel::lines() const {
    layout();
    return mlst_Lines;
}

Vec2 UILabel::printedSize() const {
    layout();
    return {mf_Width, mf_Height};
}

void UILabel::draw(UIPainter& painter, const UIRect* clip, float alpha) const {
    layout();
    if (mstr_Text.empty() || alpha <= 0) return;
    UITextCommand cmd;
    cmd.lines = &mlst_Lines;
    cmd.tint = color();
    if (painter.wantsGeometry()) {
        const Vec2 scale = gameObject()->lossyScale();
        // Corner 1 is the top left.
        cmd.topLeft = worldCorners()[1];
        cmd.blockWidth = mf_Width * scale.x;
        // Adding a half rounds to the nearest whole size: 32 at scale 0.8 is 25.6, drawn as 26.
        cmd.fontSize = static_cast<int>(static_cast<float>(mn_FontSize) * scale.y + 0.5f);
        cmd.lineHeight = lineHeight() * scale.y;
    }
    cmd.align = m_Align;
    cmd.bold = mbln_Bold;
    cmd.alpha = alpha;
    cmd.effect = m_Effect;
    cmd.effectColor = m_EffectColor;
    cmd.clip = clip;
    painter.drawText(cmd);
}

}  // namespace engine
