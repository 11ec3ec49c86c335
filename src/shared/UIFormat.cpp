/*
 * Copies a pattern to the output and puts the given values in the numbered places, in one pass
 * from left to right. Inserted text is not scanned again, so a value that holds "{1}" stays as it
 * is.
 */
#include "shared/UIFormat.h"

std::string fillFormat(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    fillFormat(out, pattern, values);
    return out;
}

void fillFormat(std::string& out, std::string_view pattern, std::initializer_list<std::string_view> values) {
    // Neither the pattern nor a value may be a view into `out`, as its text is gone from here on.
    out.clear();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                // "{0:n0}" and "{0:f2}" name how the value was written; the caller has written it so.
                std::string_view digits = pattern.substr(i + 1, close - i - 1);
                digits = digits.substr(0, digits.find(':'));
                // At most three digits, which keeps stoul far from overflow; "{}", "{:n0}" and
                // "{name}" are copied as written.
                if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos && digits.size() < 4) {
                    size_t index = std::stoul(std::string(digits));
                    if (index < values.size()) {
                        out += *(values.begin() + index);
                        // The loop's own step then moves past the closing brace.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
}
