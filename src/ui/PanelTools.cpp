/*
 * Finds children by path and changes their text, visibility, badge or picture, and plays a short
 * purchase burst. The lookups tolerate a null object, a missing child or a missing component by
 * doing nothing, so callers can fill rows that lack some parts. Both the picture swap and the
 * burst end an object's life through discard.
 */
#include "ui/PanelTools.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "ui/UIKit.h"
#include "ui/UI_Counter.h"
#include "util/TavUtility.h"

namespace panel {

engine::UILabel* label(engine::GameObject* o, std::string_view path) {
    engine::GameObject* c = o ? o->find(path) : nullptr;
    return c ? c->getComponent<engine::UILabel>() : nullptr;
}

void setText(engine::GameObject* o, std::string_view path, const std::string& text) {
    if (engine::UILabel* l = label(o, path)) l->setText(text);
}

void setActive(engine::GameObject* o, std::string_view path, bool on) {
    if (engine::GameObject* c = o ? o->find(path) : nullptr) c->setActive(on);
}

void discard(engine::GameObject* o) {
    if (!o) return;
    o->setActive(false);
    o->setName("");
    engine::destroy(o);
}

void replacePicture(engine::GameObject* parent, const std::string& name, engine::GameObject* picture, engine::Vec2 at,
                    float scale) {
    if (!parent) return;
    // The old picture goes even when the new one is null, so passing null empties the place.
    // discard also frees the name at once, before the new picture takes it.
    discard(parent->find(name));
    if (!picture) return;
    picture->setName(name);
    picture->setParent(parent, false);
    TavUtility::ChangeLayersRecursively(picture, "UI");
    picture->setLocalPosition(at);
    picture->setLocalScale({scale, scale});
}

void exclamation(engine::GameObject* o, std::string_view path, bool on) {
    engine::GameObject* c = o ? o->find(path) : nullptr;
    auto* badge = c ? c->getComponent<UI_Counter>() : nullptr;
    if (!badge) return;
    if (on)
        badge->setExclamation();
    else
        badge->setOff();
}

void levelUpEffect(engine::GameObject* parent, engine::Vec2 at, float scale) {
    if (!parent) return;
    // The ring is a child of the star, so the one scale tween carries both: at scale 1 the star
    // grows from 120 to 480 units wide and the ring from 144 to 576.
    engine::UISprite* burst = UIKit::sprite(parent, "LevelUpEffect", at, {300 * scale, 300 * scale}, "star",
                                            UIKit::color(UIKit::kGold), 90);
    UIKit::sprite(burst->gameObject(), "Ring", {}, {360 * scale, 360 * scale}, "ring", UIKit::color(UIKit::kGold), 89);
    engine::GameObject* o = burst->gameObject();
    auto* grow = o->addComponent<engine::TweenScale>();
    grow->from = {0.4f, 0.4f};
    grow->to = {1.6f, 1.6f};
    grow->timeline.duration = 0.5f;
    grow->timeline.method = engine::TweenMethod::EaseOut;
    auto* fade = o->addComponent<engine::TweenAlpha>();
    fade->from = 1;
    fade->to = 0;
    fade->timeline.duration = 0.5f;
    // The callback holds a handle instead of the raw pointer, and discard returns early on null,
    // so a handle that no longer resolves is harmless here.
    engine::Handle<engine::GameObject> self = engine::Handle<engine::GameObject>::of(o);
    fade->onFinished.push_back(engine::EventDelegate::of([self] { discard(self.get()); }));
}

}  // namespace panel
