#include "ui/ServerSave.h"

#include "engine/Log.h"

void sendSave(const std::string& fields, engine::GameObject*, const std::string&, const std::string&,
              const std::string& log) {
    engine::logInfo(engine::format("save push {} ({})", fields, log));
}
