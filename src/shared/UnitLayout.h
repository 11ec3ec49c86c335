#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The option cannon mounted in an option-cannon slot, as the layout string carries it.
struct UnitLayoutOption {
    int32_t mn_CannonGroup = 0;  // cannon kind; its level-0 row is the cannon data
    int32_t mn_HPAdd = 0;
    int32_t mn_AttackAdd = 0;
    std::vector<std::pair<int32_t, int32_t>> mlst_Abilities;  // ability row index, value

    bool operator==(const UnitLayoutOption&) const = default;
};

// One slot entry: the slot's row index, whether it is bought, and its main-cannon level or its
// option cannon (none for "EMPTY").
struct UnitLayoutSlot {
    static constexpr int32_t kMainCannon = 0;
    static constexpr int32_t kAddCannon = 1;

    int32_t mn_SlotIndex = 0;
    bool mbln_Open = false;
    int32_t mn_CannonType = kMainCannon;
    int32_t mn_Level = 0;
    std::optional<UnitLayoutOption> m_Option;

    // Only an open slot with a cannon in it makes a block.
    bool makesBlock() const { return mbln_Open && (mn_CannonType == kMainCannon || m_Option.has_value()); }
    bool operator==(const UnitLayoutSlot&) const = default;
};

// The equipped skin: its group (-1 for none) and the group's blocks, key track * 100 + number,
// each with whether the player owns it.
struct UnitLayoutSkin {
    int32_t mn_GroupIndex = -1;
    std::vector<std::pair<int32_t, bool>> mlst_Blocks;

    bool operator==(const UnitLayoutSkin&) const = default;
};

// The whole build of a base, read from or written to its layout string ("SETINFO"). Reading needs
// no scene and no tables, so the game server checks strings with the same reader the game builds
// bases with. Reading never fails outright: whatever reads cleanly is kept, piece by piece.
struct UnitLayout {
    static constexpr int32_t kVersion = 4;  // the only version written

    int32_t mn_Version = 0;  // 1 to 4; 0 when the text is no layout string of a known version
    // Version 4 carries the skin; nullopt before it, or when the field does not read.
    std::optional<UnitLayoutSkin> m_Skin;
    // Entries that read whole, in string order; an entry with an unknown kind or an option
    // section that does not read is left out, and so is one cut short.
    std::vector<UnitLayoutSlot> mlst_Slots;
    // Levels per remodelling kind and per artefact in table order; nullopt when the field is
    // missing or does not read (the base then keeps the values it had).
    std::optional<std::vector<int32_t>> mlst_RemodelingLevels;
    std::optional<std::vector<int32_t>> mlst_ArtefactLevels;

    static UnitLayout parse(std::string_view value);
    // Version 4; the skin section says "no skin" when m_Skin is empty.
    std::string getMakeString() const;

    // The Base64 option-cannon section of version 3 and 4, as a mounted option cannon writes it.
    static std::string makeOptionString(const UnitLayoutOption& option);
    // Reads a Base64 option-cannon section of the given layout version (1 to 4).
    static std::optional<UnitLayoutOption> parseOptionString(std::string_view value, int32_t nVersion);

    // The skin section before Base64: "1", the group (-1 for none) and, for a group, the Base64 block list.
    static std::string makeSkinString(const std::optional<UnitLayoutSkin>& skin);
    // A skin's block list (before Base64): count, then key and owned flag (1 or 0) per block.
    static std::string makeSkinBlocks(const std::vector<std::pair<int32_t, bool>>& blocks);
    // Appends the entries that read; false when the list is cut short.
    static bool parseSkinBlocks(std::string_view value, std::vector<std::pair<int32_t, bool>>& out);

    int countBlocks() const;
    bool operator==(const UnitLayout&) const = default;
};
