/*
 * Sets up and places the drafting symbols for their commands. symbol_begin runs once and fills the
 * shared work record with properties, size and attribute flag; symbol_place then inserts from that
 * record, and symbol_line draws with the same properties. Calling either before symbol_begin would
 * use an unresolved header.
 */
#include "drafting/sym_frame.h"

#include "core/defdb.h"
#include "drafting/dr_props.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/ucs.h"

int symbol_begin(symbol_work& w, const symbol_kind& kind, const char* second_block) {
    std::string name = kind.block;
    if (!blk_find("01", name, nullptr, 1, 1)) return 0;
    if (second_block) {
        std::string second = second_block;
        if (!blk_find("01", second, nullptr, 1, 1)) return 0;
    }
    dr_resolve(kind.group_tag, kind.description, w.ins.r.h);
    // Has to follow dr_resolve, or the lines would miss the resolved layer.
    ent_copy_header(w.line.r.h, w.ins.r.h, 0, 0);
    defdb_real(kind.size_tag, &w.size, 1);
    att_style(kind.att_tag, &w.att_flag);
    return 1;
}

int symbol_place(symbol_work& w, const symbol_kind& kind, int flags, symbol_placed& out) {
    ent_insert& r = w.ins.r;
    // Set again for each symbol, since the commands use this record for their second element too.
    ent_set_text(r.block, kind.block);
    r.xscale = r.yscale = r.zscale = w.size;
    r.rotation = ucs_angle_to_wcs(0.0);
    const int rc = blk_insert(nullptr, r, flags | w.att_flag, nullptr, out.ent, nullptr);
    if (rc == 0 || rc == -3) return 0;
    insert_rec placed;
    int found = 0;
    // The centre and scale come from the finished insert, because they are settled during the
    // drag.
    if (!ent_read_insert(out.ent, placed.r, COORD_UCS, nullptr, &found) || !found) return 0;
    ads_point_set(placed.r.point, out.centre);
    out.scale = placed.r.xscale;
    return 1;
}

int symbol_line(symbol_work& w, const ads_point a, const ads_point b) {
    ads_point_set(a, w.line.r.start);
    ads_point_set(b, w.line.r.end);
    return entmake_line(w.line.r, ENT_MAKE, COORD_UCS);
}
