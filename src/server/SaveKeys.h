#pragma once

#include <cstdint>
#include <string_view>

namespace server {

// How the save exchange treats one save key.
enum class SaveKind {
    INT,     // a whole number in [mn_Min, mn_Max]
    ULONG,   // an unsigned 64-bit amount
    STRING,  // text of at most mn_Max bytes
};

enum class SaveOwner {
    STORED,  // the client's value, stored as pushed once it passes its checks
    SERVER,  // owned by the server: a push goes through that key's own rule, or is ignored
};

struct SaveKey {
    std::string_view mstr_Name;
    SaveKind m_Kind;
    SaveOwner m_Owner;
    int64_t mn_Min;
    int64_t mn_Max;
};

// The key's entry in the save vocabulary, or null for a key the exchange does not know.
const SaveKey* findSaveKey(std::string_view name);

}  // namespace server
