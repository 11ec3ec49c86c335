#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "net/GameListItem.h"

namespace engine {
class World;
}

enum GAMELIST_STATE : int32_t {
    GAMELIST_STATE_NONE = 0,         // no list yet
    GAMELIST_STATE_WAIT = 1,         // list fetched and checked
    GAMELIST_STATE_TOCLIST_REQ = 2,  // list requested
    GAMELIST_STATE_TOCLIST_CHK = 3,  // install check under way
};

// The cross-promotion list: other games of the publisher, fetched once per process from the promotion
// service, each checked for being installed. A game installed from the store pays 20 gems once; the games
// already paid for are kept in the save ("INSTALLEDGAME"). A scene object that survives scene changes: the
// first one made is the instance, later copies go.
class GameListManager : public engine::Component {
public:
    static constexpr uint64_t kRewardCash = 20;

    static GameListManager* getInstance() { return pInstance; }
    // Makes the manager in the current world unless one exists; returns the instance.
    static GameListManager* ensure(engine::World& world);

    std::vector<std::unique_ptr<GameListItem>> mlst_TocList;
    std::vector<std::string> mlst_InstalledGames;
    GameListItem* mp_WorkItem = nullptr;
    GAMELIST_STATE m_State = GAMELIST_STATE_NONE;
    engine::Handle<engine::GameObject> mp_Receiver;
    std::string mstr_Complete, mstr_Fail;

    GAMELIST_STATE getState() const { return m_State; }
    void cmd_TocList_Request(engine::GameObject* receiver, const std::string& complete);
    void cmd_TocList_Request_Complete();
    void cmd_TocList_Install_Check();
    void cmd_Toclist_Install_Check_Next();

    void clearTocList();
    void addTocList(std::unique_ptr<GameListItem> item);
    int countTocList() const { return static_cast<int>(mlst_TocList.size()); }
    GameListItem* getTocList(int n) const;
    GameListItem* findTocList(const std::string& package) const;
    bool isComplete(const std::string& package) const;
    void addComplete(const std::string& package);

    void doInstall(int n, engine::GameObject* receiver, const std::string& complete, const std::string& fail);
    void doInstallCheck_resume();
    void doInstallCheck_Installed();
    // Pays the reward the answer of request `reqId` grants, when that is the ask still kept.
    void doInstallCheck_RewardComplete(const std::string& reqId);
    void doInstallCheck_ServerComplete();
    void doInstallCheck_ServerFail();

    std::string makeSaveString() const;
    void setSaveString(const std::string& data);

    void awake() override;
    ~GameListManager() override;
    const engine::CommandMap* commands() const override;

private:
    // A reward ask is kept and not answered yet: a press on any game waits for it.
    static bool rewardOnItsWay();
    void becomeInstance();
    void runCaller(const std::string& handler) const;

    static inline GameListManager* pInstance = nullptr;
};
