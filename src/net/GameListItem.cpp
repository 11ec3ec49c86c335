/*
 * Records whether a promoted game is installed, reports back by command name, and opens its store
 * page.
 */
#include "net/GameListItem.h"

#include "engine/Commands.h"
#include "engine/platform/InstalledApps.h"
#include "engine/platform/LinkOpener.h"

void GameListItem::InstallCheck(engine::GameObject* receiver, const std::string& complete) {
    mp_Receiver = engine::Handle<engine::GameObject>::of(receiver);
    mstr_Complete = complete;
    // A negative answer changes nothing, and the command below goes out either way.
    if (m_State != GAMELISTITEM_STATE_REWARDED && engine::InstalledApps::isInstalled(mstr_PackageName))
        m_State = GAMELISTITEM_STATE_INSTALLED;
    engine::sendCommand(mp_Receiver, mstr_Complete);
}

bool GameListItem::OpenURL() const { return engine::LinkOpener::openStorePage(mstr_PackageName); }
