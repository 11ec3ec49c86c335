#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The request bodies and queries a form POST or a GET carries.
namespace server::FormField {

// The fields of "a=1&b=x%20y" (also "+" for a space); a later repeat of a name is ignored.
std::map<std::string, std::string> parseQuery(std::string_view query);

// The value of field `name` of a POST body, URL-encoded or multipart; null when it is not there.
std::optional<std::string> find(std::string_view contentType, std::string_view body, std::string_view name);

}  // namespace server::FormField
