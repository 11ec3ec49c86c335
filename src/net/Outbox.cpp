/*
 * Keeps unanswered pushes as {"REQID", "DATA"} objects in GameData's mj_Outbox, the one state all
 * methods share. New entries go to the end, so position stands for age: resending walks from the
 * front, the newest value is sought from the back. Nothing here writes the save, so a caller must
 * do that after a change. Readers pass over entries of the wrong shape.
 */
#include "net/Outbox.h"

#include <algorithm>

#include "data/GameData.h"

using Json = nlohmann::ordered_json;

namespace {

Json& entries() { return GameData::getInstance().mj_Outbox; }

// The pointer leads into the entry itself and is valid only until the list changes.
const Json* pushData(const Json& entry) {
    const auto data = entry.find("DATA");
    if (data == entry.end() || !data->is_object()) return nullptr;
    const auto push = data->find("PUSHDATA");
    return push != data->end() && push->is_object() ? &*push : nullptr;
}

std::string reqIdOf(const Json& entry) {
    const auto id = entry.find("REQID");
    return id != entry.end() && id->is_string() ? id->get<std::string>() : std::string();
}

}  // namespace

void Outbox::add(const NetworkItem& item) {
    // Parsing without exceptions turns bad text into a discarded value, which the object test
    // below rejects.
    Json data = Json::parse(item.mstr_Data, nullptr, false);
    if (!data.is_object() || item.mstr_ReqId.empty()) return;
    entries().push_back(Json{{"REQID", item.mstr_ReqId}, {"DATA", std::move(data)}});
}

bool Outbox::remove(std::string_view reqId) {
    Json& list = entries();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (reqIdOf(*it) == reqId) {
            // Erasing invalidates the iterator, so the loop must end here.
            list.erase(it);
            return true;
        }
    return false;
}

bool Outbox::holds(std::string_view key) {
    for (const Json& entry : entries())
        if (const Json* push = pushData(entry); push && push->contains(key)) return true;
    return false;
}

// With STAR kept as 3 and later as 5, this gives 5.
std::optional<int> Outbox::heldInt(std::string_view key) {
    const Json& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (const Json* push = pushData(*it); push && push->contains(key)) return GameData::JsonGetInt(*push, key);
    return std::nullopt;
}

std::vector<std::string> Outbox::keysOf(std::string_view reqId) {
    std::vector<std::string> keys;
    for (const Json& entry : entries()) {
        if (reqIdOf(entry) != reqId) continue;
        if (const Json* push = pushData(entry))
            for (const auto& [key, value] : push->items())
                if (key != "SAVECNT" && key != "PURCHASE_TOKEN") keys.push_back(key);
    }
    return keys;
}

std::vector<NetworkItem> Outbox::items(const std::string& baseUrl) {
    std::vector<NetworkItem> items;
    for (const Json& entry : entries()) {
        const auto data = entry.find("DATA");
        if (reqIdOf(entry).empty() || data == entry.end() || !data->is_object()) continue;
        NetworkItem item;
        item.mstr_ReqId = reqIdOf(entry);
        item.mstr_Url = baseUrl;
        item.mstr_Page = "executedata.php";
        // Invalid UTF-8 is replaced, since the default handler would throw.
        item.mstr_Data = data->dump(-1, ' ', false, Json::error_handler_t::replace);
        item.mstr_RecvMethod = "recv_ExecuteData";
        items.push_back(std::move(item));
    }
    return items;
}

bool Outbox::empty() { return entries().empty(); }
