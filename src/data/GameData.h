#pragma once

#include "core/SVFloat.h"
#include "core/SVInt.h"
#include "core/SVULong.h"
#include "data/MakeNumber.h"
#include "shared/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum GAMEMODE : int { GAMEMODE_NORMAL = 0, GAMEMODE_PVP = 1 };

enum TUTORIALTYPE : int {
    TUTORIALTYPE_BEGIN = 0,
    TUTORIALTYPE_ITEM = 1,
    TUTORIALTYPE_BOSSMONSTER = 2,
    TUTORIALTYPE_OVERHIT = 3,
    TUTORIALTYPE_OTHERUSER = 4,
    TUTORIALTYPE_ITEM_BOMB = 5,
    TUTORIALTYPE_ITEM_ELECTO = 6,
    TUTORIALTYPE_ITEM_OVERHIT5X = 7,
    TUTORIALTYPE_SHOP = 8,
    TUTORIALTYPE_UPGRADE = 9,
    TUTORIALTYPE_OPTIONCANNON = 10,
    TUTORIALTYPE_OPTION_EQUIP = 11,
    TUTORIALTYPE_OPTION_LEVELUP = 12,
    TUTORIALTYPE_ARTEFACT = 13,
    TUTORIALTYPE_LEVELUP = 14,
    TUTORIALTYPE_GAMEOVER = 15,
};

enum TUTORIALSTATE : int { TUTORIALSTATE_NONE = 0, TUTORIALSTATE_COMPLETE = 1 };

// The player's own progress: currencies, level and experience, stocks, counters, speeds, timed modes,
// tutorials, the account identity and the server's clock. It knows no files or network: the local save
// turns it into a document and back, the server messages copy fields in and out by key.
class GameData {
  public:
    static GameData& getInstance();

    GameData();

    // ---- Currencies ----
    void addGold(uint64_t nValue) { msv_Gold.add(nValue); }
    void spendGold(uint64_t nValue);
    uint64_t getGold() const { return msv_Gold.get(); }
    void setGold(uint64_t nValue) { msv_Gold.set(nValue); }
    std::string getGoldString() const;
    void addCash(uint64_t nValue);
    void spendCash(uint64_t nValue);
    uint64_t getCash() const { return msv_Cash.get(); }
    void setCash(uint64_t nValue) { msv_Cash.set(nValue); }
    std::string getCashString() const;

    // The scene's UI manager sets these to refresh its currency labels after spending; until a UI
    // exists (and after it clears them) nothing is refreshed.
    void setCurrencyRefresh(std::function<void()> refreshGold, std::function<void()> refreshCash);

    // ---- Level and experience ----
    bool addExp(uint64_t nValue);
    void setExp(uint64_t nValue);
    uint64_t getExp() const { return msv_Exp.get(); }
    int getLevel() const { return msv_Level.get(); }
    void setLevel(int nLevel) { msv_Level.set(nLevel); }
    float getExpPercent() const;

    // ---- Counters and stocks ----
    int getItem_Bomb() const { return msv_ItemBomb.get(); }
    void setItem_Bomb(int n) { msv_ItemBomb.set(n); }
    void addItem_Bomb(int n) { msv_ItemBomb.add(n); }
    int getItem_Electric() const { return msv_ItemElectric.get(); }
    void setItem_Electric(int n) { msv_ItemElectric.set(n); }
    void addItem_Electric(int n) { msv_ItemElectric.add(n); }
    int getItem_Overhit() const { return msv_ItemOverhit.get(); }
    void setItem_Overhit(int n) { msv_ItemOverhit.set(n); }
    void addItem_Overhit(int n) { msv_ItemOverhit.add(n); }
    int getOptionCannonMax() const { return msv_OptionCannonMax.get(); }
    void setOptionCannonMax(int n) { msv_OptionCannonMax.set(n); }
    int getArtefactMax() const { return msv_Artefact.get(); }
    void setArtefactMax(int n) { msv_Artefact.set(n); }
    void addArtefactMax(int n) { msv_Artefact.add(n); }
    int getComposeMax() const { return msv_Compose.get(); }
    void setComposeMax(int n) { msv_Compose.set(n); }
    void addComposeMax(int n) { msv_Compose.add(n); }
    int getKillMax() const { return msv_Kill.get(); }
    void setKillMax(int n) { msv_Kill.set(n); }
    void addKillMax(int n) { msv_Kill.add(n); }
    int getFreeArtefact() const { return msv_FreeArtefact.get(); }
    void setFreeArtefact(int n) { msv_FreeArtefact.set(n); }
    void addFreeArtefact(int n) { msv_FreeArtefact.add(n); }
    int getLevelUpReward() const { return msv_LevelUpReward.get(); }
    void setLevelUpReward(int n) { msv_LevelUpReward.set(n); }
    void addLevelUpReward(int n) { msv_LevelUpReward.add(n); }
    int getBossLevel() const { return msv_BossLevel.get(); }
    void setBossLevel(int n) { msv_BossLevel.set(n); }
    void addBossLevel(int n) { msv_BossLevel.add(n); }
    int getGoldUp() const { return msv_GoldUp.get(); }
    void setGoldUp(int n) { msv_GoldUp.set(n); }
    void addGoldUp(int n) { msv_GoldUp.add(n); }
    int getTocReward() const { return msv_TocReward.get(); }
    void setTocReward(int n) { msv_TocReward.set(n); }
    int getUnitIndex() const { return mn_UnitIndex; }
    void setUnitIndex(int n) { mn_UnitIndex = n; }
    void addUnitIndex() { ++mn_UnitIndex; }
    int getLoginKey() const { return mn_LoginKey; }
    void setLoginKey(int n) { mn_LoginKey = n; }
    int getUserSeq() const { return mn_UserSeq; }
    void setUserSeq(int n) { mn_UserSeq = n; }
    int getStar() const { return mn_Star; }
    void setStar(int n) { mn_Star = n; }
    bool getRemoveAds() const { return mbln_RemoveAds; }
    void setRemoveAds(bool b) { mbln_RemoveAds = b; }
    bool getAutoStart() const { return mbln_AutoStart; }
    void setAutoStart(bool b) { mbln_AutoStart = b; }
    bool getNomoreOptionWaning() const { return mbln_NomoreOptionWaning; }
    void setNomoreOptionWaning(bool b) { mbln_NomoreOptionWaning = b; }
    int getSaveCnt() const { return mn_SaveCnt; }
    void setSaveCnt(int n) { mn_SaveCnt = n; }
    float getVideoAdRemainTime() const { return mf_VideoAdRemainTime; }
    void setVideoAdRemainTime(float f) { mf_VideoAdRemainTime = f; }

    // ---- Play speed ----
    void addSpeed(int nSpeed);
    int getSpeedCount() const { return static_cast<int>(mlst_Speed.size()); }
    int getSpeedDefault() const { return mlst_Speed.front(); }
    int getSpeedNext(int nCurrent) const;
    int getCurrentSpeed() const { return msv_CurrentSpeed.get(); }
    void setCurrentSpeed(int nSpeed) { msv_CurrentSpeed.set(nSpeed); }
    void applyCurrentSpeed() const;
    std::string getSpeedString() const;
    void setSpeedString(const std::optional<std::string>& value);
    // The shop's purchase records ("SHOP_DATA"): the shop's own while it exists, else kept here for it.
    std::string getShopString() const;
    void setShopString(const std::string& data);
    std::string mstr_ShopData;
    // The promoted games already paid for ("INSTALLEDGAME"): the game list's own while it exists, else here.
    std::string getInstalledGameString() const;
    void setInstalledGameString(const std::string& data);
    std::string mstr_InstalledGame;
    // The store token of the purchase the shop delivered last; sent with its delivery push.
    std::string mstr_PurchaseToken;

    // ---- Auto play ----
    int getCanAutoPlay() const { return msv_CanAutoPlay.get(); }
    void setCanAutoPlay(int n) { msv_CanAutoPlay.set(n); }
    void setAutoPlayDo(int n);
    int getAutoPlayDo() const { return msv_AutoPlayDoing.get() == 1 ? 1 : 0; }

    // ---- Timed modes ----
    float getForceOverhitMode() const { return msv_ForceOverhit.get(); }
    float getForceGold2XMode() const { return msv_ForceGold2X.get(); }
    void setForceOverhitMode(int nSeconds) { msv_ForceOverhit.set(static_cast<float>(nSeconds)); }
    void setForceGold2XMode(int nSeconds) { msv_ForceGold2X.set(static_cast<float>(nSeconds)); }
    float getForceOverhitModeMax() const { return msv_ForceOverhitMax.get(); }
    float getForceGold2XModeMax() const { return msv_ForceGold2XMax.get(); }

    // ---- Tutorials ----
    TUTORIALSTATE getTutorialState(int nType) const;
    void setTutorialState(int nType, TUTORIALSTATE state) { mdic_Tutorials[nType] = state; }
    std::string makeTutorialString() const;
    void setTutorialString(const std::optional<std::string>& value);

    // ---- Server clock (seconds; 64-bit, so it runs past 2038) ----
    void setServerTime(int64_t nSeconds);
    void setStartTime();
    int64_t getTime() const;

    // ---- Local save ----
    // Counts a save (the counter the server compares) and writes the state.
    void save();
    // What load() found of the local save: none (a new player), loaded as stored, restored from the save
    // before the last (the current one was damaged), or damaged with no good copy left (nothing loaded;
    // the damaged store is kept aside and the server's copy is the way back).
    enum class LoadState { NONE, LOADED, RESTORED, DAMAGED };
    // Writes the state as it stands, the counter unchanged.
    void write();
    // The save pushes the device sent but the server has not confirmed, oldest first, as the network
    // layer keeps them; they live in the local save so that a grant and its push are written together.
    nlohmann::ordered_json mj_Outbox = nlohmann::ordered_json::array();
    LoadState load();
    std::string save_string() const;
    // False, with nothing applied, for text that is not a JSON object, holds a malformed value or nests
    // deeper than kMaxDocumentDepth.
    bool load_string(std::string_view value);
    // The document nests two levels; reading a value walks it recursively, so deeper text is refused.
    static constexpr int kMaxDocumentDepth = BoundedJson::MAX_DEPTH;

    // Readers of one member of a parsed object; a missing member (or a non-object) gives the default.
    // A value of the wrong form also gives the default and sets *broken, so a reader can reject the whole.
    static int JsonGetInt(const nlohmann::ordered_json& data, std::string_view key, bool* broken = nullptr);
    static uint64_t JsonGetULong(const nlohmann::ordered_json& data, std::string_view key,
                                 bool* broken = nullptr);
    static std::string JsonGetString(const nlohmann::ordered_json& data, std::string_view key);
    static bool JsonGetBool(const nlohmann::ordered_json& data, std::string_view key, bool blnDefault,
                            bool* broken = nullptr);
    static float JsonGetFloat(const nlohmann::ordered_json& data, std::string_view key,
                              bool* broken = nullptr);

    // ---- Per-frame tick of the battle scene: autosave, timed modes, advert cooldown ----
    void Update();

    // Fields, in declaration order. Those without accessors belong to the features that use them.
    int mn_SaveCnt = 0;
    int mn_SaveCntServer = 0;
    GAMEMODE m_GameMode = GAMEMODE_NORMAL;
    SVULong msv_Gold = 0;
    SVULong msv_Cash = 0;
    SVInt msv_ItemBomb = 5;
    SVInt msv_ItemElectric = 5;
    SVInt msv_ItemOverhit = 5;
    SVInt msv_OptionCannonMax = 12;
    SVInt msv_Level = 0;
    SVInt msv_Artefact = 0;
    SVInt msv_Compose = 0;
    SVInt msv_Kill = 0;
    SVInt msv_FreeArtefact = 0;
    SVInt msv_LevelUpReward = 0;
    SVULong msv_Exp = 0;
    MakeNumber mp_MakeLevel;
    int mn_Star = 3;
    int mn_UnitIndex = 0;
    bool mbln_BGM = true;
    bool mbln_Effect = true;
    std::string mstr_Name;
    int mn_LoginKey = 0;
    int mn_UserSeq = 0;
    int mn_UserState = 0;
    float mf_VideoAdRemainTime = 0;
    float mf_SaveTime = kSaveInterval;
    std::vector<int> mlst_Speed{100};
    SVInt msv_CurrentSpeed = 100;
    SVInt msv_CanAutoPlay = 0;
    SVInt msv_AutoPlayDoing = 0;
    bool mbln_RemoveAds = false;
    bool mbln_AutoStart = false;
    SVInt msv_BossLevel = 0;
    std::optional<std::string> mstr_DailyRegistDay;
    std::optional<std::string> mstr_DailyReward;
    int mn_DailyCount = 0;
    // The daily package's days the server has paid and the device has still to grant: kept in the local
    // save, so that a stop before the battle scene grants them loses none.
    std::optional<std::string> mstr_DailyRewardDo;
    int mn_DailyCountDo = 0;
    // The request id of the login on its way, kept in the local save until its answer is taken: the retry
    // popup and a restart send the same login, which the server pays once.
    std::string mstr_LoginReqId;
    // The promoted game's reward asked of the promotion service and not answered yet: its request id and
    // package, kept in the local save before the ask goes out. The service records the reward under the
    // id, so a restart asks again under it and takes the recorded answer: a stop after the service paid
    // cannot lose the gems.
    std::string mstr_TocReqId, mstr_TocPackage;
    SVInt msv_GoldUp = 0;
    SVInt msv_TocReward = 0;
    // A subscription runs: set by the login answer and by the subscription's own grant.
    bool mbln_DailyEffect = false;
    // The one-time item generator is owned: its grant, or the shop's purchase record of it. The login's
    // subscription state says nothing of it.
    bool mbln_ItemGenerator = false;
    bool itemGeneratorOn() const { return mbln_DailyEffect || mbln_ItemGenerator; }
    bool mbln_NomoreOptionWaning = false;
    SVFloat msv_ForceOverhit = 0.0f;
    SVFloat msv_ForceGold2X = 0.0f;
    SVFloat msv_ForceOverhitMax = 600.0f;
    SVFloat msv_ForceGold2XMax = 600.0f;
    std::map<int, TUTORIALSTATE> mdic_Tutorials;
    int mn_Today = 0;
    SVInt mn_Attention = 0;
    SVInt mn_AttentionLast = 0;
    int mn_PVPToday = 0;
    SVInt mn_PVPCoupon = 0;
    SVInt mn_PVPScore = 0;
    SVInt mn_PVPScoreBasic = 0;
    SVInt mn_PVPRank = 0;
    SVInt mn_PVPUserCount = 0;
    SVInt mn_PVPScoreOld = 0;
    SVInt mn_PVPRankOld = 0;
    SVInt mn_PVPUserCountOld = 0;
    SVInt mn_PVPReward = 0;
    int64_t mn_ServerTime = 0;
    double mf_StartTime = 0;  // double: real time since start-up stays exact to the second for years

    static constexpr float kSaveInterval = 10.0f;
    static constexpr const char* kSaveKey = "DATA";

  private:
    std::function<void()> mfn_RefreshGold;
    std::function<void()> mfn_RefreshCash;
};
