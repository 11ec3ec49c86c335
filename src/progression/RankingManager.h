#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum RANKTYPE : int {
    RANKTYPE_LEVEL = 0,
    RANKTYPE_COMPOSE = 1,
    RANKTYPE_ARTEFACT = 2,
    RANKTYPE_KILL = 3,
    RANKTYPE_BATTLE = 4,
    RANKTYPE_MAX = 5,
};

// The name the server knows a measure by ("LEVEL", ...), and back; null for an unknown name.
std::string_view rankTypeName(RANKTYPE type);
std::optional<RANKTYPE> rankTypeOf(std::string_view name);

struct RankingItem {
    int nRank = 0;  // list entries count from 1; the player's own entry holds the server's rank from 0
    int nSeq = 0;
    std::string strName;
    int nScore = 0;
};

// One measure's ranked list and the player's own entry, kept until the next answer of that measure.
class RankingGroup {
public:
    std::vector<RankingItem> mlst_datas;
    RankingItem mp_Mine;

    void clear() { mlst_datas.clear(); }
    void addRankData(RankingItem item) { mlst_datas.push_back(std::move(item)); }
    int countRankData() const { return static_cast<int>(mlst_datas.size()); }
    const RankingItem& getRankData(int index) const { return mlst_datas.at(static_cast<size_t>(index)); }
    RankingItem& getMine() { return mp_Mine; }
};

class RankingManager {
public:
    static RankingManager& getInstance();

    RankingGroup& getGroup(RANKTYPE type) { return mlst_Groups.at(static_cast<size_t>(type)); }
    void clear(RANKTYPE type) { getGroup(type).clear(); }
    // Tests: every group back to its state at start.
    void reset() { mlst_Groups = {}; }

private:
    RankingManager() = default;
    std::array<RankingGroup, RANKTYPE_MAX> mlst_Groups;
};
