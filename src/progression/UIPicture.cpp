/*
 * Builds UI objects that mirror objects of the field. block() and copySprite() both start from
 * node(), which puts the object on the UI layer, then add a sprite widget sized through
 * kUnitsToPixels.
 */
#include "progression/UIPicture.h"

#include "engine/GameObject.h"
#include "engine/Layer.h"
#include "engine/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISprite.h"

namespace UIPicture {

engine::GameObject* node(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = engine::World::current().create(name, parent);
    o->setLayer(engine::Layer::UI);
    return o;
}

engine::GameObject* block(engine::GameObject* parent, int depth) {
    engine::GameObject* o = node(parent, "Block");
    auto* sprite = o->addComponent<engine::UISprite>();
    sprite->setSpriteName("hexagon");
    sprite->setColor(engine::Color::rgb(kBlockColor));
    // A base block is one world unit wide and high.
    sprite->setSize(kUnitsToPixels, kUnitsToPixels);
    sprite->setDepth(depth);
    return o;
}

engine::GameObject* copySprite(engine::GameObject* parent, const std::string& name,
                               const engine::SpriteRenderer& from, int depth) {
    engine::GameObject* o = node(parent, name);
    auto* s = o->addComponent<engine::UISprite>();
    const engine::Atlas::Image* image = engine::Atlas::image(from.image());
    // An image the atlas does not know gives an empty sprite name; the object is still made and
    // returned.
    s->setSpriteName(image ? image->name : std::string());
    s->setColor(from.color());
    // A field sprite 0.5 units wide becomes 50 pixels wide.
    s->setSize(from.size().x * kUnitsToPixels, from.size().y * kUnitsToPixels);
    s->setDepth(depth);
    return o;
}

}  // namespace UIPicture
