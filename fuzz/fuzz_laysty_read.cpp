// The layer style reader on arbitrary text, as a style file and as a layer listing. Nothing may
// crash, hang or leak; every layer has a name met once (without regard to case), is marked to be
// restored, keeps or sets each state (-1, 0 or 1), and a listing sets no state. Links
// planxtool_drafting.
#include "core/nlist.h"
#include "drafting/laysty_file.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

std::string upper(const char* s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void check(const std::string& text, bool listing) {
    std::istringstream in(text);
    nlist* layers = nullptr;
    laysty_read(in, listing, &layers);
    for (const nlist* n = layers; n; n = n->NEXT) {
        if (!n->STR1 || !*n->STR1 || n->INT1 != 1) __builtin_trap();
        for (const nlist* m = layers; m != n; m = m->NEXT)
            if (upper(m->STR1) == upper(n->STR1)) __builtin_trap();
        for (double s : {n->POINT[0], n->POINT[1], n->POINT[2]})
            if (s != -1.0 && s != 0.0 && s != 1.0) __builtin_trap();
        if (listing && (n->POINT[0] != -1.0 || n->POINT[1] != -1.0 || n->POINT[2] != -1.0)) __builtin_trap();
        if (n->STR2 && !*n->STR2) __builtin_trap();
    }
    nlist_free(&layers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check(text, false);
    check(text, true);
    return 0;
}
