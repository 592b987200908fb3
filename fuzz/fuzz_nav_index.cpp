// The navigator's index reader on arbitrary text: every read that succeeds holds a division; each
// group's view lists hold only items of their view, each followed by the group's function items in
// file order; no name is longer than a line. Nothing may crash, hang or leak. Links
// planxtool_navigator.
#include "fuzz/fuzz_tree.h"
#include "navigator/nav_files.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void setup() {
    static const bool done = [] {
        fuzz_scratch("navx");
        nlist_add(slot_of(planx::dirs().sld_dirs), "C:\\PLANX\\SLDS", NLIST_LAST);
        return true;
    }();
    (void)done;
}

bool same(const nav_item& a, const nav_item& b) {
    return a.slide == b.slide && a.block == b.block && a.data_file == b.data_file && a.tag == b.tag && a.view == b.view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setup();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    nav_index index;
    const int ok = nvx_parse(in, index);
    if ((ok == 1) != !index.empty()) __builtin_trap();
    const int codes[4] = {NAV_VIEW_PLAN, NAV_VIEW_ELEV, NAV_VIEW_QUICK, NAV_VIEW_FULL};
    for (const nav_division& d : index) {
        if (d.name.size() > 499) __builtin_trap();
        for (const nav_group& g : d.groups) {
            if (g.name.size() > 499) __builtin_trap();
            for (const nav_item& f : g.functions)
                if (f.view != NAV_VIEW_FUNC) __builtin_trap();
            for (std::size_t v = 0; v < 4; ++v) {
                const auto& list = g.views[v];
                if (list.size() < g.functions.size()) __builtin_trap();
                const std::size_t own = list.size() - g.functions.size();
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const nav_item& it = list[i];
                    if (it.block.size() > 499 || it.slide.size() > 499) __builtin_trap();
                    if (i < own ? it.view != codes[v] : !same(it, g.functions[i - own])) __builtin_trap();
                }
            }
        }
    }
    return 0;
}
