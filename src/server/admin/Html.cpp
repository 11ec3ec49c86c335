/*
 * Builds the console's HTML as strings. page() wraps a body in the common frame: navigation, the
 * sign-out form made by form(), the heading, then the notice and body. Titles, link texts and form
 * attributes go through escape() here, while the notice and body are inserted as they stand, so
 * callers must escape what they put in them.
 */
#include "server/admin/Html.h"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace server::admin::Html {

// Works in one pass over the input, so the "&" of a reference just written is not escaped again:
// "a<b" gives "a&lt;b".
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string label(std::string_view korean, std::string_view english) {
    return std::string(korean) + " · " + std::string(english);
}

std::string page(std::string_view title, std::string_view csrf, const std::string& notice, const std::string& body) {
    // Built on the first call and kept. The labels are stored unescaped and pass through escape()
    // when the links are written.
    static const std::pair<const char*, std::string> nav[] = {
        {"/live", label("현황", "Live")},           {"/accounts", label("계정", "Accounts")},  {"/coupons", label("쿠폰", "Coupons")},
        {"/promos", label("추천 게임", "Promoted games")}, {"/settings", label("설정", "Settings")}, {"/bases", label("생성 기지", "Generated bases")},
        {"/audit", label("감사 기록", "Audit log")},
    };
    std::string out = "<!DOCTYPE html><html lang=\"ko\"><head><meta charset=\"utf-8\"><title>" + escape(title) +
                      " - karbel-server</title><link rel=\"stylesheet\" href=\"/console.css\"><script src=\"/console.js\" defer></script>"
                      "</head><body><nav>";
    for (const auto& [href, text] : nav) out += "<a href=\"" + std::string(href) + "\">" + escape(text) + "</a>";
    // form() leaves its tag open, so the button and the closing tag follow here.
    out += form("/logout", csrf, "logout") + "<button>" + escape(label("나가기", "Sign out")) + "</button></form>";
    out += "</nav><main><h1>" + escape(title) + "</h1>";
    if (!notice.empty()) out += "<p class=\"notice\" id=\"notice\">" + notice + "</p>";
    return out + body + "</main></body></html>";
}

std::string form(std::string_view action, std::string_view csrf, std::string_view cssClass) {
    return "<form method=\"post\" action=\"" + escape(action) + "\"" + (cssClass.empty() ? "" : " class=\"" + escape(cssClass) + "\"") +
           "><input type=\"hidden\" name=\"csrf\" value=\"" + escape(csrf) + "\">";
}

std::string time(int64_t seconds) {
    if (seconds == 0) return "-";
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    // gmtime_r fills the local struct, so concurrent calls share no buffer; 60 gives "1970-01-01
    // 00:01:00 UTC".
    gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace server::admin::Html
