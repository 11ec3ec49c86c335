#pragma once

#include <string>
#include <vector>

#include "Diagnostics.h"
#include "battle/EnemyInfo.h"
#include "battle/ItemInfo.h"
#include "battle/Item_LevelUpReward.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonInfo.h"
#include "shared/CannonOptionAbilityItem.h"
#include "progression/CannonOptionInfoItem.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/CannonSlot.h"
#include "progression/SkinGroup.h"
#include "progression/SkinItem.h"
#include "shared/StarItem.h"
#include "shared/ShopItemRow.h"

// The rows of one table and where each came from (a source line, or a row number of a built file).
template <class Record>
struct Table {
    explicit Table(std::string tableName) : name(std::move(tableName)) {}

    std::string name;  // file name under "Datas/", also the source's name without ".tsv"
    std::string file;  // where the rows were read from, for messages
    std::vector<std::string> header;
    std::vector<Record> rows;
    std::vector<int> lines;

    // 1-based column number of a column name, for messages.
    int columnOf(const char* column) const {
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == column) {
                return static_cast<int>(i) + 1;
            }
        }
        return 0;
    }
};

// Every table of the game.
struct GameTables {
    Table<CannonInfo> cannon{"qark_cannon"};
    Table<CannonSlot> slots{"qark_slots"};
    Table<CannonRemodelingInfo> remodeling{"qark_remodeling"};
    Table<CannonArtefactInfo> artefact{"qark_artefact"};
    Table<CannonOptionInfoItem> optionCannon{"qark_optioncannon"};
    Table<CannonOptionAbilityItem> optionAbility{"qark_optionability"};
    Table<EnemyInfo> enemy{"qark_enemy"};
    Table<ItemInfo> items{"qark_items"};
    Table<Item_LevelUpReward> levelUpItem{"qark_levelupitem"};
    Table<SkinGroup> skinList{"qark_skinlist"};
    Table<SkinItem> skinData{"qark_skindata"};
    Table<StarItem> stars{"qark_stars"};
    Table<ShopItemRow> shop{"qark_shop"};
    Table<ShopItemRow> shopIos{"qark_shopios"};

    template <class F>
    void each(F&& f) {
        forEach(*this, f);
    }
    template <class F>
    void each(F&& f) const {
        forEach(*this, f);
    }

    // Reads every "<name>.tsv" under `folder`, checking types and bounds.
    bool readSources(const std::string& folder, Diagnostics& diagnostics);
    // Reads every built file under `folder` (the game's "Datas").
    bool readBuilt(const std::string& folder, Diagnostics& diagnostics);
    // The rules that tie rows and tables together.
    void checkRules(Diagnostics& diagnostics) const;
    // Scrambles every table into `folder`.
    bool write(const std::string& folder, Diagnostics& diagnostics) const;

private:
    template <class Self, class F>
    static void forEach(Self& self, F& f) {
        f(self.cannon), f(self.slots), f(self.remodeling), f(self.artefact), f(self.optionCannon),
            f(self.optionAbility), f(self.enemy), f(self.items), f(self.levelUpItem), f(self.skinList),
            f(self.skinData), f(self.stars), f(self.shop), f(self.shopIos);
    }
};

// Prints a built table back as source rows (header first); false when it can't be read.
bool dumpTable(const std::string& file, std::string& text, Diagnostics& diagnostics);
