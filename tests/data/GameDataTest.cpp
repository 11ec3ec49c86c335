/*
 * Exercises the player's state: experience and level, currencies, speeds, tutorials, timers,
 * server time and the JSON document they are saved in. Each fixture test has its own GameData,
 * stepped clock and settings folder, and frame() advances the clock before it ticks the state.
 * Saving is tested through save() and load() on the settings store, or with documents passed
 * straight to load_string(). Loading also fills the shared CannonManager, so the tests that use it
 * reload its tables before they end. A document is applied whole or not at all.
 */
#include "data/GameData.h"

#include "engine/Clock.h"
#include "shared/Log.h"
#include "engine/Random.h"
#include "progression/CannonManager.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "util/TavText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

// A fresh player state on a stepped clock and a settings store of its own.
class GameDataTest : public ::testing::Test {
  protected:
    // The folder is named after the test and emptied first, so a save left behind by an
    // interrupted run cannot be loaded.
    void SetUp() override {
        engine::Time::reset();
        engine::Time::useClock(clock);
        folder = std::filesystem::temp_directory_path() /
                 ("karbel-gamedata-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::Settings::useFolder(folder);
    }
    // Time refers to the fixture's own clock, so it has to let go of it before the fixture is
    // destroyed.
    void TearDown() override {
        engine::Time::reset();
        std::filesystem::remove_all(folder);
    }

    // One frame of `seconds` real time under the current time scale.
    void frame(double seconds) {
        // The step has to be set before beginFrame, which takes it from the clock; Update then
        // works with the times of that new frame.
        clock.setStep(seconds);
        engine::Time::beginFrame();
        data.Update();
    }

    engine::SteppedClock clock{1.0 / 30.0};
    std::filesystem::path folder;
    GameData data;
};

// addExp returns true only when the level rises, however many levels are crossed at once. The
// thresholds met here are 168, 243, 382 and 592, and reaching one exactly is enough.
TEST_F(GameDataTest, ExperienceSetsLevelByCurve) {
    EXPECT_FALSE(data.addExp(167));
    EXPECT_EQ(data.getLevel(), 0);
    EXPECT_TRUE(data.addExp(1));  // 168: level 1
    EXPECT_EQ(data.getLevel(), 1);
    EXPECT_TRUE(data.addExp(500));  // 668 crosses 243, 382 and 592 at once
    EXPECT_EQ(data.getLevel(), 4);
    EXPECT_FALSE(data.addExp(0));
    EXPECT_EQ(data.getLevel(), 4);

    data.setLevel(10);  // a level above what the experience gives is not lowered by addExp
    // The experience is now 669, worth level 4, so the level set by hand stays. setExp below does
    // recompute the level, downwards too.
    EXPECT_FALSE(data.addExp(1));
    EXPECT_EQ(data.getLevel(), 10);

    data.setExp(0);
    EXPECT_EQ(data.getLevel(), 0);
    data.setExp(243);
    EXPECT_EQ(data.getLevel(), 2);
    // The largest possible experience stops at the top level, 299.
    data.setExp(~uint64_t{0});
    EXPECT_EQ(data.getLevel(), 299);
}

TEST_F(GameDataTest, ExpPercent) {
    EXPECT_FLOAT_EQ(data.getExpPercent(), 0.0f);
    data.setExp(84);  // level 0 spans 0..168
    EXPECT_FLOAT_EQ(data.getExpPercent(), 0.5f);
    // Level 2 spans 243 to 382, that is 139 points. The integer division 139 / 4 gives 34, hence
    // the expected 34 / 139.
    data.setExp(243 + (382 - 243) / 4);
    EXPECT_NEAR(data.getExpPercent(), 34.0f / 139.0f, 1e-6);
    data.setExp(~uint64_t{0});  // past the last threshold
    EXPECT_FLOAT_EQ(data.getExpPercent(), 1.0f);
}

TEST_F(GameDataTest, CurrenciesAndRefresh) {
    int goldRefreshes = 0, cashRefreshes = 0;
    data.addGold(1234567);
    data.spendGold(1000);  // no UI yet: nothing to refresh, nothing fails
    EXPECT_EQ(data.getGold(), 1233567u);

    // The callbacks hold references to this test's locals, so they must not be called once the
    // body has returned.
    data.setCurrencyRefresh([&] { ++goldRefreshes; }, [&] { ++cashRefreshes; });
    data.addGold(1);
    data.spendGold(1);
    data.addCash(30);
    data.spendCash(10);
    // Setting an amount directly calls no refresh, so the gem count stays at the two from adding
    // and spending.
    data.setCash(20);
    EXPECT_EQ(goldRefreshes, 1);  // only spending gold refreshes it
    EXPECT_EQ(cashRefreshes, 2);  // adding and spending gems do
    EXPECT_EQ(data.getGoldString(), "1,233,567");
    EXPECT_EQ(data.getCashString(), "20");
    // This amount is above the signed 64-bit maximum of about 9.22e18, so it survives only if it
    // stays unsigned throughout.
    data.setGold(18'000'000'000'000'000'000ull);
    EXPECT_EQ(data.getGold(), 18'000'000'000'000'000'000ull);
}

TEST_F(GameDataTest, Speeds) {
    EXPECT_EQ(data.getSpeedString(), "1|100");
    // Speeds are percentages, kept sorted and without duplicates: 200, 150 and 150 again end up as
    // 100, 150, 200.
    data.addSpeed(200);
    data.addSpeed(150);
    data.addSpeed(150);
    EXPECT_EQ(data.mlst_Speed, (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(data.getSpeedCount(), 3);
    EXPECT_EQ(data.getSpeedDefault(), 100);
    EXPECT_EQ(data.getSpeedNext(100), 150);
    // The last speed wraps round to the first, and a speed that is not in the list also leads to
    // 100.
    EXPECT_EQ(data.getSpeedNext(200), 100);
    EXPECT_EQ(data.getSpeedNext(175), 100);
    EXPECT_EQ(data.getSpeedString(), "3|100|150|200");

    // The string is a count followed by that many speeds, and it replaces the list instead of
    // adding to it.
    data.setSpeedString("2|100|200");
    EXPECT_EQ(data.mlst_Speed, (std::vector<int>{100, 200}));
    // Empty text, a zero count, a value that is not a number and a count larger than the list each
    // fall back to the default 100 alone.
    for (const char* bad : {"", "0", "3|100|x", "2|100"}) {
        data.setSpeedString(std::string(bad));
        EXPECT_EQ(data.mlst_Speed, std::vector<int>{100}) << bad;
    }
    data.setSpeedString(std::nullopt);
    EXPECT_EQ(data.mlst_Speed, std::vector<int>{100});

    data.setCurrentSpeed(200);
    // The percentage becomes the engine's time scale: 200 / 100 = 2.
    data.applyCurrentSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(GameDataTest, Tutorials) {
    EXPECT_EQ(data.getTutorialState(TUTORIALTYPE_SHOP), TUTORIALSTATE_NONE);
    EXPECT_EQ(data.makeTutorialString(), "1|0");
    data.setTutorialState(TUTORIALTYPE_UPGRADE, TUTORIALSTATE_COMPLETE);
    data.setTutorialState(TUTORIALTYPE_BEGIN, TUTORIALSTATE_COMPLETE);
    // After the leading 1 comes the number of pairs, then a type and a state for each. Here there
    // are two pairs, 0|1 and 9|1.
    EXPECT_EQ(data.makeTutorialString(), "1|2|0|1|9|1");

    data.setTutorialString("1|3|2|1|5|0|2|0");  // a repeated type keeps its last state
    EXPECT_EQ(data.getTutorialState(TUTORIALTYPE_BOSSMONSTER), TUTORIALSTATE_NONE);
    // Three pairs were read, but type 2 came twice, so two entries remain.
    EXPECT_EQ(data.mdic_Tutorials.size(), 2u);
    EXPECT_EQ(data.getTutorialState(TUTORIALTYPE_BEGIN), TUTORIALSTATE_NONE);

    // Two pairs are announced and the second has no state. The entries loaded before are dropped
    // as well, so nothing of the old state survives.
    data.setTutorialString("1|2|0|1|9");  // broken: dropped whole
    EXPECT_TRUE(data.mdic_Tutorials.empty());
    data.setTutorialState(TUTORIALTYPE_BEGIN, TUTORIALSTATE_COMPLETE);
    data.setTutorialString(std::nullopt);
    EXPECT_TRUE(data.mdic_Tutorials.empty());
}

TEST_F(GameDataTest, AutoPlayNeedsTheFeature) {
    data.setAutoPlayDo(1);
    EXPECT_EQ(data.getAutoPlayDo(), 0);
    data.setCanAutoPlay(1);
    data.setAutoPlayDo(1);
    EXPECT_EQ(data.getAutoPlayDo(), 1);
    data.setAutoPlayDo(2);  // only exactly 1 counts as on
    EXPECT_EQ(data.getAutoPlayDo(), 0);
    data.setCanAutoPlay(0);
    data.setAutoPlayDo(1);  // ignored, the stored 2 stays
    // Reads the stored field itself, because the getter answers 0 for a stored 2 and could not
    // show that the 1 was ignored.
    EXPECT_EQ(data.msv_AutoPlayDoing.get(), 2);
}

TEST_F(GameDataTest, TickRunsTimedModesAndAutosaveOnBattleTime) {
    data.setForceGold2XMode(600);
    data.setForceOverhitMode(1);
    data.setVideoAdRemainTime(60);

    engine::Time::setTimeScale(2.0f);  // double speed: autosave every 5 real seconds
    // 151 frames of 1/30 s make 5.0333 real seconds, or 10.0667 battle seconds at double speed.
    // The extra frame carries the total clearly past the 10-second autosave mark despite rounding.
    for (int i = 0; i < 30 * 5 + 1; ++i) frame(1.0 / 30.0);
    EXPECT_EQ(data.getSaveCnt(), 1);
    EXPECT_NEAR(data.getForceGold2XMode(), 600 - 5.0333f, 0.01f);  // real time, not battle time
    EXPECT_FLOAT_EQ(data.getForceOverhitMode(), 0.0f);             // never below 0
    EXPECT_NEAR(data.getVideoAdRemainTime(), 60 - 5.0333f, 0.01f);

    engine::Time::setTimeScale(0.0f);  // paused: only the advert cooldown moves
    const float saveTime = data.mf_SaveTime;
    // 600 frames add 20 real seconds, so the advert cooldown has lost 25.0333 in all. The gold
    // mode counts real time too, but stands still while the scale is 0.
    for (int i = 0; i < 30 * 20; ++i) frame(1.0 / 30.0);
    EXPECT_EQ(data.getSaveCnt(), 1);
    EXPECT_FLOAT_EQ(data.mf_SaveTime, saveTime);
    EXPECT_NEAR(data.getForceGold2XMode(), 600 - 5.0333f, 0.01f);
    EXPECT_NEAR(data.getVideoAdRemainTime(), 60 - 25.0333f, 0.01f);

    engine::Time::setTimeScale(1.0f);
    // About 0.07 s were left over from the last save, so 35 more seconds pass 10, 20 and 30 and
    // leave about 5. The cooldown had 34.9667 s to go and stops at 0.
    for (int i = 0; i < 350; ++i) frame(0.1);  // 35 s: three more saves, the cooldown ends at 0
    EXPECT_EQ(data.getSaveCnt(), 4);
    EXPECT_NEAR(data.mf_SaveTime, 5.0f, 0.2f);
    EXPECT_FLOAT_EQ(data.getVideoAdRemainTime(), 0.0f);
}

TEST_F(GameDataTest, ServerClockIsSixtyFourBit) {
    // Moves real time away from zero, so that the server time has to be counted from the moment it
    // was set.
    frame(5.0);
    data.setServerTime(1000);
    frame(90.7);
    // 1000 + 90.7 is cut down to whole seconds, not rounded.
    EXPECT_EQ(data.getTime(), 1090);

    // 2^32 would become 0 in a 32-bit integer, so a narrowed value could not pass.
    const int64_t after2038 = int64_t{1} << 32;  // past the 32-bit end of time
    data.setServerTime(after2038);
    frame(0.5);
    EXPECT_EQ(data.getTime(), after2038);
    frame(1.0);
    EXPECT_EQ(data.getTime(), after2038 + 1);

    data.mn_ServerTime = 50;
    // 1.5 s have passed since the server time was last set. Without a new starting point the
    // result would be 50 + 3.5, read as 53 instead of 52.
    data.setStartTime();  // re-reads only the real time
    frame(2.0);
    EXPECT_EQ(data.getTime(), 52);
}

TEST_F(GameDataTest, SaveAndLoadRoundTrip) {
    data.setGold(123456789012345ull);
    data.setCash(4321);
    data.setExp(600);
    data.addSpeed(150);
    data.setItem_Bomb(7);
    data.setItem_Electric(0);
    data.setItem_Overhit(3);
    data.setUnitIndex(42);
    data.setLevelUpReward(2);
    data.setFreeArtefact(1);
    data.setRemoveAds(true);
    data.setComposeMax(11);
    data.setArtefactMax(12);
    data.setKillMax(13);
    data.setStar(5);
    data.setCanAutoPlay(1);
    data.setBossLevel(4);
    data.mbln_BGM = false;
    data.setTutorialState(TUTORIALTYPE_SHOP, TUTORIALSTATE_COMPLETE);
    data.setForceGold2XMode(300);
    data.setForceOverhitMode(450);
    data.setVideoAdRemainTime(12.5f);
    data.save();
    // The second save shows that the counter goes up with each save and is itself stored.
    data.save();
    EXPECT_EQ(data.getSaveCnt(), 2);

    GameData loaded;
    loaded.load();
    EXPECT_EQ(loaded.getSaveCnt(), 2);
    EXPECT_EQ(loaded.getGold(), 123456789012345ull);
    EXPECT_EQ(loaded.getCash(), 4321u);
    EXPECT_EQ(loaded.getExp(), 600u);
    // The level was never set here; it follows from the experience, since 600 is past the level 4
    // threshold of 592.
    EXPECT_EQ(loaded.getLevel(), 4);
    EXPECT_EQ(loaded.mlst_Speed, (std::vector<int>{100, 150}));
    EXPECT_EQ(loaded.getItem_Bomb(), 7);
    EXPECT_EQ(loaded.getItem_Electric(), 0);
    EXPECT_EQ(loaded.getItem_Overhit(), 3);
    EXPECT_EQ(loaded.getUnitIndex(), 42);
    EXPECT_EQ(loaded.getLevelUpReward(), 2);
    EXPECT_EQ(loaded.getFreeArtefact(), 1);
    EXPECT_TRUE(loaded.getRemoveAds());
    EXPECT_EQ(loaded.getComposeMax(), 11);
    EXPECT_EQ(loaded.getArtefactMax(), 12);
    EXPECT_EQ(loaded.getKillMax(), 13);
    EXPECT_EQ(loaded.getStar(), 5);
    EXPECT_EQ(loaded.getCanAutoPlay(), 1);
    EXPECT_EQ(loaded.getBossLevel(), 4);
    EXPECT_FALSE(loaded.mbln_BGM);
    // A switch missing from the document loads as off, so this one must have been written as on.
    EXPECT_TRUE(loaded.mbln_Effect);
    EXPECT_EQ(loaded.getTutorialState(TUTORIALTYPE_SHOP), TUTORIALSTATE_COMPLETE);
    EXPECT_FLOAT_EQ(loaded.getForceGold2XMode(), 300.0f);
    EXPECT_FLOAT_EQ(loaded.getForceOverhitMode(), 450.0f);
    EXPECT_FLOAT_EQ(loaded.getVideoAdRemainTime(), 12.5f);
}

TEST_F(GameDataTest, DocumentKeysInOrder) {
    // The ordered JSON type keeps the keys as written; the library's default type would sort them
    // and hide a change of order.
    const auto doc = nlohmann::ordered_json::parse(data.save_string());
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    const std::vector<std::string> expected = {
        "SAVECNT",          "GOLD",          "CASH",         "USER_LEVEL",
        "USER_EXP",         "CANNON_DATA",   "OPTION_DATA",  "REMODELING_DATA",
        "ARTEFACT_DATA",    "SHOP_DATA",     "SKIN_DATA",    "SPEED_DATA",
        "ITEM_BOMB",        "ITEM_ELECTRO",  "ITEM_OVERHIT", "OPTION_SEQ",
        "LEVELUP_REWARD",   "FREE_ARTEFACT", "REMOVEADS",    "INSTALLEDGAME",
        "USER_COMPOSE",     "USER_ARTEFACT", "USER_KILL",    "STAR",
        "AUTOPLAY",         "BOSSLEVEL",     "BGM",          "EFFECT",
        "TUTORIAL",         "FORCEGOLD2X",   "FORCEOVERHIT", "VIDEOADREMAIN",
        "STARNOTIFICATION", "STARSLEVEL"};
    EXPECT_EQ(keys, expected);
    // Amounts as exact whole numbers, never floating (which rounds above 2^53).
    EXPECT_TRUE(doc["GOLD"].is_number_unsigned());
    EXPECT_TRUE(doc["CASH"].is_number_unsigned());
    EXPECT_TRUE(doc["USER_EXP"].is_number_unsigned());
    // This check accepts signed and unsigned whole numbers alike, but not floating ones.
    EXPECT_TRUE(doc["USER_LEVEL"].is_number_integer());
}

TEST_F(GameDataTest, LoadStringDefaultsAndForms) {
    // Both are set beforehand so that the checks below show the load resetting them, not just
    // untouched defaults.
    data.mbln_BGM = true;
    data.setTutorialState(TUTORIALTYPE_BEGIN, TUTORIALSTATE_COMPLETE);
    // Written by the server: "CASH" as an integer, "USER_LEVEL" disagreeing with "USER_EXP".
    ASSERT_TRUE(data.load_string(R"({"SAVECNT":9,"GOLD":"500","CASH":70,"USER_LEVEL":50,"USER_EXP":243.0})"));
    EXPECT_EQ(data.getSaveCnt(), 9);
    EXPECT_EQ(data.getGold(), 500u);
    EXPECT_EQ(data.getCash(), 70u);
    // The experience wins over the written level: 243 gives level 2, not 50. It also shows that
    // 243.0 is accepted as a whole number.
    EXPECT_EQ(data.getLevel(), 2);
    EXPECT_TRUE(data.mdic_Tutorials.empty());
    EXPECT_EQ(data.mlst_Speed, std::vector<int>{100});
    EXPECT_FALSE(data.mbln_BGM);  // missing switches load as off
    EXPECT_FALSE(data.mbln_Effect);
    EXPECT_EQ(data.getStar(), 0);
    EXPECT_EQ(data.getItem_Bomb(), 0);
}

TEST_F(GameDataTest, BrokenDocumentIsNotApplied) {
    data.setGold(10);
    // Each entry breaks one rule: text that is no number, a fractional amount, an int above
    // 2147483647, a negative amount, a boolean where switches are numbers, text that is not JSON,
    // and an array at the top.
    for (const char* bad : {R"({"GOLD":"12x"})", R"({"CASH":1.5})", R"({"ITEM_BOMB":3000000000})",
                            R"({"GOLD":"-1"})", R"({"BGM":true})", "not json", "[1,2]"}) {
        EXPECT_FALSE(data.load_string(bad)) << bad;
        EXPECT_EQ(data.getGold(), 10u) << bad;
    }
    EXPECT_TRUE(data.load_string(""));  // nothing to apply
    EXPECT_EQ(data.getGold(), 10u);
}

// A string value read as text prints whatever JSON stands there, and printing recurses: a document
// nested tens of thousands deep is refused before anything walks it; the deepest that is allowed reads.
TEST_F(GameDataTest, DeeplyNestedDocumentIsRefused) {
    // The object around the brackets is a level of its own, so nested(n) is n + 1 levels deep.
    const auto nested = [](int depth) {
        return R"({"GOLD":"7","CANNON_DATA":)" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "}";
    };
    data.setGold(10);
    // The second document is exactly one level over the limit. Both carry a valid gold value, so
    // the 10 below shows that nothing was applied.
    for (const std::string& deep : {nested(100'000), nested(GameData::kMaxDocumentDepth)}) {
        EXPECT_FALSE(data.load_string(deep));
        EXPECT_EQ(data.getGold(), 10u);
    }
    EXPECT_TRUE(data.load_string(nested(GameData::kMaxDocumentDepth - 1)));
    EXPECT_EQ(data.getGold(), 7u);
}

TEST_F(GameDataTest, LoadIgnoresMissingOrTamperedSetting) {
    data.load();  // fresh install
    EXPECT_EQ(data.getSaveCnt(), 0);

    // The content is a well-formed document in Base64, so only the check of the stored value can
    // be what keeps 999 out.
    engine::Settings::instance().setString(GameData::kSaveKey, TavText::Base64Encode(R"({"GOLD":"999"})"));
    data.load();  // written around the protected layer: its check fails
    EXPECT_EQ(data.getGold(), 0u);
}

// The cannon manager's strings ride in the same document; a restart is a fresh state, fresh tables
// and the settings file read again from disk.
TEST_F(GameDataTest, CannonsOptionCannonsAndUpgradesSurviveARestart) {
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();
    engine::Random::seed(5);
    // Replaces the shared player in place, so the unit indices handed to new option cannons start
    // again from 0.
    GameData::getInstance() = GameData();
    cannons.getCannonSlot(1)->addLevel(1);
    cannons.getCannonSlot(0)->setLevel(3);
    cannons.getRemodelingInfo(2)->setLevel(4);
    cannons.getArtefact(5)->setLevel(2);
    for (int i = 0; i < 4; ++i) cannons.makeCannonOption(10);
    cannons.getCannonSlot(7)->setAddCannonIndex(cannons.getCannonOptions(2)->getUnitIndex());
    GameData& player = GameData::getInstance();
    player.setGold(777);
    player.setItem_Bomb(9);
    player.save();
    const std::string layout = cannons.getMakeString();
    const std::string options = cannons.getMakeString_Option();

    // The tables are reset before the load, because load() puts the saved cannon strings into them
    // and a later reset would wipe those out.
    cannons.load();
    player = GameData();
    // Selecting the same folder again makes the settings come from the file and not from memory.
    engine::Settings::useFolder(folder);
    player.load();
    EXPECT_EQ(player.getGold(), 777u);
    EXPECT_EQ(player.getItem_Bomb(), 9);
    // Four option cannons were made, so the next free index is 4.
    EXPECT_EQ(player.getUnitIndex(), 4);
    EXPECT_EQ(cannons.getMakeString_Option(), options);
    EXPECT_EQ(cannons.getMakeString(), layout);
    // Both objects are shared by the whole test program, so they are left fresh for the tests that
    // follow.
    cannons.load();
    player = GameData();
}

TEST_F(GameDataTest, AnOptionCounterBehindTheCannonsHeldIsRaisedPastThem) {
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();
    // The kind is taken from the loaded tables, so the option cannon in the document is one that
    // exists.
    const std::string kind = std::to_string(cannons.mlst_CannonOptionInfos.at(0).mn_CannonIndex);
    ASSERT_TRUE(data.load_string(R"({"OPTION_DATA":"4|1|8|)" + kind + R"(|0|0|0|0|0|0","OPTION_SEQ":2})"));
    EXPECT_EQ(cannons.countCannonOptions(), 1);
    // The held cannon has unit index 8 while the document's counter says 2, so the counter is
    // raised to 8 + 1.
    EXPECT_EQ(data.getUnitIndex(), 9);
    cannons.load();
}

TEST_F(GameDataTest, ASaveThatCannotBeWrittenKeepsThePreviousOne) {
    data.setGold(1);
    data.save();
    // A directory where the store writes its temporary file (named after the process) makes the next
    // write fail, even as root.
    std::filesystem::create_directories(engine::Settings::instance().file().string() + ".tmp." +
                                        std::to_string(::getpid()));
    data.setGold(2);
    engine::LogCapture log;
    data.save();
    EXPECT_TRUE(log.contains("could not be written"));
    GameData reread;
    // Reads the file again, so a value of 2 kept only in memory cannot pass for a saved one.
    engine::Settings::useFolder(folder);
    reread.load();
    EXPECT_EQ(reread.getGold(), 1u);
}

TEST_F(GameDataTest, RandomDocumentsNeverBreakTheLoadAndLeaveNoUnitIndexInUse) {
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();
    engine::Random::seed(8);
    for (int i = 0; i < 3; ++i) cannons.makeCannonOption(10);
    const std::string good = data.save_string();
    // The fixed seed makes every run try the same documents, so a failure can be repeated.
    std::mt19937 random(2024);
    for (int round = 0; round < 1500; ++round) {
        std::string text = good;
        // Overwrites one to four characters, since the loop also runs for 0.
        for (int flips = int(random() % 4); flips >= 0; --flips) text[random() % text.size()] = char(random() % 128);
        // Every third document is also cut short, possibly down to nothing.
        if (round % 3 == 0) text.resize(random() % text.size());
        GameData state;
        // load_string accepts empty text without applying it. The cannons would then still be
        // those of an earlier round and could not be compared with this round's new counter.
        if (text.empty() || !state.load_string(text)) continue;  // nothing applied
        for (const auto& option : cannons.mlst_CannonOptions)
            EXPECT_LT(option->getUnitIndex(), state.getUnitIndex()) << text;
    }
    cannons.load();
}

TEST(GameDataJson, Readers) {
    const auto doc = nlohmann::ordered_json::parse(
        R"({"I":"-12","U":"18446744073709551615","F":1.5,"FS":"2.25","S":"텍스트","N":7,"Z":null,"B0":0,"B1":"3"})");
    // Numbers may be written as text or as JSON numbers, and a missing key reads as 0.
    EXPECT_EQ(GameData::JsonGetInt(doc, "I"), -12);
    EXPECT_EQ(GameData::JsonGetInt(doc, "missing"), 0);
    EXPECT_EQ(GameData::JsonGetULong(doc, "U"), ~uint64_t{0});
    EXPECT_FLOAT_EQ(GameData::JsonGetFloat(doc, "F"), 1.5f);
    EXPECT_FLOAT_EQ(GameData::JsonGetFloat(doc, "FS"), 2.25f);
    EXPECT_EQ(GameData::JsonGetString(doc, "S"), "텍스트");
    EXPECT_EQ(GameData::JsonGetString(doc, "N"), "7");
    EXPECT_EQ(GameData::JsonGetString(doc, "Z"), "");
    EXPECT_EQ(GameData::JsonGetString(doc, "missing"), "");
    // A value that is present beats the fallback: 0 is false although the fallback is true, and
    // the text "3" counts as true because it is not zero.
    EXPECT_FALSE(GameData::JsonGetBool(doc, "B0", true));
    EXPECT_TRUE(GameData::JsonGetBool(doc, "B1", false));
    EXPECT_TRUE(GameData::JsonGetBool(doc, "missing", true));
    // A top level that is not an object is treated as having no keys.
    EXPECT_EQ(GameData::JsonGetInt(nlohmann::ordered_json::parse("[1]"), "I"), 0);

    // The returned 0 looks the same for a missing and an unreadable value; the optional flag
    // reports the unreadable one.
    bool broken = false;
    EXPECT_EQ(GameData::JsonGetInt(doc, "S", &broken), 0);
    EXPECT_TRUE(broken);
}

}  // namespace
