#pragma once
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"

// One save push: the field set ("SAVECNT|CASH"), the receiver with its handlers, and the log line.
struct SaveRequest {
    std::string fields;
    engine::Handle<engine::GameObject> receiver;
    std::string success, fail, log;
};

// Pushes the field set with a log line for the server's records, answering on the receiver's handlers by
// name. In a scene with no transport (offline play on the local save) the success handler runs at once.
void sendSave(const std::string& fields, engine::GameObject* receiver = nullptr, const std::string& success = "",
              const std::string& fail = "", const std::string& log = "");

// A one-shot change granted on the device (not yet saved): counts and writes the local save together with
// the push, which the local save keeps until the server answers it, so a stop in between, a lost answer or
// a restart never loses the push nor repeats it. Offline the change is only saved.
void savePending(const std::string& fields, engine::GameObject* receiver = nullptr, const std::string& success = "",
                 const std::string& fail = "", const std::string& log = "");

// Tests: takes the pushes in place of the server; an empty function gives them back to the transport.
void setSaveSender(std::function<void(const SaveRequest&)> sender);
