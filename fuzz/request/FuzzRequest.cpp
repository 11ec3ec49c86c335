// The server's request reader: the form field of a POST body (URL-encoded or multipart), the wrapped
// body's unwrapping, the bounded JSON parse and the text check of every key and string. The first
// byte picks the form: a URL-encoded body, a multipart body, or JSON text that is wrapped here first
// (a mutated wrapped body almost never keeps its digest).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/FormField.h"
#include "server/JsonField.h"
#include "server/RequestText.h"
#include "shared/Log.h"
#include "shared/WireFormat.h"

namespace {

void readField(std::string_view field) {
    const server::RequestText::Read read = server::RequestText::read(field);
    if (read.fault != server::RequestText::Fault::NONE || !read.request.is_object()) return;
    // What every page reads first.
    server::JsonField::getInt(read.request, "SEQ", 1, INT64_MAX);
    server::JsonField::getInt(read.request, "LOGINKEY", 1, INT64_MAX);
    server::JsonField::getString(read.request, "LOGDATA", 4096);
    read.request.dump();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const engine::LogCapture quiet;  // a rejected input logs why; thousands a second would drown the run
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            if (auto field = server::FormField::find("application/x-www-form-urlencoded", rest, WireFormat::FORM_FIELD))
                readField(*field);
            break;
        case 1:
            if (auto field = server::FormField::find("multipart/form-data; boundary=XyZ", rest, WireFormat::FORM_FIELD))
                readField(*field);
            break;
        default: readField(WireFormat::wrap(rest)); break;
    }
    return 0;
}
