/*
 * Checks the loading screen and the analytics file. The loading tests start SceneLoading in a test
 * world and step frames until the scene manager switches to a battle scene that loads at once, or
 * set the progress and the tip by hand. The analytics test points the settings at temporary
 * folders and reads back what the hits wrote there, first switched on and then switched off.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/EngineFixture.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/TempDir.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "net/TavAnalytics.h"
#include "ui/SceneLoading.h"
#include "ui/WaveDistortion.h"
#include "util/TavLocal.h"

using namespace engine;

namespace {

class LoadingTest : public EngineTest {
protected:
    LoadingTest() {
        // A fixed seed makes the randomly drawn tips the same on each run.
        Random::seed(7);
        // The scene register is static, so scenes added by another test are dropped before these
        // two are added, and the destructor drops these again.
        SceneManager::clear();
        SceneManager::add("SceneLoading", SceneLoading::build);
        SceneManager::add("SceneGame", [](World& w) { w.create("Battle"); });  // loads at once
        SceneManager::loadNow(world, "SceneLoading");
        loading = world.find("SceneLoading")->getComponent<SceneLoading>();
    }
    ~LoadingTest() override { SceneManager::clear(); }
    SceneLoading* loading = nullptr;
};

TEST_F(LoadingTest, AnInstantLoadStillShowsTheScreenForASecondOfFixedSteps) {
    EXPECT_FLOAT_EQ(loading->mp_LoadingBar->fillAmount(), 0);
    EXPECT_FLOAT_EQ(loading->mp_WaveDistortion->mf_Phase, 0.26f);
    // The one second minimum in fixed steps, rounded up; a step of 0.02 s would give 50.
    const int steps = static_cast<int>(std::ceil(1.0 / Time::fixedDeltaTime()));
    int shown = 0;
    // The cap of 500 turns a load that does not finish into a failed check instead of an endless
    // loop.
    while (SceneManager::activeSceneName() == "SceneLoading" && shown < 500) {
        frames(1);
        ++shown;
    }
    EXPECT_EQ(SceneManager::activeSceneName(), "SceneGame");
    EXPECT_GE(shown, steps);
    // A few frames of slack for the scene change itself.
    EXPECT_LE(shown, steps + 3);
}

TEST_F(LoadingTest, PercentIsClampedAndEveryTipCanBeShown) {
    struct Case {
        float in, fill, phase;
    };
    // The wave calms as the bar fills: the phase is 0.26 * (1 - fill), so 0.5 gives 0.13. Input
    // outside 0 to 1 is clamped first: 1.7 counts as 1 with phase 0, and -0.2 as 0 with phase
    // 0.26.
    for (const Case c : {Case{1.7f, 1, 0}, Case{-0.2f, 0, 0.26f}, Case{0.5f, 0.5f, 0.13f}}) {
        loading->setPercent(c.in);
        EXPECT_FLOAT_EQ(loading->mp_LoadingBar->fillAmount(), c.fill) << c.in;
        EXPECT_NEAR(loading->mp_WaveDistortion->mf_Phase, c.phase, 1e-6) << c.in;
    }
    std::set<std::string> seen;
    // The tips are drawn at random, so this takes many more draws than there are tips.
    for (int i = 0; i < 400; ++i) {
        loading->setTip();
        seen.insert(loading->mp_Tip->text());
    }
    // The set keeps each text once, so the sizes match when each tip has been drawn and no two
    // share a text.
    EXPECT_EQ(seen.size(), SceneLoading::tips().size());
    EXPECT_TRUE(seen.count(TavLocal::get(SceneLoading::tips()[13])));
}

TEST(Analytics, HitsAreJsonLinesInTheDataFolderUnlessTurnedOff) {
    TempDir home;
    Settings::useFolder(home.path());
    Analytics::reset();
    TavAnalytics& analytics = TavAnalytics::getInstance();
    // The analytics object is a singleton that may already be ready from earlier use; without this
    // Ready() could do nothing.
    analytics.mbln_Ready = false;
    analytics.Ready();
    analytics.Ready();  // once
    analytics.ScreenHit("Shop");
    analytics.EventHit("GAME", "MAKE_BOSS");
    std::ifstream in(home.path() / Analytics::kFile);
    std::string first, second, none;
    std::getline(in, first);
    std::getline(in, second);
    // Exactly two lines, one for each hit: neither call of Ready() writes one.
    EXPECT_FALSE(std::getline(in, none));
    const auto screen = nlohmann::json::parse(first), event = nlohmann::json::parse(second);
    EXPECT_EQ(screen["hit"], "screen");
    EXPECT_EQ(screen["name"], "Shop");
    EXPECT_EQ(event["category"], "GAME");
    EXPECT_EQ(event["action"], "MAKE_BOSS");
    // Label and value were not passed, so these are the defaults that EventHit fills in.
    EXPECT_EQ(event["label"], "");
    EXPECT_EQ(event["value"], -1);

    TempDir off;
    // A fresh folder, so that a missing file proves the silence; the first folder already holds
    // one.
    Settings::useFolder(off.path());
    // Set after useFolder, so that the switch goes into the settings of the new folder.
    Settings::instance().setInt(Analytics::kEnabledSetting, 0);
    Analytics::reset();
    analytics.mbln_Ready = false;
    analytics.Ready();
    analytics.ScreenHit("Shop");
    EXPECT_FALSE(std::filesystem::exists(off.path() / Analytics::kFile));
    Analytics::reset();
}

}  // namespace
