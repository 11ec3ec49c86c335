// Every shipped table, read from the built files as the game reads them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "TableFiles.h"
#include "battle/EnemyInfo.h"
#include "battle/ItemInfo.h"
#include "battle/Item_LevelUpReward.h"
#include "shared/DataLoader.h"
#include "progression/CannonManager.h"
#include "progression/SkinGroup.h"
#include "progression/SkinItem.h"
#include "shared/StarItem.h"
#include "shared/ShopItemRow.h"

namespace {

// Reads one shipped table into records. A failed read is reported with EXPECT, since ASSERT cannot
// be used in a function that returns a value; the caller still gets a vector and must check its
// size before relying on certain rows.
template <class Record>
std::vector<Record> rows(const std::string& name) {
    std::vector<Record> out;
    EXPECT_TRUE(DataLoader::readTable("Datas/" + name, out)) << name;
    return out;
}

// One line of each source is not a record, hence the minus one. The source must have at least one
// line, because subtracting from a size of zero would wrap around to a huge count.
size_t sourceRows(const std::string& name) { return tablefiles::sourceLines(name).size() - 1; }

template <class Record>
void expectSourceCount(const std::string& name) {
    EXPECT_EQ(rows<Record>(name).size(), sourceRows(name)) << name;
}

}  // namespace

TEST(ShippedTables, EveryTableLoadsWithItsSourcesRows) {
    expectSourceCount<CannonInfo>("qark_cannon");
    expectSourceCount<CannonSlot>("qark_slots");
    expectSourceCount<CannonRemodelingInfo>("qark_remodeling");
    expectSourceCount<CannonArtefactInfo>("qark_artefact");
    expectSourceCount<CannonOptionInfoItem>("qark_optioncannon");
    expectSourceCount<CannonOptionAbilityItem>("qark_optionability");
    expectSourceCount<EnemyInfo>("qark_enemy");
    expectSourceCount<ItemInfo>("qark_items");
    expectSourceCount<Item_LevelUpReward>("qark_levelupitem");
    expectSourceCount<SkinGroup>("qark_skinlist");
    expectSourceCount<SkinItem>("qark_skindata");
    expectSourceCount<StarItem>("qark_stars");
    expectSourceCount<ShopItemRow>("qark_shop");
    expectSourceCount<ShopItemRow>("qark_shopios");
    // The shop tables are named with a backslash.
    std::vector<ShopItemRow> shop;
    // Only the result of the read matters here: a name written with a backslash must lead to the
    // same kind of table as one with a slash.
    EXPECT_TRUE(DataLoader::readTable("Datas\\qark_shop", shop));
    EXPECT_TRUE(DataLoader::readTable("Datas\\qark_shopios", shop));
}

TEST(ShippedTables, DumpPrintsEverySourcesRowsBack) {
    for (const std::string& name : tablefiles::names()) {
        const tablefiles::Run run = tablefiles::tool("dump '" + tablefiles::built(name).string() + "'");
        // A tool that fails ends the test at once with its output, while a table that merely
        // differs is reported below and the loop goes on to the next. The comparison covers all
        // source lines, including the one that is no record.
        ASSERT_EQ(run.status, 0) << name << "\n" << run.output;
        std::vector<std::string> printed;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);) {
            printed.push_back(line);
        }
        EXPECT_EQ(printed, tablefiles::sourceLines(name)) << name;
    }
}

// The rules themselves live in the tool's check command; this test asks for exit status 0 and
// shows the tool's output otherwise.
TEST(ShippedTables, BuiltFilesKeepEveryCrossTableRule) {
    const tablefiles::Run run = tablefiles::tool("check '" + tablefiles::built("").string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
}

// What the game's code asks of the tables, asked the way the code asks it.
TEST(ShippedTables, RowsTheCodeNeedsArePresent) {
    CannonManager& cannons = CannonManager::getInstance();
    cannons.load();
    ASSERT_NE(cannons.getCannonInfo(1000, 0), nullptr) << "bomb";
    ASSERT_NE(cannons.getCannonInfo(1001, 0), nullptr) << "electro";
    // Remodeling lines and artefacts are fetched by their enum value, so the tables need exactly
    // as many rows as the enums have entries.
    EXPECT_EQ(cannons.countRemodeling(), REMODELINGTYPE_MAX);
    EXPECT_EQ(cannons.countArtefact(), ARTEFACTTYPE_MAX);

    bool openMain = false;
    for (int32_t i = 0; i < cannons.countCannonSlot(); ++i) {
        const CannonSlot* slot = cannons.getCannonSlot(i);
        if (slot->mn_CannonType == CANNONTYPE_MAINCANNON) {
            openMain = openMain || slot->getOpen();
            // Closed main slots are held to this too: each must already have a row for its current
            // level.
            EXPECT_NE(cannons.getCannonCurrentInfo(i), nullptr) << "slot " << i;
        }
    }
    EXPECT_TRUE(openMain);

    for (const auto& [kind, group] : cannons.mdic_CannonGroups) {
        for (const CannonInfo& row : group.mlst_CannonInfos) {
            // Damage per second is worked out by dividing by the attack time, so zero is not
            // allowed.
            EXPECT_GT(row.mn_AttackTime, 0) << row.mn_Index;
            // A negative mn_AttackAfter names no further cannon. Otherwise it and
            // mn_AttackAfterSub are a kind and a level that must lead to an existing row.
            if (row.mn_AttackAfter >= 0) {
                EXPECT_NE(cannons.getCannonInfo(row.mn_AttackAfter, row.mn_AttackAfterSub), nullptr) << row.mn_Index;
            }
        }
    }

    // At least one option cannon, and below one ability, must have appear level 0 and a chance
    // above zero, or there would be nothing to draw at the start.
    bool optionAtStart = false;
    for (CannonOptionInfoItem& option : cannons.mlst_CannonOptionInfos) {
        ASSERT_NE(option.getInfo(), nullptr) << option.mn_Index;
        EXPECT_EQ(option.getInfo()->mn_Index, option.mn_CannonIndex);
        // Going from the option to its cannon row and back must end at the same object. Two
        // options sharing one cannon index would fail here, since the lookup can return only one
        // of them.
        EXPECT_EQ(cannons.getCannonOptionInfoIndex(option.getInfo()->mn_Index), &option);
        optionAtStart = optionAtStart || (option.mn_AppearLevel == 0 && option.mn_AppearPercent > 0);
    }
    EXPECT_TRUE(optionAtStart);
    bool abilityAtStart = false;
    for (const CannonOptionAbilityItem& ability : cannons.mlst_CannonOptionAbilities) {
        abilityAtStart = abilityAtStart || (ability.mn_AppearLevel == 0 && ability.mn_AppearPercent > 0);
    }
    EXPECT_TRUE(abilityAtStart);
    for (int32_t live : {ARTEFACTTYPE_ITEM_APPEARTIME, ARTEFACTTYPE_ITEM_ABILITYTIME, ARTEFACTTYPE_OVERHIT2X_TIME_UP,
                         ARTEFACTTYPE_OVERHIT5X_TIME_UP, ARTEFACTTYPE_CANNONOPTION_COMBINE_UP}) {
        // These artefacts must have a value above zero at level 0, before any level is bought.
        EXPECT_GT(cannons.getArtefact(live)->getValue(0), 0) << live;
    }

    const std::vector<ItemInfo> items = rows<ItemInfo>("qark_items");
    ASSERT_GE(items.size(), 13u);
    for (size_t i = 0; i < items.size(); ++i) {
        // An item's index must equal its position, so a gap, a duplicate or a changed order in the
        // table fails here.
        EXPECT_EQ(items[i].mn_Index, static_cast<int32_t>(i));
    }

    const std::vector<StarItem> stars = rows<StarItem>("qark_stars");
    // Exactly one star is marked as the start; none or two would both fail.
    EXPECT_EQ(std::count_if(stars.begin(), stars.end(), [](const StarItem& s) { return s.mbln_Start; }), 1);

    const std::vector<SkinGroup> skins = rows<SkinGroup>("qark_skinlist");
    const std::vector<SkinItem> blocks = rows<SkinItem>("qark_skindata");
    bool drawableAtStart = false;
    for (const SkinItem& block : blocks) {
        // A block's mn_Type is a position in the skin list. at() throws for a position outside it,
        // and a negative type turns into a huge one and throws as well. The lookup stops once a
        // block is found whose group has an open count of 0.
        drawableAtStart = drawableAtStart || skins.at(static_cast<size_t>(block.mn_Type)).mn_OpenCount == 0;
    }
    EXPECT_TRUE(drawableAtStart);

    for (const char* shopTable : {"qark_shop", "qark_shopios"}) {
        const std::vector<ShopItemRow> shop = rows<ShopItemRow>(shopTable);
        EXPECT_TRUE(std::any_of(shop.begin(), shop.end(), [](const ShopItemRow& s) { return s.m_Type == SHOPITEMTYPE_EVENT; }));
    }

    std::set<int> sizes;
    for (const EnemyInfo& enemy : rows<EnemyInfo>("qark_enemy")) {
        // The index tells the size: 999 falls in the first band, 1000 to 1999 in the second, and
        // 2000 and up in the third. Three entries in the set mean that every band has at least one
        // enemy.
        sizes.insert(enemy.mn_Index < 1000 ? 0 : enemy.mn_Index < 2000 ? 1 : 2);
    }
    EXPECT_EQ(sizes.size(), 3u);
}
