/*
 * Saves the game data, then calls sendSave with fields and log.
 */
#include "ui/SaveAndPush.h"

#include "data/GameData.h"
#include "net/ServerSave.h"

void saveAndPush(const std::string& fields, const std::string& log) {
    GameData::getInstance().save();
    sendSave(fields, nullptr, "", "", log);
}
