/*
 * Reads the layout string of a base into a UnitLayout and writes one back. The outer string is a
 * TavSave list: version, skin (version 4 only), slot count, four fields per slot, then the
 * remodelling and the artefact levels. Sections with lists of their own are Base64 inside it, so
 * their "|" cannot split the outer list. The fields have no names, so the order of the reads in
 * parse must match the order of the writes in getMakeString, and likewise for each nested section.
 */
#include "shared/UnitLayout.h"

#include <algorithm>

#include "shared/TavSave.h"
#include "util/TavText.h"

namespace {

constexpr const char* kEmpty = "EMPTY";

std::optional<std::string> decoded(std::string_view base64) {
    return TavText::Base64Decode(std::optional<std::string_view>(base64));
}

std::string encoded(const TavSave& save) { return TavText::Base64Encode(save.getData()); }

// Amounts an option cannon carries (extra hit points, extra attack, ability values). A layout string may
// come from another player's device; no build comes near this, and the sums the battle makes of such
// amounts stay far from the ends of their types.
constexpr int32_t kAmountMax = 100'000'000;

// For example -5 becomes 0 and 250,000,000 becomes 100,000,000; the entry is kept either way.
int32_t amount(int32_t n) { return std::clamp(n, 0, kAmountMax); }

// A count read from a string from outside: negative counts are none. The loops that use it stop at
// the end of the text, so a huge count costs nothing.
int32_t count(const std::optional<int>& n) { return n ? std::max(*n, 0) : 0; }

// "1", count, levels: the remodelling and artefact sections. Nullopt unless it decodes, carries
// version 1 and holds every level it announces.
std::optional<std::vector<int32_t>> readLevels(const std::optional<std::string>& field) {
    if (!field) return std::nullopt;
    const auto text = decoded(*field);
    if (!text) return std::nullopt;
    TavSave reader;
    reader.setData(*text);
    // A missing or malformed version is nullopt, which also differs from 1, so this one test
    // covers all three cases.
    if (reader.getInt() != 1) return std::nullopt;
    const auto n = reader.getInt();
    if (!n || *n < 0) return std::nullopt;
    std::vector<int32_t> levels;
    // "1|3|5|-2|0" gives 5, 0, 0, while "1|3|5|2" gives nullopt because the third level is
    // missing. Nothing is reserved from the announced count, since it comes from the text and may
    // be huge.
    for (int32_t i = 0; i < *n; ++i) {
        const auto level = reader.getInt();
        if (!level) return std::nullopt;
        levels.push_back(std::max(*level, 0));
    }
    return levels;
}

std::optional<UnitLayoutSkin> readSkin(const std::optional<std::string>& field) {
    if (!field) return std::nullopt;
    const auto text = decoded(*field);
    if (!text) return std::nullopt;
    TavSave reader;
    reader.setData(*text);
    if (reader.getInt() != 1) return std::nullopt;
    const auto group = reader.getInt();
    if (!group) return std::nullopt;
    UnitLayoutSkin skin;
    // Any negative group means no skin, so -7 and -1 give the same result, and the block list is
    // then not looked at.
    skin.mn_GroupIndex = std::max(*group, -1);
    if (skin.mn_GroupIndex < 0) return skin;
    // A group without a readable block list shows no block.
    const auto blocks = reader.getString();
    // The result of parseSkinBlocks is not needed: blocks read before a cut stay in the skin.
    if (const auto list = blocks ? decoded(*blocks) : std::nullopt)
        UnitLayout::parseSkinBlocks(*list, skin.mlst_Blocks);
    return skin;
}

std::string writeLevels(const std::optional<std::vector<int32_t>>& levels) {
    TavSave writer = TavSave::makeInstance();
    writer.add(1);
    // Levels that are nullopt are written as a count of 0, so they read back as an empty list and
    // not as nullopt.
    writer.add(levels ? static_cast<int>(levels->size()) : 0);
    if (levels)
        for (int32_t level : *levels) writer.add(level);
    return encoded(writer);
}

}  // namespace

// "2|101|1|205|0" appends (101, true) and (205, false). With the last field missing, the first
// pair stays in `out` and the answer is false. `out` is not cleared first, and any owned flag
// other than 1 counts as not owned.
bool UnitLayout::parseSkinBlocks(std::string_view value, std::vector<std::pair<int32_t, bool>>& out) {
    TavSave entries;
    entries.setData(value);
    const auto n = entries.getInt();
    if (!n) return false;
    for (int32_t i = 0; i < count(n); ++i) {
        const auto key = entries.getInt();
        const auto owned = entries.getInt();
        if (!key || !owned) return false;
        out.emplace_back(*key, *owned == 1);
    }
    return true;
}

std::string UnitLayout::makeSkinBlocks(const std::vector<std::pair<int32_t, bool>>& blocks) {
    TavSave writer = TavSave::makeInstance();
    writer.add(static_cast<int>(blocks.size()));
    for (const auto& [key, owned] : blocks) {
        writer.add(key);
        writer.add(owned ? 1 : 0);
    }
    return writer.getData();
}

// No skin gives "1|-1"; group 3 gives "1|3|" and the encoded block list. The result is still plain
// text, and getMakeString puts the outer Base64 around it.
std::string UnitLayout::makeSkinString(const std::optional<UnitLayoutSkin>& skin) {
    TavSave writer = TavSave::makeInstance();
    writer.add(1);
    const int32_t group = skin ? skin->mn_GroupIndex : -1;
    writer.add(group);
    if (group >= 0) writer.add(TavText::Base64Encode(makeSkinBlocks(skin->mlst_Blocks)));
    return writer.getData();
}

// The section itself has no version, so the caller must pass that of the layout. Version 1 holds
// group, count and pairs; version 2 adds the hit points before the count, and version 3 the attack
// after them. "7|500|2|3|40|5|60" read as version 2 is group 7, 500 hit points and the abilities
// (3, 40) and (5, 60); read as version 3 the same 2 would be the attack and 3 the count.
std::optional<UnitLayoutOption> UnitLayout::parseOptionString(std::string_view value, int32_t nVersion) {
    const auto text = decoded(value);
    if (!text) return std::nullopt;
    TavSave reader;
    reader.setData(*text);
    UnitLayoutOption option;
    const auto group = reader.getInt();
    if (!group) return std::nullopt;
    option.mn_CannonGroup = *group;
    if (nVersion >= 2) {
        const auto hp = reader.getInt();
        if (!hp) return std::nullopt;
        option.mn_HPAdd = amount(*hp);
    }
    if (nVersion >= 3) {
        const auto attack = reader.getInt();
        if (!attack) return std::nullopt;
        option.mn_AttackAdd = amount(*attack);
    }
    // A missing count means no abilities, and a cut pair ends the list; the option is kept in both
    // cases, unlike a missing group, hit points or attack.
    const int32_t k = count(reader.getInt());
    for (int32_t i = 0; i < k; ++i) {
        const auto index = reader.getInt();
        const auto value = reader.getInt();
        if (!index || !value) break;
        option.mlst_Abilities.emplace_back(*index, amount(*value));
    }
    return option;
}

// Writes both added amounts, so the text reads back only with version 3 or 4. Amounts are not
// clamped here; one above kAmountMax comes back as that limit.
std::string UnitLayout::makeOptionString(const UnitLayoutOption& option) {
    TavSave writer = TavSave::makeInstance();
    writer.add(option.mn_CannonGroup);
    writer.add(option.mn_HPAdd);
    writer.add(option.mn_AttackAdd);
    writer.add(static_cast<int>(option.mlst_Abilities.size()));
    for (const auto& [index, amount] : option.mlst_Abilities) {
        writer.add(index);
        writer.add(amount);
    }
    return encoded(writer);
}

UnitLayout UnitLayout::parse(std::string_view value) {
    UnitLayout layout;
    TavSave reader;
    reader.setData(value);
    const auto version = reader.getInt();
    // The version stays 0 on this return, which is how a caller tells an unknown text from a
    // layout without slots.
    if (!version || *version < 1 || *version > kVersion) return layout;
    layout.mn_Version = *version;

    // Older versions have no skin field; taking one there would swallow the slot count.
    if (layout.mn_Version == 4) layout.m_Skin = readSkin(reader.getString());

    const int32_t n = count(reader.getInt());
    for (int32_t i = 0; i < n; ++i) {
        const auto index = reader.getInt();
        const auto open = reader.getInt();
        const auto kind = reader.getInt();
        // All four fields are taken before any is judged, so a `continue` below leaves the reader
        // at the start of the next entry.
        const auto fourth = reader.getString();  // level or option text: every entry has four fields
        if (!index || !open || !kind || !fourth) return layout;  // cut short: nothing after it reads
        UnitLayoutSlot slot;
        slot.mn_SlotIndex = *index;
        slot.mbln_Open = *open == 1;
        slot.mn_CannonType = *kind;
        if (*kind == UnitLayoutSlot::kMainCannon) {
            // The kind decides how the fourth field reads, so it was taken as text and goes
            // through a reader of its own here for the same strict number check.
            TavSave levelReader;
            levelReader.setData(*fourth);
            const auto level = levelReader.getInt();
            if (!level) continue;
            slot.mn_Level = std::max(*level, 0);
        } else if (*kind == UnitLayoutSlot::kAddCannon) {
            // "EMPTY" keeps the slot without an option; an option text that does not read drops
            // this slot alone.
            if (*fourth != kEmpty) {
                slot.m_Option = parseOptionString(*fourth, layout.mn_Version);
                if (!slot.m_Option) continue;
            }
        } else {
            continue;
        }
        layout.mlst_Slots.push_back(std::move(slot));
    }
    // Each call takes its field even when the levels in it do not read, so a broken remodelling
    // section does not shift the artefact one.
    layout.mlst_RemodelingLevels = readLevels(reader.getString());
    layout.mlst_ArtefactLevels = readLevels(reader.getString());
    return layout;
}

std::string UnitLayout::getMakeString() const {
    TavSave writer = TavSave::makeInstance();
    // The current version is written whatever mn_Version holds, so a layout read from version 1
    // goes out as version 4.
    writer.add(kVersion);
    writer.add(TavText::Base64Encode(makeSkinString(m_Skin)));
    writer.add(static_cast<int>(mlst_Slots.size()));
    for (const UnitLayoutSlot& slot : mlst_Slots) {
        writer.add(slot.mn_SlotIndex);
        writer.add(slot.mbln_Open ? 1 : 0);
        writer.add(slot.mn_CannonType);
        if (slot.mn_CannonType == UnitLayoutSlot::kMainCannon)
            writer.add(slot.mn_Level);
        else
            writer.add(slot.m_Option ? makeOptionString(*slot.m_Option) : std::string(kEmpty));
    }
    writer.add(writeLevels(mlst_RemodelingLevels));
    writer.add(writeLevels(mlst_ArtefactLevels));
    return writer.getData();
}

// An open main cannon, an open slot with "EMPTY" and a closed main cannon together count as 1.
int UnitLayout::countBlocks() const {
    return static_cast<int>(std::count_if(mlst_Slots.begin(), mlst_Slots.end(),
                                          [](const UnitLayoutSlot& s) { return s.makesBlock(); }));
}
