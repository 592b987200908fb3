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

// Defines the style operations of the six kinds under the names the tools use. Two macros generate
// them, one for kinds with blocks and one for walls and records, and the generated functions pass
// the kind's name to shared helpers. Those helpers work on the record cur_tool points to, so one
// must be hung there before an operation that reads or changes style values. Tests steer the
// doubles through styles_in_use() and refuse_files and read what happened from calls(); nothing
// here clears these between tests.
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

// cur_tool is untyped, so it must be non-null and point to a work_record.
work_record& work() { return *static_cast<work_record*>(cur_tool); }

// The kind's name is ignored here and in the next two helpers, because all kinds share one record
// layout.
void reset(const char*) { record_reset(work()); }
void decode(const char*, resbuf* xdata) { record_decode(work(), xdata); }
void encode(const char*, const char* name, resbuf** out, const nlist* blocks, bool with_blocks) {
    record_encode(work(), name, out, blocks, with_blocks);
}

// A style file of two lines: "DESCRIPTION=text" and "SIZE=number".
int write_file(const char* kind, const char* path) {
    // Logged before the refusal check, so a refused attempt still shows in calls().
    calls().push_back(std::string(kind) + " write");
    if (refuse_files) return 0;
    std::ofstream out = planx::fs::open_out(path);
    if (!out) return 0;
    // The stream's default format keeps six significant digits: 36.0 is written as 36.
    out << "DESCRIPTION=" << work().description << "\nSIZE=" << work().size << "\n";
    return out.good() ? 1 : 0;
}

int read_file(const char* kind, const char* path) {
    calls().push_back(std::string(kind) + " read");
    // Resetting before any check means a failed read leaves the built-in values, not those of the
    // previous style.
    reset(kind);
    if (refuse_files) return 0;
    std::ifstream in = planx::fs::open_in(path);
    if (!in) return 0;
    bool described = false;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 matches only at the start of the line; 12 and 5 below are the
        // lengths of the two keys.
        if (line.rfind("DESCRIPTION=", 0) == 0) {
            work().description = line.substr(12);
            described = true;
        } else if (line.rfind("SIZE=", 0) == 0) {
            work().size = std::stod(line.substr(5));
        }
    }
    // The description is required. A file without a size still succeeds and keeps the built-in 36.
    return described ? 1 : 0;
}

// The tool would regenerate the objects of the changed styles; the double counts those styles.
long update_changed(const style_kind& kind) {
    // Only entries whose INT2 is 1 count as changed, so a door list with two of them logs "door
    // update 2".
    long n = 0;
    for (const nlist* s = style_list; s; s = s->NEXT)
        if (s->INT2 == 1) ++n;
    calls().push_back(kind.display_name + " update " + std::to_string(n));
    return n;
}

void merge_part(int code, const char* kind) {
    calls().push_back(std::string(kind) + "_style_merge");
    // The merge works on a record of its own, so the values in the caller's record survive it.
    work_record r;
    style_kind_init(code, r.kind);
    void* outer = cur_tool;
    cur_tool = &r;
    style_merge_part(r.kind, update_changed);
    // Must be put back before returning, since r ends with this function.
    cur_tool = outer;
}

// Gives 1 for unused and 0 for used; names are compared exactly, case included.
int unused(const char* name) {
    const auto& used = styles_in_use();
    return std::find(used.begin(), used.end(), name) == used.end() ? 1 : 0;
}

}  // namespace
}  // namespace stylecmd_test

using namespace stylecmd_test;

// The kind's name is used twice: pasted into the function names and, through #p, as the text
// logged in calls(). With door it defines door_style_merge, which logs "door_style_merge". The
// last argument only decides whether indexing an insert fills the extra real.
#define BLOCK_KIND(p, code, extra)                                                                        \
    void p##_style_reset() { reset(#p); }                                                                 \
    void p##_style_from_xdata(resbuf* x) { decode(#p, x); }                                               \
    void p##_style_to_xdata(const char* n, resbuf** o, const nlist* b) { encode(#p, n, o, b, true); }     \
    int p##_style_write_file(const char* path) { return write_file(#p, path); }                          \
    int p##_style_read_file(const char* path) { return read_file(#p, path); }                            \
    int p##_style_index_block(resbuf* x, nlist* n) { return index_generated(x, n, true, extra); }                   \
    void p##_style_merge() { merge_part(code, #p); }                                                      \
    int p##_style_save_mesh() { return style_mesh_write(work().kind); }
// Expanded at global scope, outside the test namespace, where the tools' functions are looked up;
// the using directive above lets the bodies reach the helpers.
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
