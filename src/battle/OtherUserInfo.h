#pragma once
#include <cstdint>
#include <string>

// One other player fetched from the server, whose base may intrude into the battle.
struct OtherUserInfo {
    int64_t mn_Seq = 0;    // server user number
    std::string mstr_Name;
    int64_t mn_Level = 0;  // user level, 0-based
    std::string mstr_SetInfo;  // layout string
};
