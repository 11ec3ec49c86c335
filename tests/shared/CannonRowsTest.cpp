#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "shared/CannonRows.h"
#include "shared/Log.h"

// The cannon table lists each kind's levels as one run; a kind that comes back later is left out with
// a word in the log, so its levels are never renumbered. The game and the server split it alike.
TEST(CannonRows, EachKindKeepsItsFirstRunOfRows) {
    struct Case {
        std::vector<int32_t> kinds;  // mn_Type of each row, in file order
        std::map<int32_t, std::vector<int32_t>> rowsKept;  // kind -> mn_Index of its rows
        bool logged;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{0, 0, 1, 1, 1, 2}, {{0, {0, 1}}, {1, {2, 3, 4}}, {2, {5}}}, false},
        {{0, 0, 1, 0, 0, 2}, {{0, {0, 1}}, {1, {2}}, {2, {5}}}, true},
        {{3, 4, 3}, {{3, {0}}, {4, {1}}}, true},
    };
    for (const Case& c : cases) {
        std::vector<CannonInfoRow> rows;
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            rows.emplace_back();
            rows.back().mn_Index = static_cast<int32_t>(i);
            rows.back().mn_Type = c.kinds[i];
        }
        std::map<int32_t, std::vector<int32_t>> kept;
        engine::LogCapture log;
        splitCannonKinds(rows, [&](int32_t kind, const CannonInfoRow& row) { kept[kind].push_back(row.mn_Index); });
        EXPECT_EQ(kept, c.rowsKept) << c.kinds.size();
        EXPECT_EQ(log.contains("appears again"), c.logged) << c.kinds.size();
    }
}
