// The fetch of other players' bases that intrude into the battle, on the other-base channel.
#include "data/GameData.h"
#include "net/NetworkManager.h"
#include "progression/CannonManager.h"

void NetworkManager::send_OtherUserData(int, bool blnForce, engine::GameObject* receiver, const std::string& success,
                                        const std::string& fail) {
    const GameData& data = GameData::getInstance();
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    request["SEQ"] = data.getUserSeq();
    request["LOGINKEY"] = data.getLoginKey();
    request["LEVEL"] = CannonManager::getInstance().getMakeLevel() + mn_OtherUserLevelDelta;
    request["FORCE"] = blnForce ? 1 : 0;
    // Each ordinary fetch asks for bases two levels stronger than the one before.
    if (!blnForce) mn_OtherUserLevelDelta += 2;
    sendOtherUser(request, receiver, success, fail);
}
