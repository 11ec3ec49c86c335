#pragma once
#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"

enum GAMELISTITEM_STATE : int32_t {
    GAMELISTITEM_STATE_NONE = 0,
    GAMELISTITEM_STATE_INSTALLED = 1,
    GAMELISTITEM_STATE_REWARDED = 2,
};

// One promoted game of the cross-promotion list.
class GameListItem {
public:
    GAMELISTITEM_STATE m_State = GAMELISTITEM_STATE_NONE;
    bool mbln_Featured = false;
    int mn_Index = 0;
    std::string mstr_Name;
    std::string mstr_ThumbPath;
    std::string mstr_PackageName;
    engine::Handle<engine::GameObject> mp_Receiver;
    std::string mstr_Complete;

    // Asks the platform whether the game is installed (a game already paid for stays rewarded), then runs
    // `complete` on `receiver`.
    void InstallCheck(engine::GameObject* receiver, const std::string& complete);
    // The game's page in the store.
    bool OpenURL() const;
};
