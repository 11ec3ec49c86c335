#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writing the console's pages: every value that reaches a page passes through escape().
namespace server::admin::Html {

// Text made safe inside an element or a quoted attribute: & < > " ' become references.
std::string escape(std::string_view text);
// A label in both of the console's languages: "계정 · Accounts".
std::string label(std::string_view korean, std::string_view english);
// A whole page: the navigation (with the sign-out form, which carries `csrf`), a notice (already
// escaped; may be empty) and the body.
std::string page(std::string_view title, std::string_view csrf, const std::string& notice, const std::string& body);
// A POST form's opening tag with its CSRF field; the caller closes it with "</form>".
std::string form(std::string_view action, std::string_view csrf, std::string_view cssClass = "");
// Seconds since 1970 as "2027-01-03 12:00:00 UTC"; "-" for 0.
std::string time(int64_t seconds);

}  // namespace server::admin::Html
