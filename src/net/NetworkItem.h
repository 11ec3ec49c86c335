#pragma once
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"

// One request of the main channel: where it goes, what it carries and who hears the answer.
struct NetworkItem {
    bool mbln_IsPost = true;  // a wrapped POST (true) or a GET with a query (false)
    std::string mstr_Url;      // root, ending with "/"
    std::string mstr_Page;     // for example "login.php"
    std::string mstr_Data;     // the JSON text of a POST, the query of a GET
    std::string mstr_RecvMethod;  // the answer handler on NetworkManager, for example "recv_Login"
    engine::Handle<engine::GameObject> mp_Receiver;  // the caller's receiver; may be null
    std::string mstr_CompleteMethod;
    std::string mstr_FailMethod;
    // The request id of a message that changes state: made once when the request is made and sent with
    // every resend of it, so the server acts on it once. Empty for a message that only reads.
    std::string mstr_ReqId;
    // The save values a save exchange pushes, by key, as JSON text: acknowledged when it succeeds.
    std::map<std::string, std::string, std::less<>> mdic_Pushed;

    std::string getFullUrl() const { return mstr_Url + mstr_Page; }
};
