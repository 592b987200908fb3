// Strong definitions of the styled kinds' operations; they replace the weak stand-ins of the
// tool folders in this test executable.
#include "stylecmd_doubles.h"

#include "core/context.h"
#include "doors_windows/door_style.h"
#include "doors_windows/window_style.h"
#include "drawing/style_blocks.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "openings/casing_style.h"
#include "platform/fs/fs_file.h"
#include "records/rec_style.h"
#include "stairs_roofs/stair_style.h"
#include "walls/wall_style.h"

#include <algorithm>
#include <sstream>

namespace stylecmd_test {

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
std::vector<std::string>& styles_in_use() {
    static std::vector<std::string> s;
    return s;
}
int refuse_files = 0;

namespace {

work_record& work() { return *static_cast<work_record*>(cur_tool); }

void reset(const char*) {
    work().description = standard_description;
    work().size = standard_size;
}

void decode(const char* kind, resbuf* xdata) {
    reset(kind);
    xtag_get_string(xdata, STYLE_TAG_DESCRIPTION, work().description, 1);
    xtag_get_real(xdata, TAG_SIZE, &work().size, 1);
}

void encode(const char*, const char* name, resbuf** out, const nlist* blocks, bool with_blocks) {
    *out = nullptr;
    xtag_set_string(out, STYLE_TAG_NAME, name, nullptr);
    xtag_set_string(out, STYLE_TAG_DESCRIPTION, work().description.c_str(), nullptr);
    xtag_set_real(out, TAG_SIZE, work().size, nullptr);
    if (with_blocks) style_put_blocks(out, blocks);
}

// A style file of two lines: "DESCRIPTION=text" and "SIZE=number".
int write_file(const char* kind, const char* path) {
    calls().push_back(std::string(kind) + " write");
    if (refuse_files) return 0;
    std::ofstream out = planx::fs::open_out(path);
    if (!out) return 0;
    out << "DESCRIPTION=" << work().description << "\nSIZE=" << work().size << "\n";
    return out.good() ? 1 : 0;
}

int read_file(const char* kind, const char* path) {
    calls().push_back(std::string(kind) + " read");
    reset(kind);
    if (refuse_files) return 0;
    std::ifstream in = planx::fs::open_in(path);
    if (!in) return 0;
    bool described = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("DESCRIPTION=", 0) == 0) {
            work().description = line.substr(12);
            described = true;
        } else if (line.rfind("SIZE=", 0) == 0) {
            work().size = std::stod(line.substr(5));
        }
    }
    return described ? 1 : 0;
}

// A generated insert carries its style's name and two sizes; doors and casings also give the
// extra real, windows and stairs none.
int index_block(resbuf* xdata, nlist* node, bool extra) {
    std::string style;
    if (!xtag_get_string(xdata, TAG_INSERT_STYLE, style, 0)) return 0;
    nlist_set_str(&node->STR2, style.c_str());
    double w = 0, h = 0;
    xtag_get_real(xdata, TAG_SIZE, &w, 0);
    xtag_get_real(xdata, TAG_HEIGHT, &h, 0);
    node->POINT[0] = w;
    node->POINT[1] = h;
    node->POINT[2] = w + h;
    node->INT1 = 1;
    node->INT2 = 2;
    node->REAL = 0.5;
    if (extra) {
        if (!node->RB) node->RB = ads_newrb(RTREAL);
        node->RB->resval.rreal = h / 2;
    }
    return 1;
}

// The tool would regenerate the objects of the changed styles; the double counts those styles.
long update_changed(const style_kind& kind) {
    long n = 0;
    for (const nlist* s = style_list; s; s = s->NEXT)
        if (s->INT2 == 1) ++n;
    calls().push_back(kind.display_name + " update " + std::to_string(n));
    return n;
}

void merge_part(int code, const char* kind) {
    calls().push_back(std::string(kind) + "_style_merge");
    work_record r;
    style_kind_init(code, r.kind);
    void* outer = cur_tool;
    cur_tool = &r;
    style_merge_part(r.kind, update_changed);
    cur_tool = outer;
}

int unused(const char* name) {
    const auto& used = styles_in_use();
    return std::find(used.begin(), used.end(), name) == used.end() ? 1 : 0;
}

}  // namespace
}  // namespace stylecmd_test

using namespace stylecmd_test;

#define BLOCK_KIND(p, code, extra)                                                                        \
    void p##_style_reset() { reset(#p); }                                                                 \
    void p##_style_from_xdata(resbuf* x) { decode(#p, x); }                                               \
    void p##_style_to_xdata(const char* n, resbuf** o, const nlist* b) { encode(#p, n, o, b, true); }     \
    int p##_style_write_file(const char* path) { return write_file(#p, path); }                          \
    int p##_style_read_file(const char* path) { return read_file(#p, path); }                            \
    int p##_style_index_block(resbuf* x, nlist* n) { return index_block(x, n, extra); }                   \
    void p##_style_merge() { merge_part(code, #p); }                                                      \
    int p##_style_save_mesh() { return style_mesh_write(work().kind); }
BLOCK_KIND(window, STYLE_WINDOW, false)
BLOCK_KIND(door, STYLE_DOOR, true)
BLOCK_KIND(stair, STYLE_STAIR, false)
BLOCK_KIND(casing, STYLE_CASING, true)

#define PLAIN_KIND(p, code, unused_name)                                                           \
    void p##_style_reset() { reset(#p); }                                                          \
    void p##_style_from_xdata(resbuf* x) { decode(#p, x); }                                        \
    void p##_style_to_xdata(const char* n, resbuf** o) { encode(#p, n, o, nullptr, false); }       \
    int p##_style_write_file(const char* path) { return write_file(#p, path); }                   \
    int p##_style_read_file(const char* path) { return read_file(#p, path); }                     \
    int unused_name(const char* name) { return unused(name); }                                     \
    void p##_style_merge() { merge_part(code, #p); }                                               \
    int p##_style_save_mesh() { return style_mesh_write(work().kind); }
PLAIN_KIND(wall, STYLE_WALL, wall_style_unused)
PLAIN_KIND(rec, STYLE_RECORD, rec_style_is_unused)
