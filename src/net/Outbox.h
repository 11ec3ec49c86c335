#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/NetworkItem.h"

// The save pushes of one-shot changes (a collection, a development, a claimed reward, a paid continue)
// that the device granted before the server confirmed them. Each is kept in the local save, written in
// the same write as its grant, until the server answers it; a restart sends it again under the same
// request id, and no fetch or login overwrites a key that one of them still carries.
class Outbox {
public:
    // Keeps the push (its request id and body); the caller writes the local save.
    static void add(const NetworkItem& item);
    // Drops the push of that request id; false when none was kept.
    static bool remove(std::string_view reqId);
    // Whether a kept push carries the save key.
    static bool holds(std::string_view key);
    // The value the newest kept push carries for an integer save key; null when none carries it.
    static std::optional<int> heldInt(std::string_view key);
    // The keys a kept push carries, "SAVECNT" and the purchase token left out.
    static std::vector<std::string> keysOf(std::string_view reqId);
    // The kept pushes, oldest first, as requests to send again (no receiver: their screens are gone).
    static std::vector<NetworkItem> items(const std::string& baseUrl);
    static bool empty();
};
