/*
 * Brings other players' bases into the battle as intruders. Update_OtherPlayer decides when one is
 * due, make_OtherPlayer takes the next from the waiting list or asks the server for more, and the
 * answer refills that list and brings in the first user who can come. While a request is out,
 * blnRequestOtherPlayer holds back a second one until either callback clears it. The callbacks
 * also settle an instant recall that was waiting for the answer.
 */
#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "battle/EnemyManager.h"
#include "battle/SceneGame.h"
#include "battle/Unit.h"
#include "battle/UnitManager.h"
#include "data/GameData.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "net/NetworkManager.h"
#include "net/TavAnalytics.h"
#include "battle/BattleHud.h"

using engine::GameObject;

namespace {

constexpr float kRetryTime = 60;
constexpr int kStoredLevelNeeded = 4;  // intruders come from a stored (0-based) level above this

// One "USERINFO" entry as the battle keeps it; nullopt when a field is missing or of the wrong kind.
std::optional<OtherUserInfo> readEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto seq = entry.find("SEQ"), name = entry.find("NAME"), level = entry.find("USER_LEVEL"),
               layout = entry.find("SETINFO");
    // SEQ alone is required, as it identifies the user in the later checks; another field that is
    // missing or of the wrong type keeps its default.
    if (seq == entry.end() || !seq->is_number_integer()) return std::nullopt;
    OtherUserInfo info;
    info.mn_Seq = seq->get<int64_t>();
    if (name != entry.end() && name->is_string()) info.mstr_Name = name->get<std::string>();
    // Shown one higher: a level at the top of the range would not fit.
    if (level != entry.end() && level->is_number_integer())
        info.mn_Level = std::clamp<int64_t>(level->get<int64_t>(), 0, std::numeric_limits<int32_t>::max());
    if (layout != entry.end() && layout->is_string()) info.mstr_SetInfo = layout->get<std::string>();
    return info;
}

}  // namespace

void SceneGame::Update_OtherPlayer() {
    UnitManager* units = UnitManager::getInstance();
    const int present = units ? units->countOtherPlayer() : 0;
    GameData& data = GameData::getInstance();
    // A PVP match ignores the timer and the level limit: an opponent is called whenever none is
    // present.
    if (data.m_GameMode == GAMEMODE_PVP) {
        if (present == 0) make_OtherPlayer(false);
        return;
    }
    // At zero or below the timer is idle, so a due intruder is asked for once and not again in
    // each frame while the answer is awaited.
    if (mf_OtherPlayerRegen <= 0) return;
    mf_OtherPlayerRegen -= engine::Time::deltaTime();
    if (mf_OtherPlayerRegen >= 0) return;
    if (present < mn_RegenMax && data.getLevel() > kStoredLevelNeeded) {
        cmd_Tutorial_Show(TUTORIALTYPE_OTHERUSER);
        make_OtherPlayer(false);
        TavAnalytics::getInstance().EventHit("GAME", "MAKE_OTHERPLAYER");
    } else
        mf_OtherPlayerRegen = kRetryTime;
}

void SceneGame::make_OtherPlayer(bool) {
    if (blnRequestOtherPlayer || spawnNextOtherPlayer()) return;
    // The waiting list is used up, so the new answer may bring back users who have already been
    // here.
    mlst_RegenUserIndex.clear();
    // Set before the request: with no NetworkManager the failure handler runs inside
    // requestOtherPlayers, and its clearing of the flag must come last.
    blnRequestOtherPlayer = true;
    requestOtherPlayers();
}

bool SceneGame::spawnNextOtherPlayer() {
    auto spawned = [this](int64_t seq) {
        return std::find(mlst_RegenUserIndex.begin(), mlst_RegenUserIndex.end(), seq) != mlst_RegenUserIndex.end();
    };
    while (!mlst_OtherUserInfo.empty()) {
        const OtherUserInfo info = std::move(mlst_OtherUserInfo.back());
        mlst_OtherUserInfo.pop_back();
        // Entries without a layout, already spawned, or whose layout builds no block are passed over.
        if (info.mstr_SetInfo.empty() || spawned(info.mn_Seq) || !spawnOtherPlayer(info)) continue;
        mlst_RegenUserIndex.push_back(info.mn_Seq);
        ++mn_RegenCount;
        // mn_RegenCount is a running total of spawns, not the number present. Once it reaches the
        // limit a new limit is drawn, upper bound excluded: a count of 5 gives 1 to 4.
        if (mn_RegenCount >= mn_RegenMax) mn_RegenMax = engine::Random::range(1, std::min(mn_RegenCount, 8));
        return true;
    }
    return false;
}

bool SceneGame::spawnOtherPlayer(const OtherUserInfo& info) {
    UnitManager* units = UnitManager::getInstance();
    GameObject* base = units ? units->MakeUnit() : nullptr;
    Unit* unit = base ? base->getComponent<Unit>() : nullptr;
    if (!unit) return false;
    unit->makeString(info.mstr_SetInfo);
    if (unit->mlst_SubBlocks.empty()) {
        // It could never be destroyed: no block would ever die to end it.
        world().destroy(base);
        return false;
    }
    // The side comes before the name and the join message: setSide creates the tag that setName
    // fills, and the message reads the finished name.
    unit->setSide(UNITSIDE_OTHERPLAYER);
    unit->apply();
    unit->AI_Active(true);
    if (EnemyManager* field = EnemyManager::getInstance()) base->setPosition(field->getMakePosition());
    unit->setName(info.mstr_Name + " Lv." + std::to_string(info.mn_Level + 1));
    if (BattleHud* ui = BattleHud::get()) ui->cmd_OtherPlayerJoin(unit->getName());
    units->countIntruderMade();

    // With up to 5 present the timer gets 10 to 29 seconds, with 6 to 8 it gets 30 to 299. Above 8
    // it keeps its value.
    const int present = units->countOtherPlayer();
    if (present < 6)
        mf_OtherPlayerRegen = float(engine::Random::range(10, 30));
    else if (present <= 8)
        mf_OtherPlayerRegen = float(engine::Random::range(30, 300));
    return true;
}

void SceneGame::requestOtherPlayers() {
    if (NetworkManager* net = NetworkManager::getInstance())
        net->send_OtherUserData(0, false, gameObject(), "cmd_OtherPlayerReceive_Success", "cmd_OtherPlayerReceive_Fail");
    else
        cmd_OtherPlayerReceive_Fail();  // no server in this scene: as a failed fetch
}

void SceneGame::cmd_OtherPlayerReceive_Success(const std::string& msg) {
    blnRequestOtherPlayer = false;
    // Malformed text gives a discarded value instead of an exception; that is no object, so both
    // lookups yield end() and the answer counts as failed.
    const nlohmann::json answer = nlohmann::json::parse(msg, nullptr, false);
    const auto result = answer.is_object() ? answer.find("RESULT") : answer.end();
    const auto users = answer.is_object() ? answer.find("USERINFO") : answer.end();
    if (result == answer.end() || !result->is_number_integer() || result->get<int64_t>() != 0 || users == answer.end() ||
        !users->is_array() || users->empty()) {
        mf_OtherPlayerRegen = kRetryTime;
        settleRecall(false);
        return;
    }
    const int64_t own = GameData::getInstance().getUserSeq();
    for (const nlohmann::json& entry : *users)
        if (std::optional<OtherUserInfo> info = readEntry(entry); info && info->mn_Seq != own)
            mlst_OtherUserInfo.push_back(std::move(*info));
    // An answer of which nobody can come (no layout, or none that builds a block) is retried a minute
    // later, like an empty one, rather than fetched again at once.
    const bool arrived = spawnNextOtherPlayer();
    if (!arrived) mf_OtherPlayerRegen = kRetryTime;
    settleRecall(arrived);
}

void SceneGame::cmd_OtherPlayerReceive_Fail() {
    blnRequestOtherPlayer = false;
    mf_OtherPlayerRegen = kRetryTime;
    settleRecall(false);
}

void SceneGame::cmd_OtherPlayerReset() {
    if (NetworkManager* net = NetworkManager::getInstance()) net->cmd_OtherUserDeltaReset();
    // A request still out stays marked in blnRequestOtherPlayer, and its answer will fill the list
    // emptied here.
    mlst_RegenUserIndex.clear();
    mn_RegenCount = 0;
    mn_RegenMax = 1;
    mf_OtherPlayerRegen = 10;
    mlst_OtherUserInfo.clear();
}
