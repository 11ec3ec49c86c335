/*
 * Builds widgets as trees of child objects: object() creates a node on the UI layer, sprite() and
 * label() put one drawable on such a node, and the larger makers stack those at rising depths and
 * add the behaviour on top. Positions are relative to the parent, and the depth passed in is the
 * lowest one a widget uses, so a caller placing things over a widget has to count the layers it
 * takes.
 */
#include "ui/UIKit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/UI_Counter.h"

using namespace engine;

GameObject* UIKit::object(GameObject* parent, const std::string& name, Vec2 at) {
    GameObject* o = parent->world().create(name, parent);
    o->setLayer(Layer::UI);
    o->setLocalPosition(at);
    return o;
}

UISprite* UIKit::sprite(GameObject* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& picture,
                        Color c, int depth) {
    auto* s = object(parent, name, at)->addComponent<UISprite>();
    s->setSize(size.x, size.y);
    s->setSpriteName(picture);
    // These are the three pictures UIArt::paint gives a slice border, so they can stretch to any
    // size without distorting their corners.
    if (picture == kPanel || picture == kButton || picture == kBar) s->setType(SpriteType::Sliced);
    s->setColor(c);
    s->setDepth(depth);
    return s;
}

UILabel* UIKit::label(GameObject* parent, const std::string& name, Vec2 at, const std::string& text, int fontSize,
                      Color c, int depth, TextAlign align) {
    auto* l = object(parent, name, at)->addComponent<UILabel>();
    l->setText(text);
    l->setFontSize(fontSize);
    l->setColor(c);
    l->setDepth(depth);
    l->setAlignment(align);
    l->setEffect(LabelEffect::Outline, Color::rgb(kNavyDeep, 0.9f));
    // With the pivot on the aligned side, `at` marks that edge of the text and a longer text grows
    // away from it.
    if (align == TextAlign::Left) l->setPivot(Pivot::left());
    if (align == TextAlign::Right) l->setPivot(Pivot::right());
    return l;
}

UIButton* UIKit::button(GameObject* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& caption,
                        uint32_t c, int depth) {
    UISprite* back = sprite(parent, name, at, size, kButton, color(c), depth);
    if (!caption.empty()) {
        // The size 10 is provisional: fitCaption replaces it once the text is set. An empty
        // caption makes no label child at all.
        UILabel* l = label(back->gameObject(), "Label", {0, 2}, caption, 10, color(kText), depth + 1);
        l->setBold(true);
        fitCaption(l, size);
    }
    return back->gameObject()->addComponent<UIButton>();
}

void UIKit::fitCaption(UILabel* caption, Vec2 size) {
    std::string_view text = caption->text();
    float em = 0;  // the caption's width in ems
    // Steps by whole UTF-8 characters, since a Korean syllable takes three bytes but has one
    // width. Measuring at size 1 makes the sum independent of the final font size.
    for (size_t i = 0; i < text.size();) {
        size_t n = utf8Length(text.substr(i));
        em += EstimatedTextMeasurer().advance(text.substr(i, n), 1);
        i += n;
    }
    // For a 240 by 72 button the height allows 30.24 and the width 187.2 / em: a caption 2 ems
    // wide gets 30, one 8 ems wide gets 23. An empty caption skips the division.
    float fontSize = std::min(size.y * 0.42f, em > 0 ? size.x * 0.78f / em : size.y);
    caption->setFontSize(static_cast<int>(fontSize));
}

GameObject* UIKit::window(GameObject* panel, Vec2 size, int depth, const std::string& title) {
    UISprite* dim = sprite(panel, "Dim", {}, {2000, 2400}, "", color(kNavyDeep, 0.6f), depth);
    dim->setHitTarget(true);
    // Eight units larger than the inner box, which leaves a rim of four on each side. Contents
    // belong at depth + 3 or above, or the inner box covers them.
    UISprite* frame = sprite(panel, "Window", {}, size + Vec2{8, 8}, kPanel, color(kCyan), depth + 1);
    sprite(frame->gameObject(), "Inner", {}, size, kPanel, color(kNavy, 0.97f), depth + 2);
    if (!title.empty())
        label(frame->gameObject(), "lblTitle", {0, size.y / 2 - 50}, title, 38, color(kGold), depth + 3)->setBold(true);
    return frame->gameObject();
}

GameObject* UIKit::checkBox(GameObject* parent, const std::string& name, Vec2 at, const std::string& text,
                            GameObject* target, const char* command, GameObject** mark) {
    // Depths 5 to 7 are fixed here, so the box suits only a window whose own layers lie below 5.
    UISprite* box = sprite(parent, name, at, {56, 56}, kPanel, color(kNavyDeep), 5);
    sprite(box->gameObject(), "Frame", {}, {56, 56}, "ring", color(kCyan), 6);
    *mark = sprite(box->gameObject(), "Check", {}, {36, 36}, "star", color(kGold), 7)->gameObject();
    box->gameObject()->addComponent<UIButton>()->addOnClick(target, command);
    // A sibling of the box, not its child: hiding or moving the returned box leaves the text where
    // it is.
    label(parent, name + "Text", at + Vec2{50, 0}, text, 28, color(kText), 5, TextAlign::Left);
    return box->gameObject();
}

UI_Counter* UIKit::badge(GameObject* parent, Vec2 at, int depth) {
    UISprite* back = sprite(parent, "Counter", at, {40, 40}, kRound, color(kRed), depth);
    auto* counter = back->gameObject()->addComponent<UI_Counter>();
    counter->mlbl_Text = label(back->gameObject(), "Label", {0, 1}, "", 22, color(kText), depth + 1);
    counter->mlbl_Text->setBold(true);
    auto* wobble = back->gameObject()->addComponent<TweenRotation>();
    wobble->from = -12;
    wobble->to = 12;
    wobble->timeline.duration = 0.35f;
    wobble->timeline.style = TweenStyle::PingPong;
    wobble->timeline.method = TweenMethod::EaseInOut;
    // Off until the counter turns it on through mp_Rotation, so a plain number sits still.
    wobble->setEnabled(false);
    counter->mp_Rotation = wobble;
    back->gameObject()->setActive(false);
    return counter;
}

UISlider* UIKit::gauge(GameObject* parent, const std::string& name, Vec2 at, Vec2 size, uint32_t c, int depth) {
    UISprite* back = sprite(parent, name, at, size, kBar, color(kNavyDeep, 0.9f), depth);
    UISprite* fill = sprite(back->gameObject(), "Foreground", {}, {size.x - 6, size.y - 6}, kBar, color(c), depth + 1);
    // sprite() has just made this Sliced because of its picture; the type has to be changed
    // afterwards for the slider to show a part of the bar.
    fill->setType(SpriteType::Filled);
    auto* slider = back->gameObject()->addComponent<UISlider>();
    slider->setForeground(fill);
    return slider;
}
