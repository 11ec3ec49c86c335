// The intrusion cycle of the battle through the other-base channel: fetches, answers and the bases
// that come of them, against a server the test scripts.
#include <nlohmann/json.hpp>

#include "NetScreenFixture.h"
#include "battle/BattleScene.h"
#include "support/Tutorials.h"
#include "battle/SceneGame.h"
#include "shared/UnitLayout.h"
#include "battle/UnitManager.h"
#include "battle/UnitSubBlock.h"
#include "battle/Unit_AI.h"
#include "engine/Random.h"
#include "engine/render/Font.h"
#include "engine/window/Input.h"
#include "ui/UIManager.h"

using engine::GameObject;
using Json = nlohmann::ordered_json;

namespace {

// A layout of `mains` main cannons (level 0) in the inner slots.
std::string layoutOf(int mains) {
    UnitLayout layout;
    layout.mn_Version = UnitLayout::kVersion;
    // Slot indices run from 0 up to mains - 1. With mains 0 the string still has its version but
    // no slots, which the retry test uses as a layout that builds no block.
    for (int i = 0; i < mains; ++i) layout.mlst_Slots.push_back({i, true, UnitLayoutSlot::kMainCannon, 0, {}});
    return layout.getMakeString();
}

// One USERINFO entry of a scripted answer. The level is the stored one, and names on the field
// show one more: level 2 appears as "Lv.3".
struct Player {
    int seq;
    const char* name;
    int level;
    std::string layout;
};

// Builds the JSON a fetch gets back. A result other than 0 stands for a refusal, and without
// players USERINFO is still an empty array. The entries keep the order given, which matters
// because the battle takes intruders from the end of the list.
Json answer(const std::vector<Player>& players, int result = 0) {
    Json a{{"RESULT", result}, {"MESSAGE", ""}, {"USERINFO", Json::array()}};
    for (const Player& p : players)
        a["USERINFO"].push_back({{"SEQ", p.seq}, {"NAME", p.name}, {"USER_LEVEL", p.level}, {"SETINFO", p.layout}});
    return a;
}

class IntrusionTest : public NetScreenTest {
protected:
    // The seed makes the random choices repeatable. User 42 is the player's own account, which the
    // retry test puts into an answer to see it passed over. Level 5 is the lowest stored level at
    // which the normal mode fetches intruders.
    IntrusionTest() {
        NetworkManager::useServer(server.root());
        engine::Random::seed(7);
        engine::Input::reset();
        GameData& data = GameData::getInstance();
        data.setCurrentSpeed(100);
        data.setUserSeq(42);
        data.setLevel(5);
        markTutorialsSeen();
    }
    // Input and the open fonts are state of the whole process, so they are cleared here for
    // whichever test runs next.
    ~IntrusionTest() override {
        engine::Input::reset();
        engine::Font::closeAll();
    }
    // The mode is set before the scene is built and its first frame runs. The scene and units
    // pointers are null until this has been called.
    void build(GAMEMODE mode = GAMEMODE_NORMAL) {
        GameData::getInstance().m_GameMode = mode;
        BattleScene::build(world);
        scene = SceneGame::getInstance();
        units = UnitManager::getInstance();
        frames(1);
    }
    // The server answers every fetch with these players (or a raw body).
    void answerWith(const std::vector<Player>& players, int result = 0) {
        // The body is made once and captured by value, so the script does not depend on the
        // caller's list staying alive.
        const std::string body = ScriptedServer::wrapped(answer(players, result));
        server.script = [body](const std::string&, const std::string&) { return body; };
    }
    // Returns the bodies of all fetches since the server started, oldest first. The count only
    // grows, so tests compare it with an earlier one.
    std::vector<Json> fetches() {
        std::vector<Json> sent;
        for (const auto& r : server.requests())
            if (r.page == "getotheruser.php") sent.push_back(Json::parse(r.body));
        return sent;
    }
    std::vector<Unit*> intruders() {
        std::vector<Unit*> found;
        // The list also holds units that are not intruders, hence the layer check. A destroyed
        // unit stays listed until its frame ends, so those on their way out are skipped.
        for (GameObject* o : units->mList_Units->children())
            if (o->layer() == engine::Layer::OTHERPLAYER && !o->isDestroying()) found.push_back(o->getComponent<Unit>());
        return found;
    }
    // Holds the stored level (kills raise it) for that many frames.
    void playAtLevel(int level, int n) {
        // Level and experience are written again before each frame, since one kill in between
        // could move the level across the limit for fetching.
        for (int i = 0; i < n; ++i) {
            GameData::getInstance().setExp(0);
            GameData::getInstance().setLevel(level);
            frames(1);
        }
    }

    ScriptedServer server;
    SceneGame* scene = nullptr;
    UnitManager* units = nullptr;
};

TEST_F(IntrusionTest, TheFirstIntruderComesAfterAMinuteFromTheEndOfTheFetchedList) {
    answerWith({{7, "가나다", 11, layoutOf(3)}, {8, "라마", 2, layoutOf(2)}});
    build();
    // At 30 frames a second this is 59 s, and the 35 frames that follow carry the battle just past
    // 60 s.
    playAtLevel(5, 59 * 30);
    EXPECT_TRUE(fetches().empty()) << "nothing in the first minute";
    playAtLevel(5, 35);
    const std::vector<Json> sent = fetches();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["SEQ"], 42);
    // The request carries the level computed by CannonManager, not the stored level 5.
    EXPECT_EQ(sent[0]["LEVEL"], CannonManager::getInstance().getMakeLevel());
    EXPECT_EQ(sent[0]["FORCE"], 0);

    ASSERT_EQ(units->countOtherPlayer(), 1) << "the answer spawns one at once";
    Unit* intruder = intruders().at(0);
    EXPECT_EQ(intruder->getName(), "라마 Lv.3") << "the list is used from its end";
    EXPECT_EQ(intruder->mlst_SubBlocks.size(), 2u);
    EXPECT_TRUE(intruder->gameObject()->getComponent<Unit_AI>()->mbln_Active);
    EXPECT_TRUE(intruder->mp_Indicate.alive()) << "it has its edge marker";
    EXPECT_GE(scene->mf_OtherPlayerRegen, 9);  // 10 to 29 s, a few frames counted off
    EXPECT_LE(scene->mf_OtherPlayerRegen, 29);
    const auto* banner = UIManager::getInstance()->mUI_OtherPlayerJoin->find("Label")->getComponent<engine::UILabel>();
    EXPECT_NE(banner->text().find("라마 Lv.3"), std::string::npos) << banner->text();
    // The intruder's account number is noted as used and its entry leaves the held list, so of the
    // two fetched players only number 7 remains.
    EXPECT_EQ(scene->mlst_RegenUserIndex, std::vector<int64_t>{8});
    EXPECT_EQ(scene->mlst_OtherUserInfo.size(), 1u);
}

TEST_F(IntrusionTest, NoneIsFetchedWhileTheStoredLevelIsFourOrLess) {
    answerWith({{7, "가", 1, layoutOf(3)}});
    build();
    playAtLevel(4, 61 * 30);
    // 61 s have been played: the timer ran out at 60 s without a fetch, started again and has lost
    // about one second.
    EXPECT_NEAR(scene->mf_OtherPlayerRegen, 59, 0.1f) << "the timer restarts at 60 s";
    playAtLevel(4, 60 * 30);
    EXPECT_TRUE(fetches().empty());
    EXPECT_EQ(units->countOtherPlayer(), 0);
}

TEST_F(IntrusionTest, AnswersWithNobodyToSpawnRetryAMinuteLater) {
    build();
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"only the player's own account", ScriptedServer::wrapped(answer({{42, "나", 9, layoutOf(3)}}))},
        {"a refusal", ScriptedServer::wrapped(answer({{7, "가", 1, layoutOf(3)}}, 1))},
        {"no entries", ScriptedServer::wrapped(answer({}))},
        {"an answer that is no JSON object", ScriptedServer::wrapped(Json::array({1, 2}))},
        {"an entry without a layout", ScriptedServer::wrapped(answer({{7, "가", 1, ""}}))},
        {"layouts that build no block", ScriptedServer::wrapped(answer({{7, "가", 1, "4|x|0||"}, {9, "나", 1, layoutOf(0)}}))},
        {"a transport fault", "not wrapped"},
    };
    for (const Case& c : cases) {
        server.script = [&c](const std::string&, const std::string&) { return c.body; };
        const size_t before = fetches().size();
        // Less than one frame of 1/30 s, so the timer runs out in the next frame instead of after
        // a minute.
        scene->mf_OtherPlayerRegen = 0.01f;
        // Three frames leave time for the answer to arrive and for an unwanted second fetch to
        // show itself.
        frames(3);
        EXPECT_EQ(fetches().size(), before + 1) << c.what << ": one fetch, no second one at once";
        EXPECT_EQ(units->countOtherPlayer(), 0) << c.what;
        // The count covers every unit, not just intruders, so a unit begun from an unusable layout
        // and left behind would show here.
        EXPECT_EQ(units->mList_Units->children().size(), 1u) << c.what << ": nothing is left on the field";
        EXPECT_FALSE(scene->blnRequestOtherPlayer) << c.what;
        EXPECT_NEAR(scene->mf_OtherPlayerRegen, 60, 0.2f) << c.what;
    }
}

TEST_F(IntrusionTest, OrdinaryFetchesAskTwoLevelsHigherEachTimeUntilTheFieldIsMadeAgain) {
    build();
    const int level = CannonManager::getInstance().getMakeLevel();
    // The second argument marks a forced fetch. Three ordinary ones ask at +0, +2 and +4 and leave
    // the offset at 6; both forced ones ask at +6 without raising it.
    for (bool force : {false, false, false, true, true}) {
        net->send_OtherUserData(0, force, nullptr, "", "");
        frames(2);
    }
    std::vector<int> asked;
    for (const Json& f : fetches()) asked.push_back(f["LEVEL"].get<int>());
    EXPECT_EQ(asked, (std::vector<int>{level, level + 2, level + 4, level + 6, level + 6}));
    engine::sendCommand(scene->gameObject(), "cmd_Enemy_Make");
    EXPECT_EQ(net->mn_OtherUserLevelDelta, 0);
}

TEST_F(IntrusionTest, InTheBattleModeTheNextIntruderComesInTheFrameAfterTheLastIsDestroyed) {
    answerWith({{7, "가", 0, layoutOf(1)}, {8, "나", 0, layoutOf(1)}});
    build(GAMEMODE_PVP);
    frames(2);
    ASSERT_EQ(fetches().size(), 1u) << "with none on the field one is fetched at once";
    ASSERT_EQ(intruders().size(), 1u);
    auto destroy = [&](Unit* unit) {
        // These intruders are built from layoutOf(1), so destroying their single block destroys
        // the whole unit.
        unit->mlst_SubBlocks[0]->getComponent<UnitSubBlock>()->addDamage(-1000000, {}, false, false, nullptr);
    };
    // The first to come is number 8, from the end of the list, which leaves number 7 as the next.
    destroy(intruders()[0]);
    frames(1);  // gone at the end of this frame
    frames(1);
    ASSERT_EQ(intruders().size(), 1u);
    EXPECT_EQ(intruders()[0]->getName(), "가 Lv.1");
    EXPECT_EQ(fetches().size(), 1u) << "from the list still held";
    EXPECT_EQ(units->getIntrudersDestroyed(), 1);

    destroy(intruders()[0]);
    frames(3);
    EXPECT_EQ(fetches().size(), 2u) << "the list is used up: the next fetch";
    ASSERT_EQ(intruders().size(), 1u) << "a player seen before comes again from a later fetch";
    // Two came from the first list and one from the second.
    EXPECT_EQ(units->getIntrudersMade(), 3);
}

}  // namespace
