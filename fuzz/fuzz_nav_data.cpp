// The navigator's data-file readers on arbitrary text, for the tag of the text's first section
// header: the entry read for insertion keeps its fields within their sizes, has no FUNC items or
// all 25, at most 10 record styles in ascending order; the entry read for display keeps its lines
// single. Reading twice gives the same entry. Nothing may crash, hang or leak. Links
// planxtool_navigator.
#include "core/names.h"
#include "fuzz/fuzz_tree.h"
#include "navigator/nav_files.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void setup() {
    static const bool done = [] {
        fuzz_scratch("navi");
        nlist_add(slot_of(planx::dirs().sld_dirs), "C:\\PLANX\\SLDS", NLIST_LAST);
        nlist_add(slot_of(planx::dirs().blk_dirs), "C:\\PLANX\\BLKS", NLIST_LAST);
        return true;
    }();
    (void)done;
}

std::string first_tag(const std::string& text) {
    const std::size_t at = text.find("\n**");
    if (text.rfind("**", 0) == 0) return text.substr(2, text.find('\n') - 2);
    if (at == std::string::npos) return "t";
    const std::size_t end = text.find('\n', at + 1);
    return text.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3);
}

struct snapshot {
    std::string all;
};

snapshot take(const nav_entry& e, int kind, const std::string& lisp) {
    std::string s = e.group + "|" + e.block_path + "|" + e.swap_2d + "|" + e.swap_3d + "|" + e.swap_quick + "|" +
                    std::to_string(kind) + "|" + lisp + "|" + std::to_string(e.has_height);
    for (const std::string& i : e.items) s += "," + i;
    for (const nlist* a = e.attributes.get(); a; a = a->NEXT) s += std::string(";") + a->STR1 + "=" + a->STR2;
    for (const nlist* r = e.records.get(); r; r = r->NEXT) s += std::string(":") + r->STR1;
    return {s};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setup();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string tag = first_tag(text);
    snapshot first;
    for (int pass = 0; pass < 2; ++pass) {
        std::istringstream in(text);
        nav_entry e;
        e.block_path = "blk";
        e.view = NAV_VIEW_PLAN;
        int kind = 0;
        std::string lisp;
        if (!nvi_parse_entry(in, tag, e, &kind, lisp)) break;
        if (e.group.size() > nav_group_max || e.block_path.size() > nav_name_max || e.swap_2d.size() > nav_name_max ||
            e.swap_3d.size() > nav_name_max || e.swap_quick.size() > nav_name_max)
            __builtin_trap();
        if (!e.items.empty() && e.items.size() != nav_func_items) __builtin_trap();
        if (nlist_count(e.records.get()) > 10) __builtin_trap();
        for (const nlist* r = e.records.get(); r && r->NEXT; r = r->NEXT)
            if (name_icmp(r->STR1, r->NEXT->STR1) > 0) __builtin_trap();
        const snapshot now = take(e, kind, lisp);
        if (pass == 0) first = now;
        else if (now.all != first.all) __builtin_trap();
    }
    std::istringstream in(text);
    nav_display d;
    if (nvi_parse_display(in, tag, d, 1)) {
        for (const std::string& l : d.description)
            if (l.find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
