#include "ui/SaveAndPush.h"

#include "data/GameData.h"
#include "engine/Log.h"

void saveAndPush(const std::string& fields, const std::string& log) {
    GameData::getInstance().save();
    engine::logInfo("server save " + fields + (log.empty() ? "" : " : " + log));
}
