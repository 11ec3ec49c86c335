#include "ui/ServerSave.h"

#include "engine/Log.h"

namespace {
std::function<void(const SaveRequest&)> gSender;
}

void setSaveSender(std::function<void(const SaveRequest&)> sender) { gSender = std::move(sender); }

void sendSave(const std::string& fields, engine::GameObject* receiver, const std::string& success,
              const std::string& fail, const std::string& log) {
    if (gSender) return gSender({fields, receiver, success, fail, log});
    engine::logInfo(engine::format("save push {} ({})", fields, log));
}
