#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Fills the numbered places "{0}", "{1}", ... of a (localised) text with the given values; a place without a
// value stays as written. A place may name its number format ("{0:n0}", "{1:f2}"): the value is given
// already written in it.
std::string fillFormat(std::string_view pattern, std::initializer_list<std::string_view> values);
// The same into `out`, over what it held: a text redrawn often (a count-down) keeps its storage.
void fillFormat(std::string& out, std::string_view pattern, std::initializer_list<std::string_view> values);
