// Cannons drawn as UI widgets for the upgrade and option-cannon screens: a base block with the cannon's
// background and barrels on it, copied from the cannon's battle template.
#include <string>

#include "engine/GameObject.h"
#include "engine/Layer.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISprite.h"
#include "progression/CannonInfo.h"
#include "progression/CannonOptionInfoItem.h"
#include "progression/CannonOptionItem.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {

constexpr float kUnitsToPixels = 100;     // one world unit of the field is 100 canvas pixels here
constexpr uint32_t kBlockColor = 0x6FA8DC;  // the colour of the base's blocks on the field

GameObject* node(GameObject* parent, const std::string& name) {
    GameObject* o = engine::World::current().create(name, parent);
    o->setLayer(engine::Layer::UI);
    return o;
}

// A sprite widget showing what a field sprite shows, at its size.
void copySprite(GameObject* parent, const std::string& name, const SpriteRenderer& from, int depth) {
    auto* s = node(parent, name)->addComponent<engine::UISprite>();
    const engine::Atlas::Image* image = engine::Atlas::image(from.image());
    s->setSpriteName(image ? image->name : std::string());
    s->setColor(from.color());
    s->setSize(from.size().x * kUnitsToPixels, from.size().y * kUnitsToPixels);
    s->setDepth(depth);
}

}  // namespace

GameObject* CannonInfo::getUIPicture(int nDepth, int nTrack, int nNumber, bool blnGetHaveOnly) const {
    // No skin carries slot pictures yet, so the track, number and have-only choice pick nothing else.
    (void)nTrack, (void)nNumber, (void)blnGetHaveOnly;
    GameObject* root = node(nullptr, "CannonPicture");
    GameObject* content = node(root, "Content");
    auto* block = node(content, "Block")->addComponent<engine::UISprite>();
    block->setSpriteName("hexagon");
    block->setColor(engine::Color::rgb(kBlockColor));
    block->setSize(kUnitsToPixels, kUnitsToPixels);
    block->setDepth(nDepth);

    const std::string* prefab = getPrefab();
    GameObject* cannon = prefab ? engine::instantiate(*prefab) : nullptr;
    if (!cannon) return root;
    cannon->setActive(false);  // only read: it never runs or draws
    if (GameObject* background = cannon->find("background"))
        if (auto* sprite = background->getComponent<SpriteRenderer>()) copySprite(content, "background", *sprite, nDepth + 2);
    int k = 0;
    for (GameObject* barrel : cannon->children()) {
        if (barrel->name() != "Bullet") continue;
        GameObject* holder = node(content, "Bullet");
        holder->setLocalPosition(barrel->localPosition() * kUnitsToPixels);
        holder->setLocalRotation(barrel->localRotation());
        holder->setLocalScale(barrel->localScale());
        if (GameObject* image = barrel->find("Image"))
            if (auto* sprite = image->getComponent<SpriteRenderer>()) {
                copySprite(holder, "Image", *sprite, nDepth + 3 + k);
                GameObject* copy = holder->child(holder->childCount() - 1);
                copy->setLocalPosition(image->localPosition() * kUnitsToPixels);
                copy->setLocalScale(image->localScale());
            }
        ++k;
    }
    engine::World::current().destroy(cannon);
    return root;
}

GameObject* CannonOptionItem::getUIPicture() const {
    const CannonInfo* info = getCannonInfo();
    return info ? info->getUIPicture(0, -1, -1, false) : nullptr;
}
