/*
 * Extracts fields from URL-encoded text and from multipart bodies. The lookup picks the format by
 * the content type: a multipart body is scanned part by part until the name matches, and anything
 * else is decoded as a query string. Malformed multipart input ends in null, while malformed
 * percent escapes are kept as they stand.
 */
#include "server/FormField.h"

#include <algorithm>
#include <cctype>

namespace server::FormField {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // "a%20b+c" becomes "a b c". An escape that is cut short or has a non-hex digit, such as
        // "%2" at the end or "%zz", is copied literally.
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The value of parameter `name` in a header value such as `multipart/form-data; boundary=xyz`.
std::string headerParam(std::string_view header, std::string_view name) {
    // Only the search uses the lowercase copy. It has the same length as the header, so its
    // offsets also fit the original, from which the value is cut with its case intact; a boundary
    // is case-sensitive.
    const std::string low = lower(header);
    const std::string key = std::string(name) + "=";
    for (size_t at = low.find(key); at != std::string::npos; at = low.find(key, at + 1)) {
        // The name must begin a parameter: looking for "name=" must not stop inside "filename=".
        if (at > 0 && low[at - 1] != ';' && low[at - 1] != ' ') continue;
        std::string_view v = header.substr(at + key.size());
        if (!v.empty() && v.front() == '"') {
            v.remove_prefix(1);
            return std::string(v.substr(0, v.find('"')));
        }
        return std::string(v.substr(0, v.find(';')));
    }
    return {};
}

std::optional<std::string> multipartField(std::string_view contentType, std::string_view body, std::string_view name) {
    const std::string boundary = headerParam(contentType, "boundary");
    if (boundary.empty()) return std::nullopt;
    const std::string delimiter = "--" + boundary;
    size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        // The closing delimiter is followed by "--" in place of a line break, so the same two
        // characters are skipped there; with no further header block after it, the search ends in
        // null.
        const size_t headersStart = at + delimiter.size() + 2;  // past the line break
        const size_t headersEnd = body.find("\r\n\r\n", headersStart);
        if (headersStart > body.size() || headersEnd == std::string_view::npos) return std::nullopt;
        // The line break before the next delimiter belongs to the delimiter, so it is not part of
        // the field's value.
        const size_t next = body.find("\r\n" + delimiter, headersEnd + 4);
        if (next == std::string_view::npos) return std::nullopt;
        const std::string_view headers = body.substr(headersStart, headersEnd - headersStart);
        const size_t disposition = lower(headers).find("content-disposition:");
        if (disposition != std::string::npos) {
            const std::string_view line = headers.substr(disposition, headers.find("\r\n", disposition) - disposition);
            if (headerParam(line, "name") == name) return std::string(body.substr(headersEnd + 4, next - headersEnd - 4));
        }
        // Skips the line break so that the next round starts on the delimiter itself.
        at = next + 2;
    }
    return std::nullopt;
}

}  // namespace

std::map<std::string, std::string> parseQuery(std::string_view query) {
    std::map<std::string, std::string> out;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const size_t eq = pair.find('=');
        // Splitting comes before decoding, so an encoded "%26" or "%3D" stays inside its name or
        // value. A pair without "=" gets an empty value, and emplace keeps the first of repeated
        // names.
        out.emplace(decode(pair.substr(0, eq)), eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1)));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return out;
}

std::optional<std::string> find(std::string_view contentType, std::string_view body, std::string_view name) {
    if (lower(contentType).rfind("multipart/form-data", 0) == 0) return multipartField(contentType, body, name);
    const auto fields = parseQuery(body);
    const auto it = fields.find(std::string(name));
    if (it == fields.end()) return std::nullopt;
    return it->second;
}

}  // namespace server::FormField
