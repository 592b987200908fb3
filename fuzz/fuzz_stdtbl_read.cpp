// The standards-table reader on arbitrary text: the section named by the first line of the input
// is read from the rest. Nothing may crash, hang or leak, and every entry read has its display
// text and a finite value. Links planxcore.
#include "core/settings.h"
#include "core/stdtbl.h"
#include "host/session/tr_transcript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void check(const nlist* list) {
    for (const nlist* n = list; n; n = n->NEXT)
        if (!n->STR1 || !*n->STR1 || !std::isfinite(n->REAL)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        // Messages go nowhere and are not kept: the run is long.
        planx::host::transcript().set_output(nullptr);
        planx::host::transcript().set_capture(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t cut = text.find('\n');
    std::string tag = cut == std::string::npos ? text : text.substr(0, cut);
    std::istringstream in(cut == std::string::npos ? std::string() : text.substr(cut + 1));
    // The unknown-key notices too.
    planx::settings().spy = size % 2;
    stdtbl_data table;
    int found = stdtbl_parse(in, tag.c_str(), "FUZZ.TBL", table);
    for (int i = 0; i < 3; ++i) {
        check(table.vi[i].get());
        check(table.vm[i].get());
        if (!found && (table.vi[i].get() || table.vm[i].get())) __builtin_trap();
    }
    return 0;
}
