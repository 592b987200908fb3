// The dialog-language reader on arbitrary text: it must refuse with a DclError or give dialogs, never
// crash, hang or leak. Includes of a.dcl and b.dcl answer the input itself, so cycles are reached too.
#include "host/dcl/dcl_resolve.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

using namespace planx::host::dcl;

namespace {

const ParsedFile* base() {
    static const ParsedFile* b = [] {
        std::ifstream in(std::string(PLANX_HOST_DATA) + "/base.dcl", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        static ParsedFile parsed = dcl_parse(text, "base.dcl");
        return &parsed;
    }();
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SourceReader read = [&](const std::string& ref, const std::string&) -> std::optional<SourceText> {
        if (ref == "a.dcl" || ref == "b.dcl") return SourceText{ref, text};
        return std::nullopt;
    };
    try {
        LoadedFile f = dcl_load_text("fuzz.dcl", text, read, base());
        size_t tiles = 0;
        for (const auto& [name, node] : f.dialogs) tiles += node.children.size() + name.size();
        if (tiles == static_cast<size_t>(-1)) return 1;
    } catch (const DclError& e) {
        if (e.message().empty()) __builtin_trap();
    }
    return 0;
}
