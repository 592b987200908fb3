// The primitive blocks of opening markers and the renaming of their older names.
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"

#include "core/hostcmd.h"
#include "core/report.h"
#include "drawing/entmake.h"
#include "drawing/tbl.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// So small that a marker scaled by its opening's width is all but invisible.
constexpr double dot_radius = 1e-7;

int make_circle(double x) {
    ent_circle c;
    ent_init_circle(c);
    c.center[0] = x;
    c.radius = dot_radius;
    return entmake_circle(c, ENT_MAKE, COORD_WCS);
}

// Dots at both ends and the middle of a unit width, so scaling an insert by the opening's width
// puts them at its jambs and centre.
int open_members() { return make_circle(0.0) && make_circle(0.5) && make_circle(1.0); }

int swing_members() {
    ent_line l;
    ent_init_line(l);
    l.end[1] = 1.0;
    ent_arc a;
    ent_init_arc(a);
    a.radius = 1.0;
    a.start_angle = 0.0;
    a.end_angle = pi / 2;
    return entmake_line(l, ENT_MAKE, COORD_WCS) && entmake_arc(a, ENT_MAKE, COORD_WCS);
}

// A block already in the drawing is kept whatever it contains. The base point at X 0.5 makes
// markers insert by the middle of the unit width.
int make_block(const char* name, int (*members)()) {
    if (tbl_exists("BLOCK", name)) return 1;
    tbl_block b;
    tbl_init_block(b);
    ent_set_text(b.name, name);
    b.base[0] = 0.5;
    if (!entmake_block(b, ENT_MAKE, COORD_WCS)) return 0;
    // The members must come between the block header and its end; on failure the cancel drops the
    // unfinished definition.
    if (!members() || !entmake_endblk(nullptr, 0)) {
        entmake_cancel();
        return 0;
    }
    return 1;
}

}  // namespace

int opening_make_primitive_blocks() {
    return make_block(opening_block_open, open_members) && make_block(opening_block_swing, swing_members);
}

// Has to run before opening_make_primitive_blocks: once the new names exist, the old blocks are
// skipped because their target name is taken. A failed rename is reported and the next one is
// still tried.
void opening_rename_old_blocks() {
    const struct {
        const char* old_name;
        const char* new_name;
    } renames[] = {{"_NRV_PLANX_PRIM_OPENING", opening_block_open}, {"_NRV_PLANX_DOOR_SWING", opening_block_swing}};
    for (const auto& r : renames) {
        if (!tbl_exists("BLOCK", r.old_name) || tbl_exists("BLOCK", r.new_name)) continue;
        if (host_cmd_texts({"_.RENAME", "_Block", r.old_name, r.new_name}) != RTNORM)
            report_u_error(msg_code::command_failed, "_.RENAME", 0);
    }
}
