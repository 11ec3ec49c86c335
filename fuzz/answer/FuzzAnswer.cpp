// The game's answer reader: a wrapped answer unwrapped, parsed within the nesting bound, its nulls made
// empty and printed again, then read member by member as the answer handlers read them; and the
// promotion service's plain JSON answer. The first byte picks a raw wrapped body, JSON text wrapped
// here first (a mutated wrapped body almost never keeps its digest), or a plain promotion answer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/GameData.h"
#include "shared/BoundedJson.h"
#include "shared/Log.h"
#include "shared/WireFormat.h"

namespace {

using Json = nlohmann::ordered_json;

// Every member as a handler may read it: as text, as a number, and inside a nested object.
void readMembers(const std::string& text) {
    const Json answer = BoundedJson::parseOrdered(text);
    if (!answer.is_object()) return;
    for (const auto& [key, value] : answer.items()) {
        GameData::JsonGetString(answer, key);
        GameData::JsonGetInt(answer, key);
        GameData::JsonGetULong(answer, key);
        GameData::JsonGetFloat(answer, key);
        if (value.is_object())
            for (const auto& [inner, ignored] : value.items()) GameData::JsonGetString(value, inner);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            if (auto text = WireFormat::readAnswer(rest)) readMembers(*text);
            break;
        case 1:
            if (auto text = WireFormat::readAnswer(WireFormat::wrap(rest))) readMembers(*text);
            break;
        default: readMembers(std::string(rest)); break;
    }
    return 0;
}
