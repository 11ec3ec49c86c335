// The rules that tie the rows of the game's tables together, beyond each column's own bounds.
#include <charconv>
#include <map>
#include <set>
#include <sstream>

#include "GameTables.h"

namespace {

// Shared checks and error reporting for the functions below. Reporting never stops the run, so
// later checks still meet tables that have already failed and must guard their own lookups.
class Rules {
public:
    explicit Rules(Diagnostics& diagnostics) : m_diagnostics(diagnostics) {}

    // `row` is a position in table.rows, and `lines` must run parallel to it to give the source
    // line. `column` is the name in the table's header; a name not found there is reported as
    // column 0.
    template <class Record>
    void at(const Table<Record>& table, size_t row, const char* column, const std::string& message) {
        m_diagnostics.error(table.file, table.lines[row], table.columnOf(column), std::string("column ") + column + ": " + message);
    }
    template <class Record>
    void table(const Table<Record>& table, const std::string& message) {
        m_diagnostics.error(table.file, message);
    }

    // Row n must carry index n.
    template <class Record>
    void indexIsPosition(const Table<Record>& table) {
        // This also rules out gaps and duplicates, so such a table needs no uniqueIndex.
        for (size_t i = 0; i < table.rows.size(); ++i) {
            if (table.rows[i].mn_Index != static_cast<int32_t>(i)) {
                at(table, i, "Index", "row " + std::to_string(i) + " must carry index " + std::to_string(i));
            }
        }
    }
    // Gaps and any order are allowed. The first row with an index passes and each later one with
    // the same index is reported.
    template <class Record>
    void uniqueIndex(const Table<Record>& table) {
        std::set<int32_t> seen;
        for (size_t i = 0; i < table.rows.size(); ++i) {
            if (!seen.insert(table.rows[i].mn_Index).second) {
                at(table, i, "Index", "index " + std::to_string(table.rows[i].mn_Index) + " appears twice");
            }
        }
    }
    template <class Record>
    void rowCount(const Table<Record>& table, size_t count) {
        if (table.rows.size() != count) {
            // `this->` is needed because the parameter hides the method of the same name.
            this->table(table, "needs exactly " + std::to_string(count) + " rows, has " + std::to_string(table.rows.size()));
        }
    }
    // Some row can be drawn by a player of level 0.
    template <class Record>
    void drawableAtStart(const Table<Record>& table) {
        // One row must meet both conditions: a level 0 row of weight 0 beside a level 3 row of
        // weight 10 does not do.
        for (const Record& row : table.rows) {
            if (row.mn_AppearLevel == 0 && row.mn_AppearPercent > 0) {
                return;
            }
        }
        this->table(table, "needs a row with AppearLevel 0 and a Weight above 0");
    }

private:
    Diagnostics& m_diagnostics;
};

// Track 0 is the single centre place and track n has 6 * n places, so track 2 takes the numbers 0
// to 11. A negative track has none.
bool onGrid(int32_t track, int32_t number) {
    return number >= 0 && number < (track == 0 ? 1 : 6 * track);
}

// Packs a place into one number: track 2, number 5 gives 205. Keys stay distinct while numbers are
// below 100.
int32_t gridKey(int32_t track, int32_t number) { return track * 100 + number; }

// Kind -> number of rows (levels), and whether every kind is one contiguous run.
std::map<int32_t, int32_t> cannonKinds(const GameTables& t, Rules& rules) {
    std::map<int32_t, int32_t> levels;
    for (size_t i = 0; i < t.cannon.rows.size(); ++i) {
        const int32_t kind = t.cannon.rows[i].mn_Type;
        // A kind that starts a run although it was counted before has been split. With kinds 0, 0,
        // 1, 0 the fourth row is reported, and kind 0 still counts 3 levels. Other checks find a
        // level by adding it to the kind's first row, which works only for unbroken runs.
        const bool startsRun = i == 0 || t.cannon.rows[i - 1].mn_Type != kind;
        if (startsRun && levels.count(kind)) {
            rules.at(t.cannon, i, "Type", "the rows of kind " + std::to_string(kind) + " must be contiguous");
        }
        levels[kind] += 1;
    }
    return levels;
}

// Checks that the two required kinds exist, then that each row's follow-up, a kind and a level
// within it, points to a real row and starts a chain that ends.
void checkCannons(const GameTables& t, Rules& rules, const std::map<int32_t, int32_t>& levels) {
    rules.uniqueIndex(t.cannon);
    for (int32_t required : {1000, 1001}) {
        if (!levels.count(required)) {
            rules.table(t.cannon, "needs cannon kind " + std::to_string(required) + " (the bomb is 1000, the electro item 1001)");
        }
    }
    std::map<int32_t, size_t> firstRow;
    for (size_t i = 0; i < t.cannon.rows.size(); ++i) {
        // emplace keeps the first entry for a kind, so this is the row of its level 0.
        firstRow.emplace(t.cannon.rows[i].mn_Type, i);
    }
    for (size_t i = 0; i < t.cannon.rows.size(); ++i) {
        const CannonInfo& row = t.cannon.rows[i];
        // A negative kind means the row has no follow-up.
        if (row.mn_AttackAfter < 0) {
            continue;
        }
        const auto kind = levels.find(row.mn_AttackAfter);
        if (kind == levels.end()) {
            rules.at(t.cannon, i, "After", "follow-up kind " + std::to_string(row.mn_AttackAfter) + " does not exist");
            continue;
        }
        // Levels count from 0, so a kind with 3 rows has levels 0 to 2.
        if (row.mn_AttackAfterSub >= kind->second) {
            rules.at(t.cannon, i, "AfterLevel", "kind " + std::to_string(row.mn_AttackAfter) + " has no level " +
                                                    std::to_string(row.mn_AttackAfterSub));
            // The walk below starts from this target, so a missing level must not reach it.
            continue;
        }
        // A follow-up that leads back to itself would release bullets without end.
        size_t at = firstRow.at(row.mn_AttackAfter) + static_cast<size_t>(row.mn_AttackAfterSub);
        // A chain without a repeat can visit each row once at most. With 3 rows, a fourth visited
        // row that still has a follow-up proves a loop. Rows that merely lead into a loop are
        // reported too.
        for (size_t steps = 0; steps <= t.cannon.rows.size(); ++steps) {
            const CannonInfo& next = t.cannon.rows[at];
            if (next.mn_AttackAfter < 0 || !levels.count(next.mn_AttackAfter) ||
                next.mn_AttackAfterSub >= levels.at(next.mn_AttackAfter)) {
                // The chain ends here, or its next link is missing; a missing link is reported
                // when the outer loop reaches the row that holds it.
                break;
            }
            if (steps == t.cannon.rows.size()) {
                rules.at(t.cannon, i, "After", "the chain of follow-up bullets never ends");
            }
            at = firstRow.at(next.mn_AttackAfter) + static_cast<size_t>(next.mn_AttackAfterSub);
        }
    }
}

// Checks each slot's place, kind and price. `levels` serves only to tell which cannon kinds exist.
void checkSlots(const GameTables& t, Rules& rules, const std::map<int32_t, int32_t>& levels) {
    rules.uniqueIndex(t.slots);
    std::set<int32_t> places;
    bool anyOpenMain = false;
    for (size_t i = 0; i < t.slots.rows.size(); ++i) {
        const CannonSlot& slot = t.slots.rows[i];
        if (!onGrid(slot.mn_Track, slot.mn_SubIndex)) {
            // A place off the grid is not recorded, so it gets this message alone and can't count
            // as shared.
            rules.at(t.slots, i, "Number", "track " + std::to_string(slot.mn_Track) + " has no place " + std::to_string(slot.mn_SubIndex));
        } else if (!places.insert(gridKey(slot.mn_Track, slot.mn_SubIndex)).second) {
            rules.at(t.slots, i, "Number", "two slots share this place");
        }
        if (slot.mn_CannonType == CANNONTYPE_MAINCANNON) {
            anyOpenMain = anyOpenMain || slot.getOpen();
            // The upgrade screen finds a main slot's cannon by the slot's position.
            if (slot.mn_CannonGroupIndex != static_cast<int32_t>(i)) {
                // The position counts all slot rows, not just main ones: a main slot in row 2 must
                // name kind 2.
                rules.at(t.slots, i, "CannonKind", "a main-cannon slot's kind must equal its position " + std::to_string(i));
            } else if (!levels.count(slot.mn_CannonGroupIndex)) {
                rules.at(t.slots, i, "CannonKind", "cannon kind " + std::to_string(slot.mn_CannonGroupIndex) + " does not exist");
            }
        }
        if (!slot.getOpen() && slot.getPrice() == 0) {
            // Slots open from the start may have a price of 0.
            rules.at(t.slots, i, "Price", "a closed slot needs a price");
        }
    }
    if (!anyOpenMain) {
        rules.table(t.slots, "needs a main-cannon slot that is open from the start");
    }
}

void checkRemodelingAndArtefacts(const GameTables& t, Rules& rules) {
    // The exact count and index-equals-position together let the enum values serve as row numbers
    // in both tables.
    rules.rowCount(t.remodeling, REMODELINGTYPE_MAX);
    rules.indexIsPosition(t.remodeling);
    rules.rowCount(t.artefact, ARTEFACTTYPE_MAX);
    rules.indexIsPosition(t.artefact);
    // These act in battle from the very first level: times and the merge share.
    for (int32_t live : {ARTEFACTTYPE_ITEM_APPEARTIME, ARTEFACTTYPE_ITEM_ABILITYTIME, ARTEFACTTYPE_OVERHIT2X_TIME_UP,
                         ARTEFACTTYPE_OVERHIT5X_TIME_UP, ARTEFACTTYPE_CANNONOPTION_COMBINE_UP}) {
        // A wrong row count has been reported by now but did not stop the run, so the row must be
        // known to exist before it is read.
        if (static_cast<size_t>(live) < t.artefact.rows.size() && t.artefact.rows[live].mn_ValueDefault <= 0) {
            rules.at(t.artefact, live, "Value", "this artefact's level-0 value is live in battle and must be above 0");
        }
    }
    // Summed in 64 bits, so many large 32-bit weights can't overflow.
    int64_t weights = 0;
    for (const CannonArtefactInfo& row : t.artefact.rows) {
        weights += row.mn_AppearPercent;
    }
    if (weights <= 0) {
        rules.table(t.artefact, "needs a Weight above 0 for random draws");
    }
}

// Option cannons must each name an existing kind that no other option and no main slot uses. Both
// option tables also need a row that can be drawn at level 0 and value ranges that are not empty.
void checkOptions(const GameTables& t, Rules& rules) {
    rules.uniqueIndex(t.optionCannon);
    rules.drawableAtStart(t.optionCannon);
    std::map<int32_t, size_t> firstRow;
    for (size_t i = 0; i < t.cannon.rows.size(); ++i) {
        // As in checkCannons, the first row of a kind is its level 0.
        firstRow.emplace(t.cannon.rows[i].mn_Type, i);
    }
    std::set<int32_t> kinds;
    for (size_t i = 0; i < t.optionCannon.rows.size(); ++i) {
        const CannonOptionInfoItem& row = t.optionCannon.rows[i];
        const auto first = firstRow.find(row.mn_CannonIndex);
        if (first == firstRow.end()) {
            // This branch must come first, because the next one reads through the iterator.
            rules.at(t.optionCannon, i, "CannonKind", "cannon kind " + std::to_string(row.mn_CannonIndex) + " does not exist");
        } else if (t.cannon.rows[first->second].mn_Index != row.mn_CannonIndex) {
            // The option-cannon save finds the kind again by its cannon row's index.
            rules.at(t.optionCannon, i, "CannonKind", "the level-0 row of kind " + std::to_string(row.mn_CannonIndex) +
                                                          " must carry index " + std::to_string(row.mn_CannonIndex));
        }
        // Kept apart from the tests above, so one row can be reported both for an unknown kind and
        // for sharing it.
        if (!kinds.insert(row.mn_CannonIndex).second) {
            rules.at(t.optionCannon, i, "CannonKind", "two option cannons share cannon kind " + std::to_string(row.mn_CannonIndex));
        }
        for (size_t s = 0; s < t.slots.rows.size(); ++s) {
            if (t.slots.rows[s].mn_CannonType == CANNONTYPE_MAINCANNON && t.slots.rows[s].mn_CannonGroupIndex == row.mn_CannonIndex) {
                rules.at(t.optionCannon, i, "CannonKind", "kind " + std::to_string(row.mn_CannonIndex) + " is a main cannon");
            }
        }
        // The upper end is excluded: 5 and 6 always draw 5, while 5 and 5 leave nothing to draw.
        if (row.mn_ComposeMin >= row.mn_ComposeMax) {
            rules.at(t.optionCannon, i, "ComposeMax", "must be above ComposeMin (values are drawn from [min, max))");
        }
    }
    rules.uniqueIndex(t.optionAbility);
    rules.drawableAtStart(t.optionAbility);
    for (size_t i = 0; i < t.optionAbility.rows.size(); ++i) {
        const CannonOptionAbilityItem& row = t.optionAbility.rows[i];
        if (row.mn_ValueMin >= row.mn_ValueMax) {
            // With ValueMax 11 the highest draw is 10, so an AbilityMax of 10 passes and 9 is
            // reported. The cap is compared only when the range itself is valid.
            rules.at(t.optionAbility, i, "ValueMax", "must be above ValueMin (values are drawn from [min, max))");
        } else if (row.mn_AbilityMax < row.mn_ValueMax - 1) {
            rules.at(t.optionAbility, i, "AbilityMax", "the cap must not be below the highest drawn value");
        }
    }
}

// Covers the three tables used in battle: enemies need one of each size, items have fixed meanings
// by position, and level-up rewards need one that can be drawn at level 0.
void checkBattle(const GameTables& t, Rules& rules) {
    rules.uniqueIndex(t.enemy);
    bool sizes[3] = {false, false, false};
    for (const EnemyInfo& row : t.enemy.rows) {
        // The index alone decides the size: 999 is small, 1000 and 1500 are medium, 2000 is large.
        sizes[row.mn_Index < 1000 ? 0 : row.mn_Index < 2000 ? 1 : 2] = true;
    }
    const char* names[3] = {"small (index below 1000)", "medium (1000 ... 1999)", "large (2000 ... 2999)"};
    for (int s = 0; s < 3; ++s) {
        if (!sizes[s]) {
            rules.table(t.enemy, std::string("needs a ") + names[s] + " enemy");
        }
    }

    // Drops and the base's buffs address items by position; 1 ... 6 are the buffs.
    if (t.items.rows.size() < 13) {
        rules.table(t.items, "needs the kinds 0 ... 12");
    }
    rules.indexIsPosition(t.items);
    int64_t weights = 0;
    for (size_t i = 0; i < t.items.rows.size(); ++i) {
        const ItemInfo& row = t.items.rows[i];
        weights += row.mn_Percent;
        const bool buff = i >= 1 && i <= 6;
        // Within 0 to 12 the buff type must appear on kinds 1 to 6 and nowhere else. Rows after 12
        // are free to use either type.
        if (i <= 12 && (row.m_ApplyType == ITEMAPPLY_TYPE_BUFF) != buff) {
            rules.at(t.items, i, "Apply", buff ? "kinds 1 ... 6 are buffs (0)" : "this kind acts at once (1)");
        }
        // Kind 5 is a buff too, but its Value2 is not checked.
        if (buff && i != 5 && row.mn_DefaultValue2 <= 0) {
            rules.at(t.items, i, "Value2", "the buff's strength must be above 0");
        }
    }
    if (weights <= 0) {
        rules.table(t.items, "needs a Weight above 0 for random drops");
    }
    rules.uniqueIndex(t.levelUpItem);
    rules.drawableAtStart(t.levelUpItem);
}

// Ties skins, their blocks and the slots together: each block must name a listed skin and sit
// where the base has a slot, and each skin needs at least one block.
void checkSkins(const GameTables& t, Rules& rules) {
    rules.indexIsPosition(t.skinList);
    std::set<int32_t> slotPlaces;
    for (const CannonSlot& slot : t.slots.rows) {
        // Uses the same key as the lookup for blocks below, so the two sets of places can be
        // compared.
        slotPlaces.insert(gridKey(slot.mn_Track, slot.mn_SubIndex));
    }
    rules.uniqueIndex(t.skinData);
    // Skin number to the places its blocks take. Entries appear only through the insert below.
    std::map<int32_t, std::set<int32_t>> blocks;
    for (size_t i = 0; i < t.skinData.rows.size(); ++i) {
        const SkinItem& row = t.skinData.rows[i];
        if (row.mn_Type < 0 || static_cast<size_t>(row.mn_Type) >= t.skinList.rows.size()) {
            rules.at(t.skinData, i, "Skin", "skin " + std::to_string(row.mn_Type) + " does not exist");
        }
        if (!slotPlaces.count(gridKey(row.mn_SubIndex1, row.mn_SubIndex2))) {
            // A block off the base is never inserted, so a skin whose blocks are all misplaced is
            // also reported as having none.
            rules.at(t.skinData, i, "Number", "no slot of the base sits at this place");
        } else if (!blocks[row.mn_Type].insert(row.getIndexKey()).second) {
            rules.at(t.skinData, i, "Number", "the skin has two blocks at this place");
        }
    }
    bool startSkin = false;
    for (size_t i = 0; i < t.skinList.rows.size(); ++i) {
        if (!blocks.count(static_cast<int32_t>(i))) {
            rules.at(t.skinList, i, "Index", "the skin has no blocks");
        } else if (t.skinList.rows[i].mn_OpenCount == 0) {
            // Only a skin that has blocks can count, so OpenCount 0 on an empty skin does not meet
            // the rule.
            startSkin = true;
        }
    }
    if (!startSkin) {
        rules.table(t.skinList, "needs a skin with OpenCount 0 whose blocks can be drawn from the start");
    }
}

void checkStars(const GameTables& t, Rules& rules) {
    rules.indexIsPosition(t.stars);
    int starts = 0;
    for (size_t i = 0; i < t.stars.rows.size(); ++i) {
        starts += t.stars.rows[i].mbln_Start ? 1 : 0;
        // Row 0 is exempt, since no earlier stage develops into it.
        if (i > 0 && t.stars.rows[i].mn_BuyPrice.get() == 0) {
            rules.at(t.stars, i, "Price", "developing to this stage needs a price");
        }
    }
    // Both none and several are errors, so the flags are counted and not just looked for.
    if (starts != 1) {
        rules.table(t.stars, "needs exactly one start stage (Start 1), has " + std::to_string(starts));
    }
}

// Runs once for each shop table, which must satisfy the rules on its own. Artefact and skin
// numbers are checked against the tables they point into.
void checkShop(const GameTables& t, const Table<ShopItemRow>& shop, Rules& rules) {
    static const std::set<std::string> keys = {"GOLD",     "CASH",         "SPEEDUP",       "REMOVEAD",
                                               "DAILYCASH", "DAILYARTEFACT", "AUTOPLAY",     "ITEMGENERATE",
                                               "SKINALLOPEN", "ARTEFACT", "DAILYPACKAGE_x30Daysx15Cashx1Artefact"};
    rules.uniqueIndex(shop);
    bool event = false;
    for (size_t i = 0; i < shop.rows.size(); ++i) {
        const ShopItemRow& row = shop.rows[i];
        event = event || row.m_Type == SHOPITEMTYPE_EVENT;
        std::vector<std::string> tokens;
        std::stringstream in(row.mstr_Product);
        // "GOLD|500|CASH|20" gives four tokens. getline yields no empty piece after a final bar,
        // so "GOLD|" gives one token and fails the pair test, as does empty text.
        for (std::string token; std::getline(in, token, '|');) {
            tokens.push_back(token);
        }
        if (tokens.empty() || tokens.size() % 2 != 0) {
            rules.at(shop, i, "Product", "must be pairs of a key and a number joined by |");
            // The pair loop reads p + 1, which exists only for an even count.
            continue;
        }
        for (size_t p = 0; p < tokens.size(); p += 2) {
            const std::string& value = tokens[p + 1];
            int32_t n = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The order matters: n stays 0 when the number can't be parsed, so the format must be
            // tested before n is compared with a table's size.
            if (!keys.count(tokens[p])) {
                rules.at(shop, i, "Product", "unknown key " + tokens[p]);
            } else if (error != std::errc() || end != value.data() + value.size()) {
                rules.at(shop, i, "Product", "'" + value + "' after " + tokens[p] + " is not a whole number");
            } else if (tokens[p] == "ARTEFACT" && (n < 0 || static_cast<size_t>(n) >= t.artefact.rows.size())) {
                // Artefact and skin numbers are row positions, so with 10 rows the valid ones are
                // 0 to 9.
                rules.at(shop, i, "Product", "artefact " + value + " does not exist");
            } else if (tokens[p] == "SKINALLOPEN" && (n < 0 || static_cast<size_t>(n) >= t.skinList.rows.size())) {
                rules.at(shop, i, "Product", "skin " + value + " does not exist");
            }
        }
    }
    // One such entry anywhere in the table is enough, even if its Product was reported above.
    if (!event) {
        rules.table(shop, "needs an event entry (Type 2) for the artefact screen");
    }
}

}  // namespace

// Kinds are counted first because the cannon and slot checks need the result; the other checks
// don't depend on each other's outcome. Nothing is returned: the caller learns of broken rules
// from the count in `diagnostics`. Each table's `rows`, `lines`, `header` and `file` must be
// filled before the call.
void GameTables::checkRules(Diagnostics& diagnostics) const {
    Rules rules(diagnostics);
    const std::map<int32_t, int32_t> levels = cannonKinds(*this, rules);
    checkCannons(*this, rules, levels);
    checkSlots(*this, rules, levels);
    checkRemodelingAndArtefacts(*this, rules);
    checkOptions(*this, rules);
    checkBattle(*this, rules);
    checkSkins(*this, rules);
    checkStars(*this, rules);
    checkShop(*this, shop, rules);
    checkShop(*this, shopIos, rules);
}
