// The table files: the container's descramble and every table's record reader. The first byte picks
// the table; its top bit says whether the rest is a whole scrambled file as shipped or a plain payload
// that is scrambled here first (mutations of a plain payload keep their meaning; those of a file
// mostly change its key).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/EnemyInfo.h"
#include "battle/ItemInfo.h"
#include "battle/Item_LevelUpReward.h"
#include "shared/DataLoader.h"
#include "progression/CannonArtefactInfo.h"
#include "progression/CannonInfo.h"
#include "shared/CannonOptionAbilityItem.h"
#include "progression/CannonOptionInfoItem.h"
#include "progression/CannonRemodelingInfo.h"
#include "progression/CannonSlot.h"
#include "progression/SkinGroup.h"
#include "progression/SkinItem.h"
#include "shared/StarItem.h"
#include "ui/ShopItem.h"
#include "shared/Log.h"

namespace {

template <class Record>
void read(DataLoader& loader) {
    std::vector<Record> rows;
    loader.readRecords("fuzz", rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (!(pick & 0x80)) {
        bytes.push_back(0);  // the spare byte the key goes into
        DataLoader::encryption(bytes.data(), bytes.size(), 0x5A);
    }
    DataLoader loader;
    loader.openBytes(std::move(bytes));
    switch (pick & 0x7F) {
        case 0: read<CannonInfo>(loader); break;
        case 1: read<CannonSlot>(loader); break;
        case 2: read<CannonRemodelingInfo>(loader); break;
        case 3: read<CannonArtefactInfo>(loader); break;
        case 4: read<CannonOptionInfoItem>(loader); break;
        case 5: read<CannonOptionAbilityItem>(loader); break;
        case 6: read<EnemyInfo>(loader); break;
        case 7: read<ItemInfo>(loader); break;
        case 8: read<Item_LevelUpReward>(loader); break;
        case 9: read<SkinGroup>(loader); break;
        case 10: read<SkinItem>(loader); break;
        case 11: read<StarItem>(loader); break;
        default: read<ShopItem>(loader); break;
    }
    return 0;
}
