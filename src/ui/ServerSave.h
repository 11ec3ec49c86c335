#pragma once
#include <string>

namespace engine {
class GameObject;
}

// Pushes the field set `fields` ("SAVECNT|CASH") with a log line for the server's records, answering on the
// receiver's handlers by name. Without a server (tests of one screen, a scene with no transport) nothing is
// sent and no handler runs.
void sendSave(const std::string& fields, engine::GameObject* receiver = nullptr, const std::string& success = "",
              const std::string& fail = "", const std::string& log = "");
