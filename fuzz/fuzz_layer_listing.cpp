// The layer-listing reader on arbitrary text, in both formats, then the written and printed forms
// of what was read and a second read of the written form. Nothing may crash, hang or leak.
// Links planxcore.
#include "core/nlist.h"
#include "drawing/layerlst.h"
#include "host/session/tr_transcript.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void check_tree(const nlist* tree) {
    for (const nlist* d = tree; d; d = d->NEXT) {
        if (!d->STR1) __builtin_trap();
        for (const nlist* g = d->NESTED; g; g = g->NEXT)
            for (const nlist* l = g->NESTED; l; l = l->NEXT)
                if (!l->STR1 || !l->STR2 || !*l->STR2 || !l->STR3 || !*l->STR3) __builtin_trap();
    }
}

void written_forms(const nlist* tree) {
    std::ostringstream out, print;
    al_listing_write(out, tree);
    al_listing_print(print, tree);
    std::istringstream again(out.str());
    nlist* back = nullptr;
    // The written form is never taken for the old one.
    if (!al_listing_parse(again, &back, nullptr)) __builtin_trap();
    check_tree(back);
    nlist_free(&back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        planx::host::transcript().set_output(nullptr);
        planx::host::transcript().set_capture(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    nlist* tree = nullptr;
    std::string first;
    if (!al_listing_parse(in, &tree, &first)) {
        if (tree || first.empty() || first[0] != '%') __builtin_trap();
        al_listing_parse_old(in, first, &tree);
    }
    check_tree(tree);
    written_forms(tree);
    nlist_free(&tree);

    // The old form from the first line whatever it is.
    std::istringstream old(text);
    std::string line;
    std::getline(old, line);
    al_listing_parse_old(old, line, &tree);
    check_tree(tree);
    written_forms(tree);
    nlist_free(&tree);
    return 0;
}
