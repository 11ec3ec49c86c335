/*
 * Gives a level-up reward its amount curve, its text and its picture. setMakeNumber must run
 * before getValue or getString can give the row's amounts; ItemManager does this on loading.
 */
#include "battle/Item_LevelUpReward.h"

#include "battle/ItemPrefabs.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UISprite.h"
#include "progression/UIPicture.h"
#include "shared/UIFormat.h"
#include "battle/BattleHud.h"

namespace {
constexpr float kPlateSize = 100;
}  // namespace

void Item_LevelUpReward::setMakeNumber(int /*nLevelMax*/, int nDefault, int nValue1, int nValue2) {
    // A negative default becomes 0 before the unsigned cast, which would otherwise wrap.
    // Hundredths become plain numbers: 150 gives a factor of 1.5.
    mp_MakeNumber.setValue(kCurveLevelMax, uint64_t(nDefault < 0 ? 0 : nDefault), float(nValue1) / 100.0f,
                           float(nValue2) / 100.0f);
}

std::string Item_LevelUpReward::getString(int nLevel) const {
    return fillFormat(mstr_Name, {std::to_string(getValue(nLevel))});
}

engine::GameObject* Item_LevelUpReward::getUIObject(int nDepth) const {
    BattleHud* ui = BattleHud::get();
    engine::GameObject* plate = ui ? engine::instantiate(ui->mPrefab_UISprite) : nullptr;
    auto* plateSprite = plate ? plate->getComponent<engine::UISprite>() : nullptr;
    if (!plateSprite) {
        if (plate) engine::destroy(plate);
        return nullptr;
    }
    plateSprite->setSpriteName("glow");  // a halo behind the reward's image
    plateSprite->setColor(engine::Color::rgb(0xFFC93C));
    plateSprite->setSize(kPlateSize, kPlateSize);
    plateSprite->setDepth(nDepth);

    // The pickup is built just to read its image. If the template is missing, the bare plate is
    // returned.
    engine::GameObject* pickup = engine::instantiate(ItemPrefabs::templateName(mn_PrefabIndex));
    if (!pickup) return plate;
    pickup->setActive(false);  // only read: it never runs, draws or touches the field
    engine::GameObject* image = pickup->find("Image");
    // The offset is scaled from world units to pixels, and one more depth step puts the image over
    // the plate.
    if (const auto* from = image ? image->getComponent<engine::SpriteRenderer>() : nullptr)
        UIPicture::copySprite(plate, "Image", *from, nDepth + 1)
            ->setLocalPosition(image->localPosition() * UIPicture::kUnitsToPixels);
    // Only now, as the copy above reads the sprite owned by this pickup.
    engine::destroy(pickup);
    return plate;
}
