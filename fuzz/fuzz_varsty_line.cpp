// The variable-style line reader on arbitrary lines (system- and dimension-variable style files).
// Nothing may crash, hang or leak; a line read with a value is written back as a line that reads
// to the same value and is written again the same way. Links planxtool_drafting.
#include "ads.h"
#include "core/rbuf.h"
#include "drafting/varsty_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void release(resbuf& rb) {
    if (rb.restype != RTNONE && dxf_restype(rb.restype) == RTSTR) std::free(rb.resval.rstring);
    rb.restype = RTNONE;
}

void check(const std::string& line) {
    std::string name;
    resbuf rb{};
    int none = 0;
    if (!var_line_parse(line, name, rb, &none)) {
        if (dxf_restype(rb.restype) != RTSTR) rb.restype = RTNONE;
        release(rb);
        return;
    }
    if (none) return;
    std::string text;
    const int code = rb.restype;
    if (!var_line_text(name.c_str(), code, rb, text) || text.empty() || text.back() != '\n') __builtin_trap();
    release(rb);
    std::string again_name;
    resbuf again{};
    int again_none = 0;
    if (!var_line_parse(std::string_view(text).substr(0, text.size() - 1), again_name, again, &again_none))
        __builtin_trap();
    if (again_none || again.restype != code) __builtin_trap();
    // The name keeps no comma of its own after reading; the value is written back the same way.
    std::string twice;
    var_line_text(again_name.c_str(), again.restype, again, twice);
    if (twice != text) __builtin_trap();
    release(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    while (std::getline(in, line)) check(line);
    return 0;
}
