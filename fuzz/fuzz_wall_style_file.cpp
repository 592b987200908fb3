// The WAL style-file reader on arbitrary text: every read leaves a complete style (at least one
// component, one pouche per component, the PROPS of the assembly, of each component and of each
// pouche, all names unique and sorted); the style written back reads again to the same lists.
// Nothing may crash, hang or leak. Links planxwalls.
#include "core/names.h"
#include "core/settings.h"
#include "fuzz/fuzz_tree.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "wall_engine/wall_style.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path tree() {
    static std::filesystem::path root = [] {
        std::filesystem::path dir = fuzz_scratch("wal");
        fuzz_base_units({{"inches", "in"}, {"millimeters", "mm"}, {"feet", "ft"}});
        return dir;
    }();
    return root;
}

int count(const nlist* l) {
    int n = 0;
    for (; l; l = l->NEXT) ++n;
    return n;
}

// Names present, unique and ascending without regard to case.
void check_sorted(const nlist* l) {
    for (; l; l = l->NEXT) {
        if (!l->STR1) __builtin_trap();
        if (l->NEXT && (!l->NEXT->STR1 || name_icmp(l->STR1, l->NEXT->STR1) >= 0)) __builtin_trap();
    }
}

void check(const wall_tool_rec& r) {
    check_sorted(r.components.get());
    check_sorted(r.pouches.get());
    check_sorted(r.props.get());
    const int components = count(r.components.get());
    if (components < 1 || count(r.pouches.get()) != components || count(r.props.get()) != 2 * components + 1) __builtin_trap();
    for (const nlist* c = r.components.get(); c; c = c->NEXT) {
        if (std::string(c->STR1).size() > wall_component_name_max) __builtin_trap();
        if (!nlist_find_str(r.pouches.get(), c->STR1, 1)) __builtin_trap();
        if (c->INT2 < 1 || c->INT2 > 100) __builtin_trap();
    }
    const nlist* assembly = nlist_find_str(r.props.get(), wall_assembly_name, 1);
    if (!assembly || assembly->REAL != wall_assembly_id) __builtin_trap();
    if (r.description.size() > wall_description_max) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path in = tree() / "fuzz.wal", out = tree() / "back.wal";
    // The alerts of unknown units are kept by the host until cleared.
    planx::host::transcript().clear();
    {
        std::ofstream f(in, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    planx::settings().metric = static_cast<int>(size & 1);
    wall_tool_rec first;
    if (!wall_style_read_file(first, planx::fs::to_dos(in.string()).c_str())) __builtin_trap();
    check(first);
    if (!wall_style_write_file(first, planx::fs::to_dos(out.string()).c_str())) __builtin_trap();
    wall_tool_rec again;
    if (!wall_style_read_file(again, planx::fs::to_dos(out.string()).c_str())) __builtin_trap();
    check(again);
    if (count(again.components.get()) != count(first.components.get()) || wall_style_unit(again) != wall_style_unit(first) ||
        again.description != first.description)
        __builtin_trap();
    for (const nlist *a = first.components.get(), *b = again.components.get(); a && b; a = a->NEXT, b = b->NEXT)
        if (name_icmp(a->STR1, b->STR1) != 0 || a->INT1 != b->INT1 || a->INT2 != b->INT2) __builtin_trap();
    return 0;
}
