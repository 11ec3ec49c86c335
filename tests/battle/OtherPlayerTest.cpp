#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseFixture.h"
#include "battle/BattleScene.h"
#include "battle/SceneGame.h"
#include "battle/UnitLayout.h"
#include "battle/UnitManager.h"
#include "battle/Unit_AI.h"
#include "engine/ui/UILabel.h"
#include "engine/window/Input.h"
#include "ui/UIManager.h"

using engine::GameObject;

namespace {

// A layout of `mains` main cannons (level 0) in the inner slots.
std::string layoutOf(int mains) {
    UnitLayout layout;
    layout.mn_Version = UnitLayout::kVersion;
    for (int i = 0; i < mains; ++i) layout.mlst_Slots.push_back({i, true, UnitLayoutSlot::kMainCannon, 0, {}});
    return layout.getMakeString();
}

struct Player {
    int seq;
    const char* name;
    int level;
    std::string layout;
};

std::string answer(const std::vector<Player>& players, int result = 0) {
    nlohmann::ordered_json a{{"RESULT", result}, {"MESSAGE", ""}, {"USERINFO", nlohmann::ordered_json::array()}};
    for (const Player& p : players)
        a["USERINFO"].push_back({{"SEQ", p.seq}, {"NAME", p.name}, {"USER_LEVEL", p.level}, {"SETINFO", p.layout}});
    return a.dump();
}

class OtherPlayerTest : public BaseFixture {
protected:
    OtherPlayerTest() {
        GameData& data = GameData::getInstance();
        data.setCurrentSpeed(100);
        data.setUserSeq(42);
        data.setLevel(5);
        engine::Input::reset();
    }
    ~OtherPlayerTest() override { engine::Input::reset(); }
    void build(GAMEMODE mode = GAMEMODE_NORMAL) {
        GameData::getInstance().m_GameMode = mode;
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        units = UnitManager::getInstance();
        frames(1);
    }
    void reply(const std::vector<Player>& players, int result = 0) {
        engine::sendCommand(scene->gameObject(), "cmd_OtherPlayerReceive_Success", answer(players, result));
    }
    std::vector<Unit*> intruders() {
        std::vector<Unit*> found;
        for (GameObject* o : units->mList_Units->children())
            if (o->layer() == engine::Layer::OTHERPLAYER && !o->isDestroying()) found.push_back(o->getComponent<Unit>());
        return found;
    }
    SceneGame* scene = nullptr;
    UnitManager* units = nullptr;
};

TEST_F(OtherPlayerTest, TheFirstIntruderComesAfterAMinuteFromTheFetchedListsEnd) {
    build();
    seconds(59);
    EXPECT_FALSE(scene->blnRequestOtherPlayer) << "nothing in the first minute";
    seconds(1.1);
    ASSERT_TRUE(scene->blnRequestOtherPlayer) << "the empty list is fetched";
    scene->make_OtherPlayer(false);  // a fetch is out: nothing more is asked
    EXPECT_EQ(units->countOtherPlayer(), 0);

    reply({{7, "가나다", 11, layoutOf(3)}, {8, "라마", 2, layoutOf(2)}});
    EXPECT_FALSE(scene->blnRequestOtherPlayer);
    ASSERT_EQ(units->countOtherPlayer(), 1) << "the answer spawns one at once";
    Unit* intruder = intruders().at(0);
    EXPECT_EQ(intruder->getName(), "라마 Lv.3") << "the list is used from its end";
    EXPECT_EQ(intruder->mlst_SubBlocks.size(), 2u);
    EXPECT_TRUE(intruder->gameObject()->getComponent<Unit_AI>()->mbln_Active);
    EXPECT_TRUE(intruder->mp_Indicate.alive()) << "it has its edge marker";
    EXPECT_GE(scene->mf_OtherPlayerRegen, 10);
    EXPECT_LE(scene->mf_OtherPlayerRegen, 29);
    const auto* banner = UIManager::getInstance()->mUI_OtherPlayerJoin->find("Label")->getComponent<engine::UILabel>();
    EXPECT_NE(banner->text().find("라마 Lv.3"), std::string::npos) << banner->text();
    EXPECT_EQ(scene->mlst_RegenUserIndex, std::vector<int64_t>{8});
    EXPECT_EQ(scene->mlst_OtherUserInfo.size(), 1u);
}

TEST_F(OtherPlayerTest, NoIntruderWhileTheStoredLevelIsFourOrLess) {
    build();
    // Kills raise the level: it is held at 4 throughout, its experience at none.
    auto play = [&](int s) {
        for (int i = 0; i < s * 30; ++i) {
            GameData::getInstance().setExp(0);
            GameData::getInstance().setLevel(4);
            frames(1);
        }
    };
    play(61);
    EXPECT_FALSE(scene->blnRequestOtherPlayer);
    EXPECT_NEAR(scene->mf_OtherPlayerRegen, 59, 0.1f) << "the timer restarts at 60 s";
    play(60);
    EXPECT_FALSE(scene->blnRequestOtherPlayer);
    EXPECT_EQ(units->countOtherPlayer(), 0);
}

TEST_F(OtherPlayerTest, AnswersWithoutAnyoneToSpawnRetryAMinuteLater) {
    build();
    const std::string own = answer({{42, "나", 9, layoutOf(3)}});
    struct Case {
        const char* what;
        std::string msg;
    };
    const Case cases[] = {
        {"only the player's own account", own},
        {"a refusal", answer({{7, "가", 1, layoutOf(3)}}, 1)},
        {"no entries", answer({})},
        {"not JSON", "<html>"},
        {"an entry without a layout", answer({{7, "가", 1, ""}})},
        {"a layout that builds no block", answer({{7, "가", 1, "4|x|0||"}, {9, "나", 1, layoutOf(0)}})},
    };
    for (const Case& c : cases) {
        scene->blnRequestOtherPlayer = true;
        scene->mf_OtherPlayerRegen = 0;
        engine::sendCommand(scene->gameObject(), "cmd_OtherPlayerReceive_Success", c.msg);
        frames(1);
        EXPECT_EQ(units->countOtherPlayer(), 0) << c.what;
        EXPECT_EQ(units->mList_Units->children().size(), 1u) << c.what << ": nothing is left on the field";
        if (scene->blnRequestOtherPlayer) {
            // Entries that spawn nothing are passed over and the next fetch goes out; it fails.
            engine::sendCommand(scene->gameObject(), "cmd_OtherPlayerReceive_Fail");
        }
        EXPECT_FALSE(scene->blnRequestOtherPlayer) << c.what;
        EXPECT_NEAR(scene->mf_OtherPlayerRegen, 60, 0.1f) << c.what;
    }
}

TEST_F(OtherPlayerTest, TheCapOnIntrudersAtOnceStartsAtOneAndNeverPassesSeven) {
    build();
    EXPECT_EQ(scene->mn_RegenMax, 1);
    int highest = 0;
    std::vector<int> afterThird;
    for (int round = 0; round < 40; ++round) {
        if (round % 10 == 0) engine::sendCommand(scene->gameObject(), "cmd_OtherPlayerReset");
        EXPECT_LE(scene->mn_RegenMax, 7);
        scene->mlst_OtherUserInfo.push_back({1000 + round, "가", 0, layoutOf(1)});
        scene->make_OtherPlayer(false);
        if (round % 10 == 2) afterThird.push_back(scene->mn_RegenMax);
        highest = std::max(highest, scene->mn_RegenMax);
        EXPECT_GE(scene->mn_RegenMax, 1);
        EXPECT_LE(scene->mn_RegenMax, std::min(scene->mn_RegenCount, 8) - 1 + (scene->mn_RegenCount <= 1));
    }
    EXPECT_LE(highest, 7);
    EXPECT_GE(highest, 2);
    for (int cap : afterThird) EXPECT_LE(cap, 2);
}

TEST_F(OtherPlayerTest, InTheBattleModeTheNextIntruderComesInTheFrameAfterTheLastIsDestroyed) {
    build(GAMEMODE_PVP);
    ASSERT_TRUE(scene->blnRequestOtherPlayer) << "with none on the field one is fetched at once";
    reply({{7, "가", 0, layoutOf(1)}, {8, "나", 0, layoutOf(1)}});
    ASSERT_EQ(intruders().size(), 1u);
    auto destroy = [&](Unit* unit) {
        unit->mlst_SubBlocks[0]->getComponent<UnitSubBlock>()->addDamage(-1000000, {}, false, false, nullptr);
    };
    destroy(intruders()[0]);
    frames(1);  // gone at the end of this frame
    frames(1);
    ASSERT_EQ(intruders().size(), 1u);
    EXPECT_EQ(intruders()[0]->getName(), "가 Lv.1");
    EXPECT_EQ(units->getIntrudersDestroyed(), 1);

    destroy(intruders()[0]);
    frames(2);
    EXPECT_TRUE(scene->blnRequestOtherPlayer) << "the list is used up: the next fetch";
    EXPECT_TRUE(scene->mlst_RegenUserIndex.empty());
    reply({{7, "가", 0, layoutOf(1)}});
    EXPECT_EQ(intruders().size(), 1u) << "a player seen before comes again from a later fetch";
    EXPECT_EQ(units->getIntrudersMade(), 3);
}

}  // namespace
