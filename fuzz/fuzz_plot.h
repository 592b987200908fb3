// What both plot-file fuzz targets share: the input written to a scratch plot file, one reader run
// on it, and the block it completes checked entity by entity.
#pragma once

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

namespace fuzz_plot {

inline const resbuf* group(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

// Every entity of the block must be a LINE in the plane Z 0 coloured BYLAYER or by a pen of 1 to
// max_pen; the block's name from the table.
inline void check_block(const std::string& name, int max_pen) {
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
        if (color != 256 && (color < 1 || color > max_pen)) __builtin_trap();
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

using reader = int (*)(proj_tool&, std::string&, double);

// One run: the bytes become the plot file in the scratch folder `scratch`, read as ASCII or HPGL.
inline int run(const uint8_t* data, size_t size, const char* scratch, bool ascii, reader read, double unit,
               int max_pen) {
    static const std::string path = [scratch] {
        std::filesystem::path dir = fuzz_scratch(scratch);
        planx::host::input::source().set_lines({});
        return (dir / "fuzz.plt").string();
    }();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    proj_tool t;
    t.plot_path = planx::fs::to_dos(path);
    t.insert_name = "fz";
    t.create_insert = 1;
    t.ascii = ascii ? 1 : 0;
    std::string name;
    const int rc = read(t, name, unit);
    if (rc != 0 && rc != 1) __builtin_trap();
    if (rc == 1) {
        if (name != "fz") __builtin_trap();
        check_block(name, max_pen);
    }
    return 0;
}

}  // namespace fuzz_plot
