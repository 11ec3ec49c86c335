#pragma once
#include <string>

// A lasting change of the player's state: saved locally first, then the field set ("SAVECNT|GOLD|...") is
// pushed to the server with its Korean log line (not translated) for the server's records.
void saveAndPush(const std::string& fields, const std::string& log);
