// Cannons drawn as UI widgets for the upgrade and option-cannon screens: a base block with the cannon's
// background and barrels on it, copied from the cannon's battle template.
#include <string>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "progression/CannonInfo.h"
#include "progression/CannonOptionInfoItem.h"
#include "progression/CannonOptionItem.h"
#include "progression/SkinManager.h"
#include "progression/UIPicture.h"

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

using UIPicture::copySprite;
using UIPicture::kUnitsToPixels;
using UIPicture::node;

GameObject* CannonInfo::getUIPicture(int nDepth, int nTrack, int nNumber, bool blnGetHaveOnly) const {
    GameObject* root = node(nullptr, "CannonPicture");
    GameObject* content = node(root, "Content");
    UIPicture::block(content, nDepth);

    const std::string* prefab = getPrefab();
    GameObject* cannon = prefab ? engine::instantiate(*prefab) : nullptr;
    if (!cannon) return root;
    cannon->setActive(false);  // only read: it never runs or draws
    // A worn skin's block at this place stands in for the cannon's round background.
    GameObject* skin =
        SkinManager::getInstance().getUse() >= 0 && nTrack != -1 && nNumber != -1
            ? SkinManager::getInstance().getUseSlotUIPrefab(nDepth + 2, nTrack, nNumber, blnGetHaveOnly)
            : nullptr;
    if (skin)
        skin->setParent(content, false);
    else if (GameObject* background = cannon->find("background"))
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
                GameObject* copy = copySprite(holder, "Image", *sprite, nDepth + 3 + k);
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
