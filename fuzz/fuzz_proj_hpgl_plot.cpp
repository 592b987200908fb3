// The HPGL plot-file reader on arbitrary bytes: commands of any length, split anywhere across the
// reader's fills, without their end or with none at all. The reader either completes the block or
// abandons it; a completed block holds only LINEs whose colour is BYLAYER or a pen of 1 to 8, all
// in the plane Z 0. Nothing may crash, hang or leak. Links planxtool_views.
#include "fuzz/fuzz_tree.h"
#include "host/session/in_source.h"
#include "platform/fs/fs_path.h"
#include "views/proj_tool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& file() {
    static const std::string path = [] {
        std::filesystem::path dir = fuzz_scratch("proj_hpgl");
        planx::host::input::source().set_lines({});
        return (dir / "fuzz.plt").string();
    }();
    return path;
}

const resbuf* group(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

// Every entity of the block checked; the block's name from the table.
void check_block(const std::string& name) {
    resbuf* head = ads_tblsearch("BLOCK", name.c_str(), 0);
    if (!head) __builtin_trap();
    const resbuf* first = group(head, -2);
    ads_name e = {0, 0};
    if (first) {
        e[0] = first->resval.rlname[0];
        e[1] = first->resval.rlname[1];
    }
    ads_relrb(head);
    while (first) {
        resbuf* l = ads_entget(e);
        const resbuf* type = group(l, 0);
        if (!type || !type->resval.rstring) __builtin_trap();
        if (std::strcmp(type->resval.rstring, "ENDBLK") == 0) {
            ads_relrb(l);
            break;
        }
        if (std::strcmp(type->resval.rstring, "LINE") != 0) __builtin_trap();
        const resbuf* c = group(l, 62);
        const int color = c ? c->resval.rint : 256;
        if (color != 256 && (color < 1 || color > 8)) __builtin_trap();
        const resbuf* a = group(l, 10);
        const resbuf* b = group(l, 11);
        if (!a || !b || a->resval.rpoint[2] != 0.0 || b->resval.rpoint[2] != 0.0) __builtin_trap();
        ads_relrb(l);
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    proj_tool t;
    t.plot_path = planx::fs::to_dos(file());
    t.insert_name = "fz";
    t.create_insert = 1;
    t.ascii = 0;
    std::string name;
    const int rc = hpgl_plot_read(t, name, 1016.0);
    if (rc != 0 && rc != 1) __builtin_trap();
    if (rc == 1) {
        if (name != "fz") __builtin_trap();
        check_block(name);
    }
    return 0;
}
