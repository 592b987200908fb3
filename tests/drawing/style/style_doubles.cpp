// Strong definitions of the styled kinds' operations; they replace the weak stand-ins of the
// tool folders in this test executable.
#include "style_doubles.h"

#include "core/context.h"
#include "doors_windows/door_style.h"
#include "doors_windows/window_style.h"
#include "drafting/parl_opening.h"
#include "drawing/style_blocks.h"
#include "drawing/style_mesh.h"
#include "drawing/xtag.h"
#include "openings/casing_style.h"
#include "records/rec_style.h"
#include "stairs_roofs/stair_style.h"
#include "walls/wall_style.h"

namespace style_test {

// Gives each styled kind a set of operations that log their own name in calls() and then work on
// the record hung on cur_tool. Two macros stamp out the functions for each kind's prefix and
// forward them to the shared reset, decode, encode and save helpers, so the kinds differ only in
// block handling. The two parallel-line functions also log their call, and answer with
// parl_result. A record must hang on cur_tool before any of the forwarded operations runs.
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
// One value answers both parallel-line functions, so a test sets it to choose their result.
int parl_result = 1;

namespace {

// The cast is unchecked: cur_tool must point to a work_record, which StyleTest::use arranges.
work_record& work() { return *static_cast<work_record*>(cur_tool); }

void reset(const char* kind) {
    calls().push_back(std::string(kind) + "_style_reset");
    record_reset(work());
}

void decode(const char* kind, resbuf* xdata) {
    calls().push_back(std::string(kind) + "_style_from_xdata");
    record_decode(work(), xdata);
}

// Block kinds pass their list with with_blocks true, even when the list is null. Plain kinds pass
// null and false.
void encode(const char* kind, const char* name, resbuf** out, const nlist* blocks, bool with_blocks) {
    calls().push_back(std::string(kind) + "_style_to_xdata");
    record_encode(work(), name, out, blocks, with_blocks);
}

// The kind text only labels the log entry; the mesh is written for the kind stored in the hung
// record.
int save(const char* kind) {
    calls().push_back(std::string(kind) + "_style_save_mesh");
    return style_mesh_write(work().kind);
}

}  // namespace
}  // namespace style_test

using namespace style_test;

// The four kinds with generated blocks.
#define BLOCK_KIND(p, sizes, extra)                                                                       \
    void p##_style_reset() { reset(#p); }                                                                 \
    void p##_style_from_xdata(resbuf* x) { decode(#p, x); }                                               \
    void p##_style_to_xdata(const char* n, resbuf** o, const nlist* b) { encode(#p, n, o, b, true); }     \
    int p##_style_write_file(const char*) { return 1; }                                                  \
    int p##_style_read_file(const char*) { return 1; }                                                   \
    int p##_style_index_block(resbuf* x, nlist* n) { return index_generated(x, n, sizes, extra); }            \
    void p##_style_merge() {}                                                                             \
    int p##_style_save_mesh() { return save(#p); }
// The two flags go unchanged to index_generated. For door, the macro yields
// door_style_index_block, which calls it with true and true, and door_style_reset, which logs
// "door_style_reset". The file operations and the merge do no work.
BLOCK_KIND(window, true, false)
BLOCK_KIND(door, true, true)
BLOCK_KIND(stair, false, false)
BLOCK_KIND(casing, true, true)

#define PLAIN_KIND(p, unused)                                                                      \
    void p##_style_reset() { reset(#p); }                                                          \
    void p##_style_from_xdata(resbuf* x) { decode(#p, x); }                                        \
    void p##_style_to_xdata(const char* n, resbuf** o) { encode(#p, n, o, nullptr, false); }       \
    int p##_style_write_file(const char*) { return 1; }                                           \
    int p##_style_read_file(const char*) { return 1; }                                            \
    int unused(const char*) { return 1; }                                                          \
    void p##_style_merge() {}                                                                      \
    int p##_style_save_mesh() { return save(#p); }
PLAIN_KIND(wall, wall_style_unused)
PLAIN_KIND(rec, rec_style_is_unused)

int parl_opening_update(ent_insert&, ent_insert& now, int sills) {
    // The call is logged before the result is returned, so a test sees it even when parl_result
    // stands for a refusal.
    calls().push_back("parl_opening_update sills=" + std::to_string(sills));
    now.point[2] += 100.0;  // the cut may move the record; the swap keeps its own Z
    return parl_result;
}

int parl_opening_casing_recut(ent_insert&, double old_width, double new_width, int sills) {
    // Widths are cut to whole numbers in the log, so 36.9 to 40.0 reads "36->40".
    calls().push_back("parl_opening_casing_recut " + std::to_string(static_cast<int>(old_width)) + "->" +
                      std::to_string(static_cast<int>(new_width)) + " sills=" + std::to_string(sills));
    return parl_result;
}
