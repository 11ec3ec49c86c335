/*
 * Loads the item and level-up tables, makes pickups in the battle and pays out grant strings. A
 * drop picks a row, takes a pickup from the pool of its picture number or builds one, then fills
 * in its kind and amount. A grant string is read pair by pair: ApplyItemString parses, applyPair
 * changes the game data and returns the message to show. Daily rewards use the same path, once for
 * each day owed.
 */
#include "battle/ItemManager.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "battle/Item.h"
#include "battle/ItemPrefabs.h"
#include "battle/SceneGame.h"
#include "battle/TavMath.h"
#include "shared/DataLoader.h"
#include "data/GameData.h"
#include "shared/TavSave.h"
#include "engine/GameObject.h"
#include "shared/Log.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "net/NetworkManager.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonManager.h"
#include "progression/SkinManager.h"
#include "battle/BattleAds.h"
#include "shared/UIFormat.h"
#include "battle/BattleHud.h"
#include "util/TavLocal.h"
#include "util/TavText.h"

namespace {

void showMessage(const std::string& text) {
    if (BattleHud* ui = BattleHud::get()) ui->cmd_UIMessage_Add(text, "");
}

std::string local(std::string_view format, const std::string& value) {
    return fillFormat(TavLocal::get(format), {value});
}

// A decimal amount that fits 32 bits; nothing else reads as one.
std::optional<int> amount(const std::optional<std::string>& token) {
    if (!token || token->empty()) return std::nullopt;
    int n = 0;
    const char* end = token->data() + token->size();
    // Parsing must end exactly at the token's end, so "12a" is refused, as is a number too large
    // for an int. "-5" does parse; ApplyItemString turns it away.
    const auto [ptr, ec] = std::from_chars(token->data(), end, n);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

}  // namespace

ItemManager& ItemManager::getInstance() {
    static ItemManager instance;
    return instance;
}

ItemManager::ItemManager() { load(); }

// Pickups and callers of getItem hold pointers into these vectors, so a reload must not happen
// while such pointers are in use.
void ItemManager::load() {
    mlst_Items.clear();
    mlst_LevelUpRewards.clear();
    DataLoader::readTable("Datas/qark_items", mlst_Items);
    DataLoader::readTable("Datas/qark_levelupitem", mlst_LevelUpRewards);
    // The table fills only the raw parameters. getValue reads the curve, which has to be built
    // from them here.
    for (Item_LevelUpReward& row : mlst_LevelUpRewards)
        row.setMakeNumber(row.mn_LevelMax, row.mn_Default, row.mn_Value1, row.mn_Value2);
}

const ItemInfo* ItemManager::getItem(int nType) const {
    return nType >= 0 && nType < int(mlst_Items.size()) ? &mlst_Items[size_t(nType)] : nullptr;
}

int ItemManager::getRandomItemType() const {
    mlst_Weights.clear();  // kept between drops, so a drop allocates nothing
    // Every row adds its weight, even a weight of 0, so that the drawn index is also the row's
    // table position.
    for (const ItemInfo& row : mlst_Items) mlst_Weights.push_back(row.mn_Percent);
    return TavMath::getRandomValue(mlst_Weights);
}

// The draw gives a position among the open rows, not in the table, so both lists grow together.
// With appear levels 1, 50 and 10 at level 20, rows 0 and 2 are open, and a draw of 1 means row 2.
const Item_LevelUpReward* ItemManager::getLevelUpReward(int nLevel) const {
    std::vector<const Item_LevelUpReward*> open;
    std::vector<int> weights;
    for (const Item_LevelUpReward& row : mlst_LevelUpRewards)
        if (row.mn_AppearLevel <= nLevel) {
            open.push_back(&row);
            weights.push_back(row.mn_AppearPercent);
        }
    if (open.empty()) return nullptr;
    return open[size_t(TavMath::getRandomValue(weights))];
}

engine::GameObject* ItemManager::generate(engine::Vec2 pos, int nType, uint64_t value) {
    const ItemInfo* info = getItem(nType == -1 ? getRandomItemType() : nType);
    SceneGame* scene = SceneGame::getInstance();
    if (!info || !scene) return nullptr;
    // Pools are indexed by picture number, not by kind. A number outside 0 to 12 has no pool, so
    // its pickup is simply instantiated.
    const bool pooled = info->mn_Prefab >= 0 && info->mn_Prefab < ItemPrefabs::kCount;
    engine::GameObject* pickup = pooled ? scene->mPooler_Items[info->mn_Prefab].renewParked(pos, 0) : nullptr;
    // Nothing parked was available: build a new pickup and register it with the pool for later
    // reuse.
    if (!pickup) {
        pickup = engine::instantiate(ItemPrefabs::templateName(info->mn_Prefab), pos, 0);
        if (pickup && pooled) scene->mPooler_Items[info->mn_Prefab].addParking(pickup);
    }
    Item* item = pickup ? pickup->getComponent<Item>() : nullptr;
    if (!item) {
        if (pickup) engine::destroy(pickup);
        return nullptr;
    }
    // Both must be set on every pickup, since onRenew leaves them alone and a reused one would
    // keep the kind and gold of its last use.
    item->mp_ItemInfo = info;
    item->setAmount(value);
    const float angle = float(engine::Random::range(0, 360));
    if (auto* body = pickup->getComponent<engine::Rigidbody>())
        body->addForce(engine::Vec2{0, 0.3f}.rotated(angle), engine::ForceMode::Impulse);
    if (scene->mtrans_Items) pickup->setParent(scene->mtrans_Items);
    return pickup;
}

// Applies one pair and returns its message. An empty result means there is nothing to show, which
// covers unknown keys as well as packages that have shown their own messages.
std::string ItemManager::applyPair(std::string_view key, int n, bool& blnArtefactRose) {
    GameData& data = GameData::getInstance();
    const std::string v = std::to_string(n);
    if (key == "GOLD") {
        data.addGold(uint64_t(n));
        return local("{0}골드를 획득했습니다", v);
    }
    if (key == "CASH") {
        data.addCash(uint64_t(n));
        return local("{0}보석을 획득했습니다", v);
    }
    if (key == "SPEEDUP") {
        data.addSpeed(n);
        char speed[32];
        // The amount is in hundredths, so 150 reads "1.5". The number is formatted here and the
        // {0:f1} mark, six characters long, is swapped for the plain {0} that fillFormat is given
        // elsewhere.
        std::snprintf(speed, sizeof speed, "%.1f", double(n) / 100);
        std::string format = TavLocal::get("{0:f1}배속을 획득했습니다");
        if (const size_t at = format.find("{0:f1}"); at != std::string::npos) format.replace(at, 6, "{0}");
        return fillFormat(format, {speed});
    }
    if (key == "REMOVEAD") {
        data.setRemoveAds(true);
        if (BattleAds* ads = BattleAds::get()) ads->Hide_Banner();
        return TavLocal::get("광고가 제거 되었습니다.");
    }
    if (const auto package = DailyPackage::find(key)) {
        data.mbln_DailyEffect = true;  // running from now: a second one cannot be bought before it ends
        data.mstr_DailyReward = package->mstr_DailyReward;
        data.mn_DailyCount = package->mn_DailyCount;
        // The amount n plays no part for a package. The nested call does not save; that stays with
        // the outer call and its own save flag.
        ApplyItemString(package->mstr_DailyReward, false);  // the first day at once; its messages are its own
        return "";
    }
    if (key == "DAILYCASH") {
        data.addCash(uint64_t(n));
        return local("정액제 {0}보석을 획득했습니다.", v);
    }
    if (key == "DAILYARTEFACT") {
        data.addFreeArtefact(n);
        return local("정액제 아티펙트 뽑기권 {0}장을 획득했습니다.", v);
    }
    if (key == "AUTOPLAY") {
        data.setCanAutoPlay(1);
        return TavLocal::get("오토플레이 기능이 활성화 되었습니다.");
    }
    if (key == "ITEMGENERATE") {
        data.mbln_ItemGenerator = true;
        if (BattleHud* ui = BattleHud::get()) ui->cmd_Refresh_DailyReward();
        return TavLocal::get("5분마다 폭탄/감전/신성한 결정체가 생성됩니다.");
    }
    if (key == "ARTEFACT") {
        CannonArtefactInfo* artefact = CannonManager::getInstance().getArtefact(n);
        // An unknown artefact, or one that cannot rise by a level, gives nothing and shows no
        // message.
        if (!artefact || !artefact->canLevelUp(1)) return "";
        artefact->addLevel();
        blnArtefactRose = true;
        return TavLocal::get("아티팩트가 추가 되었습니다.");
    }
    if (key == "SKINALLOPEN") {
        SkinManager& skins = SkinManager::getInstance();
        SkinGroup* group = skins.getItem(n);
        if (!group) return "";
        // A skin the shop already shows is still completed: a bought skin is never lost to its being
        // on show. Only one already complete is "already added".
        skins.addOpen(n);
        // Counted before setAllHave, because the message depends on what was owned before this
        // grant.
        const bool complete = group->countNotHave() == 0;
        group->setAllHave();
        return TavLocal::get(complete ? "이미 추가된 스킨입니다." : "스킨이 추가 되었습니다.");
    }
    engine::logWarn(engine::format("grant string: unknown key {}", key));
    return "";
}

// Pairs paid before a bad one stay paid: "GOLD|100|CASH|x|GOLD|50" gives 100 gold and stops at
// CASH. An unknown key with a good amount is only skipped, and the next pair is still read.
std::string ItemManager::ApplyItemString(std::string_view msg, bool save) {
    TavSave reader;
    reader.setData(msg);
    std::string text;
    bool artefactRose = false;
    for (;;) {
        const auto key = reader.getString();
        if (!key || key->empty()) break;
        const auto n = amount(reader.getString());
        if (!n || *n < 0) {
            engine::logWarn(engine::format("grant string: no amount of 0 or more after {}; the rest is not paid", *key));
            break;
        }
        const std::string message = applyPair(*key, *n, artefactRose);
        if (message.empty()) continue;
        showMessage(message);
        if (!text.empty()) text += "\n";
        text += message;
    }
    // Sent once after the loop, so several artefacts in one string cause a single refresh of the
    // player's unit.
    if (artefactRose) engine::sendCommand(engine::World::current().find("SceneGame"), "cmd_Refresh_PlayerUnit");
    if (save) GameData::getInstance().save();
    return text;
}

void ItemManager::checkDailyItem() {
    GameData& data = GameData::getInstance();
    // Days beyond the maximum are dropped, not kept for later, since the count is set to 0 below.
    const int days = std::min(data.mn_DailyCountDo, kMaxDailyDays);
    if (days <= 0 || !data.mstr_DailyRewardDo) return;
    const std::string grant = *data.mstr_DailyRewardDo;
    for (int i = 0; i < days; ++i) ApplyItemString(grant);
    // Paid: a second battle before the next login must not pay these days again.
    data.mn_DailyCountDo = 0;
    // The log is built after the payment, so it holds the new gold and gem totals.
    const std::string log = fillFormat("정액제 상품:골드({0}) 보석({1}) 상품({2})x{3}",
                                       {std::to_string(data.getGold()), std::to_string(data.getCash()), grant,
                                        std::to_string(days)});
    // The saves made inside the loop came before the count was cleared; this one records the 0.
    data.save();
    if (NetworkManager* net = NetworkManager::getInstance()) {
        SceneGame* scene = SceneGame::getInstance();
        net->cmd_SendData("SAVECNT|CASH|FREE_ARTEFACT", scene ? scene->gameObject() : nullptr, "cmd_DailyItemComplete", "",
                          log);
    }
    if (BattleHud* ui = BattleHud::get()) {
        ui->refresh_Gold();
        ui->refresh_Cash();
        ui->cmd_RefreshCounter();
    }
}

// Reaches only pickups parented to mtrans_Items, which is where generate puts them when that
// object exists.
void ItemManager::clear() {
    SceneGame* scene = SceneGame::getInstance();
    if (!scene || !scene->mtrans_Items) return;
    for (engine::GameObject* pickup : scene->mtrans_Items->children()) engine::destroy(pickup);
}
