/*
 * Fetches promoted games, checks each for being installed and pays gems once for an installed one.
 * Control hops by command name: a request or install check carries this object and a handler name,
 * and the answer returns through the map in commands(). mp_WorkItem marks the game at hand for
 * both the list walk and a reward, while mp_Receiver and the handler names hold the caller to
 * tell. Paid package names live in mlst_InstalledGames, read from GameData when the manager
 * becomes the instance and written back when it goes.
 */
#include "net/GameListManager.h"

#include <algorithm>

#include "battle/SceneGame.h"
#include "data/GameData.h"
#include "shared/TavSave.h"
#include "engine/Commands.h"
#include "shared/Log.h"
#include "engine/World.h"
#include "net/NetworkManager.h"
#include "net/ServerSave.h"
#include "net/LoadingCover.h"

namespace {

void loading(bool on) {
    if (LoadingCover* cover = LoadingCover::get()) cover->setLoading(on);
}

}  // namespace

GameListManager* GameListManager::ensure(engine::World& world) {
    if (GameListManager* list = getInstance()) return list;
    auto* list = world.create("GameListManager")->addComponent<GameListManager>();
    // Makes the pointer valid on return whether or not awake() has run yet; becomeInstance() does
    // nothing the second time.
    list->becomeInstance();
    return list;
}

void GameListManager::awake() {
    if (GameListManager* first = pInstance; first && first != this) {
        world().destroy(gameObject());
        return;
    }
    becomeInstance();
}

void GameListManager::becomeInstance() {
    // Both ensure() and awake() come here. Without this check a second call would reload the saved
    // string over any game paid since.
    if (pInstance == this) return;
    pInstance = this;
    world().dontDestroyOnLoad(gameObject());
    setSaveString(GameData::getInstance().mstr_InstalledGame);
}

GameListManager::~GameListManager() {
    // A copy thrown out by awake() stops here, so its empty list can't overwrite the saved one.
    if (pInstance != this) return;
    pInstance = nullptr;
    GameData::getInstance().mstr_InstalledGame = makeSaveString();  // the paid games outlive the object
}

// ---- The list ----

void GameListManager::cmd_TocList_Request(engine::GameObject* receiver, const std::string& complete) {
    m_State = GAMELIST_STATE_TOCLIST_REQ;
    mp_Receiver = engine::Handle<engine::GameObject>::of(receiver);
    mstr_Complete = complete;
    if (NetworkManager* network = NetworkManager::getInstance())
        network->send_GetTocList(gameObject(), "cmd_TocList_Request_Complete", "");
}

void GameListManager::cmd_TocList_Request_Complete() {
    m_State = GAMELIST_STATE_TOCLIST_CHK;
    cmd_TocList_Install_Check();
}

void GameListManager::cmd_TocList_Install_Check() {
    loading(true);
    mp_WorkItem = nullptr;
    cmd_Toclist_Install_Check_Next();
}

// Walks the list in order, one install check each; the check answers here again. An empty list ends at once.
void GameListManager::cmd_Toclist_Install_Check_Next() {
    const auto at = std::find_if(mlst_TocList.begin(), mlst_TocList.end(),
                                 [this](const std::unique_ptr<GameListItem>& i) { return i.get() == mp_WorkItem; });
    // Of three games, a work item at index 1 gives 2; after index 2 the result is 3, which ends
    // the walk. A null work item, or one no longer in the list, gives 0.
    const size_t next = mp_WorkItem && at != mlst_TocList.end() ? size_t(at - mlst_TocList.begin()) + 1 : 0;
    if (next < mlst_TocList.size()) {
        mp_WorkItem = mlst_TocList[next].get();
        mp_WorkItem->InstallCheck(gameObject(), "cmd_Toclist_Install_Check_Next");
        return;
    }
    // Set before the caller is told, so a handler that asks for the state finds the list ready.
    m_State = GAMELIST_STATE_WAIT;
    runCaller(mstr_Complete);
    loading(false);
}

// mp_WorkItem points into items the list owns, so it has to go with them. The paid names stay.
void GameListManager::clearTocList() {
    mlst_TocList.clear();
    mp_WorkItem = nullptr;
}

void GameListManager::addTocList(std::unique_ptr<GameListItem> item) {
    if (!item) return;
    // The two records are brought into line either way: a name already paid marks the item, and an
    // item that arrives rewarded adds its name. Testing the name first keeps it from being added
    // twice.
    if (isComplete(item->mstr_PackageName))
        item->m_State = GAMELISTITEM_STATE_REWARDED;
    else if (item->m_State == GAMELISTITEM_STATE_REWARDED)
        addComplete(item->mstr_PackageName);
    mlst_TocList.push_back(std::move(item));
}

GameListItem* GameListManager::getTocList(int n) const {
    return n >= 0 && n < countTocList() ? mlst_TocList[size_t(n)].get() : nullptr;
}

GameListItem* GameListManager::findTocList(const std::string& package) const {
    const auto at = std::find_if(mlst_TocList.begin(), mlst_TocList.end(),
                                 [&package](const std::unique_ptr<GameListItem>& i) { return i->mstr_PackageName == package; });
    return at != mlst_TocList.end() ? at->get() : nullptr;
}

bool GameListManager::isComplete(const std::string& package) const {
    return std::find(mlst_InstalledGames.begin(), mlst_InstalledGames.end(), package) != mlst_InstalledGames.end();
}

// Doesn't look for duplicates; the callers here ask isComplete() first.
void GameListManager::addComplete(const std::string& package) { mlst_InstalledGames.push_back(package); }

// ---- Install and reward ----

bool GameListManager::rewardOnItsWay() { return !GameData::getInstance().mstr_TocReqId.empty(); }

void GameListManager::doInstall(int n, engine::GameObject* receiver, const std::string& complete, const std::string& fail) {
    // A second press while the first ask is on its way would ask again under a new id, which the service
    // refuses as paid: the press is ignored, the first ask's caller keeps its answer.
    if (rewardOnItsWay()) return;
    mp_Receiver = engine::Handle<engine::GameObject>::of(receiver);
    mstr_Complete = complete;
    mstr_Fail = fail;
    mp_WorkItem = getTocList(n);
    if (!mp_WorkItem) return runCaller(mstr_Fail);
    switch (mp_WorkItem->m_State) {
        case GAMELISTITEM_STATE_REWARDED: return runCaller(mstr_Fail);
        case GAMELISTITEM_STATE_NONE:
            // The player goes to the store; the battle scene checks the install when the game comes back.
            if (SceneGame* scene = SceneGame::getInstance()) scene->setResumeMode(RESUMEMODE_TOCGAME);
            // When the store opens, neither handler runs yet: the answer waits for
            // doInstallCheck_resume().
            if (!mp_WorkItem->OpenURL()) runCaller(mstr_Fail);
            return;
        case GAMELISTITEM_STATE_INSTALLED: return doInstallCheck_Installed();
    }
}

// Checks the game left in mp_WorkItem by doInstall() again; the check then calls
// doInstallCheck_Installed() by name, which reads the new state.
void GameListManager::doInstallCheck_resume() {
    if (!mp_WorkItem) return;
    loading(true);
    mp_WorkItem->InstallCheck(gameObject(), "doInstallCheck_Installed");
}

void GameListManager::doInstallCheck_Installed() {
    if (!mp_WorkItem || mp_WorkItem->m_State != GAMELISTITEM_STATE_INSTALLED) {
        loading(false);
        return runCaller(mstr_Fail);
    }
    NetworkManager* network = NetworkManager::getInstance();
    if (!network) {
        loading(false);
        return runCaller(mstr_Fail);
    }
    // A refusal ends with the service's popup: the manager has no handler of the failure's name.
    network->send_TocReceive(mp_WorkItem->mstr_PackageName, gameObject(), "doInstallCheck_RewardComplete",
                             "doInstallCheck_RewardFail");
}

void GameListManager::doInstallCheck_RewardComplete(const std::string& reqId) {
    GameData& data = GameData::getInstance();
    // The first answer clears the kept id below, so a repeat of it no longer matches and adds no
    // gems.
    if (reqId.empty() || reqId != data.mstr_TocReqId) return loading(false);  // settled already: paid once
    // The package comes from the kept ask, as mp_WorkItem may have moved on or been cleared. It is
    // copied because the field is emptied before the name goes into the save message.
    const std::string package = data.mstr_TocPackage;
    if (GameListItem* item = findTocList(package)) item->m_State = GAMELISTITEM_STATE_REWARDED;
    data.addCash(kRewardCash);
    if (!isComplete(package)) addComplete(package);  // a list fetched first may have named it paid
    // The gems, the paid game and the push reach the disk in one write that also drops the ask.
    data.mstr_TocReqId.clear();
    data.mstr_TocPackage.clear();
    savePending("SAVECNT|CASH|FREE_ARTEFACT|INSTALLEDGAME", gameObject(), "doInstallCheck_ServerComplete",
                "doInstallCheck_ServerFail",
                "톡설치:보석(" + std::to_string(data.getCash()) + ") 유물뽑기권(" + std::to_string(data.getFreeArtefact()) +
                    ") 설치게임(" + package + ")");
}

void GameListManager::doInstallCheck_ServerComplete() {
    loading(false);
    runCaller(mstr_Complete);
}

// Nothing is taken back here: the gems and the paid name set by doInstallCheck_RewardComplete()
// stay in memory.
void GameListManager::doInstallCheck_ServerFail() {
    loading(false);
    runCaller(mstr_Fail);
}

void GameListManager::runCaller(const std::string& handler) const {
    if (!handler.empty()) engine::sendCommand(mp_Receiver, handler);
}

// ---- Save string ----

std::string GameListManager::makeSaveString() const {
    // An id holding the separator could not be read back; no store id does.
    std::vector<const std::string*> ids;
    for (const std::string& id : mlst_InstalledGames)
        if (id.find('|') == std::string::npos) ids.push_back(&id);
    TavSave writer;
    // The count is taken after the filter: three names with one left out write 2 and then two
    // names, which is what setSaveString() reads back.
    writer.add(static_cast<int>(ids.size()));
    for (const std::string* id : ids) writer.add(*id);
    return writer.getData();
}

void GameListManager::setSaveString(const std::string& data) {
    // Names are gathered aside and moved in at the end, so a broken string leaves the current list
    // as it was. A count of 3 followed by two readable names is refused whole, while an empty
    // string gives an empty list.
    std::vector<std::string> ids;
    if (!data.empty()) {
        TavSave reader;
        reader.setData(data);
        const auto count = reader.getInt();
        if (!count || *count < 0) return engine::logWarn("game list: the installed games are broken; not read");
        for (int i = 0; i < *count; ++i) {
            auto id = reader.getString();
            if (!id) return engine::logWarn("game list: the installed games are broken; not read");
            ids.push_back(std::move(*id));
        }
    }
    mlst_InstalledGames = std::move(ids);
    // Games of the fetched list that the loaded save names as paid show so.
    for (const auto& item : mlst_TocList)
        if (isComplete(item->mstr_PackageName)) item->m_State = GAMELISTITEM_STATE_REWARDED;
}

const engine::CommandMap* GameListManager::commands() const {
    // Built once. sendCommand() finds the handlers by these strings, so renaming one means
    // changing it where it is passed along with a request too.
    static const engine::CommandMap map = engine::CommandMap::of<GameListManager>({
        {"cmd_TocList_Request_Complete", &GameListManager::cmd_TocList_Request_Complete},
        {"cmd_Toclist_Install_Check_Next", &GameListManager::cmd_Toclist_Install_Check_Next},
        {"doInstallCheck_Installed", &GameListManager::doInstallCheck_Installed},
        {"doInstallCheck_RewardComplete", &GameListManager::doInstallCheck_RewardComplete},
        {"doInstallCheck_ServerComplete", &GameListManager::doInstallCheck_ServerComplete},
        {"doInstallCheck_ServerFail", &GameListManager::doInstallCheck_ServerFail},
    });
    return &map;
}
