#include "shared/UnitLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "BaseFixture.h"
#include "battle/Unit.h"
#include "battle/UnitSubBlock.h"
#include "shared/TavSave.h"
#include "engine/Templates.h"
#include "progression/CannonManager.h"
#include "util/TavText.h"

namespace {

std::string b64(std::string_view text) { return TavText::Base64Encode(text); }

// Fields joined by "|" (appending, not operator+: GCC 12 warns falsely on chains of it).
std::string fields(std::initializer_list<std::string_view> parts) {
    std::string out;
    bool first = true;
    for (std::string_view part : parts) {
        if (!first) out += '|';
        out += part;
        first = false;
    }
    return out;
}

// The example base: no skin; slot 0 open with its main cannon at level 5; slot 1 open with an
// option cannon of kind 2 and one ability (row 1, value 20); slot 2 closed and empty; two
// remodelling kinds at levels 3 and 0; one artefact at level 2.
std::string exampleVersion4() {
    return fields({"4", b64("1|-1"), "3|0|1|0|5|1|1|1", b64("2|0|0|1|1|20"), "2|0|1|EMPTY", b64("1|2|3|0"), b64("1|1|2")});
}

TEST(UnitLayout, ReadsTheExampleAndWritesItBackAsItWas) {
    const UnitLayout layout = UnitLayout::parse(exampleVersion4());
    EXPECT_EQ(layout.mn_Version, 4);
    ASSERT_TRUE(layout.m_Skin);
    EXPECT_EQ(layout.m_Skin->mn_GroupIndex, -1);
    ASSERT_EQ(layout.mlst_Slots.size(), 3u);
    EXPECT_EQ(layout.mlst_Slots[0].mn_Level, 5);
    ASSERT_TRUE(layout.mlst_Slots[1].m_Option);
    EXPECT_EQ(layout.mlst_Slots[1].m_Option->mn_CannonGroup, 2);
    EXPECT_EQ(layout.mlst_Slots[1].m_Option->mlst_Abilities, (std::vector<std::pair<int32_t, int32_t>>{{1, 20}}));
    EXPECT_FALSE(layout.mlst_Slots[2].makesBlock());
    EXPECT_EQ(layout.countBlocks(), 2);
    EXPECT_EQ(layout.mlst_RemodelingLevels, (std::vector<int32_t>{3, 0}));
    EXPECT_EQ(layout.mlst_ArtefactLevels, (std::vector<int32_t>{2}));
    EXPECT_EQ(layout.getMakeString(), exampleVersion4());
}

TEST(UnitLayout, OlderVersionsReadAsTheirVersionFourTwin) {
    const std::string tail = fields({"", b64("1|2|3|0"), b64("1|1|2")});
    const struct {
        int version;
        std::string option;
    } olds[] = {{1, "2|2|1|20|0|7"}, {2, "2|0|2|1|20|0|7"}, {3, "2|0|0|2|1|20|0|7"}};
    const std::string twin = fields({"4", b64("1|-1"), "2|0|1|0|5|1|1|1", b64("2|0|0|2|1|20|0|7")}) + tail;
    for (const auto& old : olds) {
        SCOPED_TRACE(old.version);
        UnitLayout read =
            UnitLayout::parse(fields({std::to_string(old.version), "2|0|1|0|5|1|1|1", b64(old.option)}) + tail);
        EXPECT_EQ(read.mn_Version, old.version);
        EXPECT_FALSE(read.m_Skin);
        read.mn_Version = 4;
        read.m_Skin = UnitLayoutSkin{};
        EXPECT_EQ(read, UnitLayout::parse(twin));
    }
}

TEST(UnitLayout, ACutOrBrokenStringKeepsWhatReadWhole) {
    // Cut after the slot list: no remodelling or artefact levels.
    UnitLayout cut = UnitLayout::parse(fields({"4", b64("1|-1"), "2|0|1|0|5|2|0|1|EMPTY"}));
    EXPECT_EQ(cut.mlst_Slots.size(), 2u);
    EXPECT_FALSE(cut.mlst_RemodelingLevels);
    EXPECT_FALSE(cut.mlst_ArtefactLevels);

    // Cut inside an entry: that entry and everything after it are gone.
    EXPECT_EQ(UnitLayout::parse("3|5|0|1|0|5|1|1").mlst_Slots.size(), 1u);
    // An unknown kind, an option section that is no Base64 and a level that is no number drop their entry only.
    const UnitLayout mixed = UnitLayout::parse(fields({"3|4|0|1|7|5|1|1|1|%%%|2|1|0|x|3|1|0|4", b64("1|1|9")}));
    ASSERT_EQ(mixed.mlst_Slots.size(), 1u);
    EXPECT_EQ(mixed.mlst_Slots[0].mn_SlotIndex, 3);
    EXPECT_EQ(mixed.mlst_ArtefactLevels, std::nullopt);  // the string ended before it
    // Negative counts and amounts read as none; a huge count costs only the tokens there are.
    const UnitLayout odd =
        UnitLayout::parse(fields({"4", b64("1|-1"), "2000000000|0|1|0|-5|1|1|1", b64("2|-9|-9|1|1|-20")}));
    ASSERT_EQ(odd.mlst_Slots.size(), 2u);
    EXPECT_EQ(odd.mlst_Slots[0].mn_Level, 0);
    EXPECT_EQ(odd.mlst_Slots[1].m_Option, (UnitLayoutOption{2, 0, 0, {{1, 0}}}));
    for (const char* none : {"", "5|1|0|1|0|0", "null", "x|1"}) EXPECT_EQ(UnitLayout::parse(none).mn_Version, 0) << none;
}

TEST(UnitLayout, RandomTextNeverBreaksTheReader) {
    std::mt19937 random(12345);
    const std::string pieces[] = {"|", "4", "3", "1", "0", "-1", "EMPTY", "2147483648", "99999", "MXwtMQ==", "=",
                                  b64("1|-1"), b64("2|0|0|1|1|20"), b64("1|2|3|0"), "\xff"};
    const std::string example = exampleVersion4();
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            const int n = int(random() % 40);
            for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        } else {
            text = example;
            for (int flips = int(random() % 6); flips >= 0; --flips)
                text[random() % text.size()] = char(random() % 256);
            text.resize(random() % (text.size() + 1));
        }
        const UnitLayout layout = UnitLayout::parse(text);
        EXPECT_LE(layout.mlst_Slots.size(), text.size());
        UnitLayout::parse(layout.getMakeString());
    }
}

// Bases built from layout strings against the shipped tables.
class UnitLayoutBuildTest : public BaseFixture {
protected:
    UnitLayoutBuildTest() {
        cannons.load();
        if (!engine::Templates::has("UnitSubBlock"))
            engine::Templates::add("UnitSubBlock", [](engine::World& w) {
                engine::GameObject* o = w.create("UnitSubBlock");
                o->addComponent<UnitSubBlock>();
                return o;
            });
    }
    ~UnitLayoutBuildTest() override { cannons.load(); }

    Unit* build(const std::string& layout, UNITSIDE side = UNITSIDE_PLAYER) {
        Unit* unit = makeBase(side, {});
        unit->makeString(layout);
        unit->apply();
        return unit;
    }
    static std::vector<UnitSubBlock*> blocks(Unit* unit) {
        std::vector<UnitSubBlock*> out;
        for (const auto& h : unit->mlst_SubBlocks) out.push_back(h->getComponent<UnitSubBlock>());
        return out;
    }

    CannonManager& cannons = CannonManager::getInstance();
};

TEST_F(UnitLayoutBuildTest, TheExampleBuildsTwoBlocksOnTheGridWithTheirHitPoints) {
    Unit* unit = build(exampleVersion4());
    const auto b = blocks(unit);
    ASSERT_EQ(b.size(), 2u);

    EXPECT_EQ(b[0]->getHPMax(), cannons.getCannonInfo(0, 5)->mn_HP);
    const int h = cannons.getCannonInfo(2, 0)->mn_HP;
    const int hp20 = h + int(std::ceil(20.0f * float(h) / 100.0f));  // row 1 is a hit-point ability
    EXPECT_EQ(b[1]->getHPMax(), hp20);
    EXPECT_EQ(b[1]->getHP(), hp20);
    EXPECT_EQ(b[1]->mn_Track, 1);
    EXPECT_EQ(b[1]->mn_Number, 0);
    // Slot 0 sits at the centre and slot 1 on ring 1, place 0; the pair is then centred.
    const engine::Vec2 c0{-0.433f, 0.749978f};
    EXPECT_NEAR(b[0]->gameObject()->localPosition().x, -c0.x / 2, 1e-5);
    EXPECT_NEAR(b[1]->gameObject()->localPosition().y, c0.y / 2, 1e-5);
    EXPECT_EQ(b[1]->gameObject()->layer(), engine::Layer::PLAYER);

    EXPECT_EQ(unit->getRemodelingValue(0), cannons.getRemodelingInfo(0)->getValue(3));
    EXPECT_EQ(unit->getArtefactValue(0), cannons.getArtefact(0)->getValue(2));
}

TEST_F(UnitLayoutBuildTest, GridPlacesWalkEachRingCornerToCorner) {
    EXPECT_NEAR(Unit::getSubBlockPosition(1, 0).x, -0.433f, 1e-6);
    EXPECT_NEAR(Unit::getSubBlockPosition(1, 0).y, 0.749978f, 1e-6);
    EXPECT_NEAR(Unit::getSubBlockPosition(2, 1).x, 0.0f, 1e-6);
    EXPECT_NEAR(Unit::getSubBlockPosition(2, 1).y, 1.499956f, 1e-5);
    EXPECT_NEAR(Unit::getSubBlockPosition(1, 2).x, 0.866f, 1e-6);
    // Places past the ring wrap around it rather than reading past the corners.
    EXPECT_NEAR(Unit::getSubBlockPosition(1, 6).x, -0.433f, 1e-6);
}

TEST_F(UnitLayoutBuildTest, UnknownSlotsLevelsAndKindsAreHeldOrLeftOut) {
    const int lastLevel = cannons.getCannonGroup(0)->count() - 1;
    Unit* unit = build(fields({"3|3|0|1|0|99999|999|1|0|1|7|1|1", b64("424242|0|0|0")}));
    const auto b = blocks(unit);
    ASSERT_EQ(b.size(), 1u);  // slot 999 and kind 424242 do not exist
    EXPECT_EQ(b[0]->getHPMax(), cannons.getCannonInfo(0, lastLevel)->mn_HP);
}

TEST_F(UnitLayoutBuildTest, DamageSurvivesARebuildHeldToTheNewMaximum) {
    Unit* unit = build(exampleVersion4());
    auto b = blocks(unit);
    b[0]->setHP(10);
    b[1]->setHP(0);
    b[1]->gameObject()->setActive(false);

    // The main cannon goes down to level 0 (a lower maximum, still above 10) and slot 2 opens.
    const std::string rebuilt = fields(
        {"4", b64("1|-1"), "3|0|1|0|0|1|1|1", b64("2|0|0|1|1|20"), "2|1|0|3", b64("1|2|3|0"), b64("1|1|2")});
    unit->setUnitSave();
    unit->clearBlock();
    unit->makeString(rebuilt);
    unit->setUnitLoad();
    unit->apply();
    b = blocks(unit);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->getHP(), 10);
    EXPECT_EQ(b[1]->getHP(), 0);
    EXPECT_FALSE(b[1]->gameObject()->activeSelf());
    EXPECT_EQ(b[2]->getHP(), b[2]->getHPMax());  // a slot opened since comes at full strength

    // A saved value above the new maximum is cut to it.
    b[0]->setHP(1000000);
    unit->setUnitSave();
    unit->clearBlock();
    unit->makeString(rebuilt);
    unit->setUnitLoad();
    EXPECT_EQ(blocks(unit)[0]->getHP(), blocks(unit)[0]->getHPMax());
    frames(1);
    EXPECT_EQ(unit->gameObject()->childCount(), 3u);  // the old blocks are gone
}

TEST_F(UnitLayoutBuildTest, TheWrittenLayoutOfTheFreshPlayerBuildsItsOpenSlots) {
    const std::string layout = cannons.getMakeString();
    const UnitLayout read = UnitLayout::parse(layout);
    EXPECT_EQ(read.mn_Version, 4);
    EXPECT_EQ(int(read.mlst_Slots.size()), cannons.countCannonSlot());
    EXPECT_EQ(read.mlst_RemodelingLevels->size(), size_t(cannons.countRemodeling()));
    int open = 0;
    for (const CannonSlot& slot : cannons.mlst_CannonSlots)
        open += slot.getOpen() && slot.mn_CannonType == CANNONTYPE_MAINCANNON ? 1 : 0;
    EXPECT_EQ(int(blocks(build(layout)).size()), open);
}

}  // namespace
