/*
 * Links a skin block to its picture template, its place on the base and its skin. The template is
 * resolved once by setPrefab, and getUIPicture then builds a temporary piece from it, copies the
 * sprite into a widget and destroys the piece.
 */
#include "progression/SkinItem.h"

#include "battle/Unit.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Widget.h"
#include "progression/SkinManager.h"
#include "progression/SkinPrefabs.h"
#include "progression/UIPicture.h"

// Needs mstr_Prefab filled in beforehand, as the search goes by that name.
void SkinItem::setPrefab(int32_t nPictures) {
    mp_Prefab = SkinPrefabs::findPiece(nPictures, mstr_Prefab);
}

engine::Vec2 SkinItem::getPosition() const {
    return Unit::getSubBlockPosition(mn_SubIndex1, mn_SubIndex2);
}

std::string SkinItem::getName() const {
    const SkinGroup* group = SkinManager::getInstance().getItem(mn_Type);
    return group ? group->mstr_Name : std::string();
}

engine::GameObject* SkinItem::getUIPicture(int nDepth) const {
    if (mp_Prefab.empty()) return nullptr;
    engine::GameObject* piece = engine::instantiate(mp_Prefab);
    if (!piece) return nullptr;
    piece->setActive(false);  // only read: it never draws
    // Created only once the piece exists, so the null returns above leave no stray node behind.
    engine::GameObject* root = UIPicture::node(nullptr, "SkinPicture");
    UIPicture::block(root, nDepth);
    // Without an "Image" child or its sprite, the result is just the plain base block.
    if (engine::GameObject* image = piece->find("Image"))
        if (const auto* sprite = image->getComponent<engine::SpriteRenderer>()) {
            engine::GameObject* copy = UIPicture::copySprite(root, "Skin", *sprite, nDepth);
            copy->setLocalRotation(image->localRotation());
            copy->getComponent<engine::Widget>()->setAlpha(getHave() ? 1.f : 0.1f);
        }
    // Comes last because image and sprite belong to the piece.
    engine::World::current().destroy(piece);
    return root;
}
