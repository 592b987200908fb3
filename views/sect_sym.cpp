// C:NRV_PLANX_SECTSYM: section symbols in plan. The start symbol is dragged to its point, the
// direction marker turned to the side the section looks at, the section line drawn with PLINE
// from the marker, and the end symbol slid along the last segment; the four are linked by
// handle and remember the UCS they were drawn in.
#include "views/sect.h"

#include "core/context.h"
#include "core/defdb.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/blkins.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xform.h"
#include "drawing/xtag.h"
#include "views/elev_cmd.h"

#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using planx::settings;

namespace {

// Draws linked section symbols one after another until a prompt is cancelled or a step fails. The
// command finds the blocks and resolves layer, colour, material and scale once; each pass then
// copies these prepared inserts into fresh records. Within a pass the order matters: the marker
// takes the start symbol's point and scale, the polyline sets out from the marker, and the end
// symbol takes the direction of the last segment. The handles are known only when all four
// entities are in the drawing, so the links go on in a last round of modifies.
constexpr double pi = std::numbers::pi;
// The viewport command looks for the same tag number and reads the handles by position, so the
// number and the order start, marker, polyline, end must change in both places.
constexpr int links_tag = 10030;
constexpr int ucs_tag = 12015;

// The records of one symbol; their extended data is released with them.
struct symbol_recs {
    insert_rec start_rec, marker_rec, end_rec;
    owned_rec<ent_polyline, ent_init_polyline> pline_rec;
    ent_insert& start = start_rec.r;
    ent_insert& marker = marker_rec.r;
    ent_insert& end = end_rec.r;
    ent_polyline& pline = pline_rec.r;
};

int find_block(ent_insert& rec, const char* block) {
    std::string name = block;
    if (!blk_find("01", name, nullptr, 1, 1)) return 0;
    ent_set_text(rec.block, name.c_str());
    return 1;
}

// Places the insert and reads it back in the UCS. 0 on cancel or failure.
int place(ent_insert& rec, int flags) {
    ads_name made = {0, 0};
    if (blk_insert(nullptr, rec, flags, nullptr, made, nullptr) != 1 || ads_name_nil(made)) return 0;
    // The read overwrites the record, so the material chosen for the symbol is kept aside and put
    // back over what the read delivered.
    const ent_header keep = rec.h;
    int found = 0;
    if (!ent_read_insert(made, rec, COORD_UCS, nullptr, &found) || !found) return 0;
    std::memcpy(rec.h.material, keep.material, sizeof rec.h.material);
    return 1;
}

resbuf* point_item(int code, const ads_point p) {
    resbuf* rb = ads_newrb(code);
    if (rb) ads_point_set(p, rb->resval.rpoint);
    return rb;
}

// The two groups of the symbol onto one record's extended data.
void put_links(resbuf** xdata, const std::vector<std::string>& handles) {
    xtag_set_text_group(xdata, links_tag, 1005, handles, nullptr);
    ads_point org = {0, 0, 0}, xdir = {1, 0, 0}, ydir = {0, 1, 0};
    getvar_point("UCSORG", org);
    getvar_point("UCSXDIR", xdir);
    getvar_point("UCSYDIR", ydir);
    // Origin, X axis and Y axis become three 1010 items in that order; each is linked only when
    // the one before it exists, as point_item gives null when no buffer is to be had.
    resbuf* group = point_item(1010, org);
    if (group) group->rbnext = point_item(1010, xdir);
    if (group && group->rbnext) group->rbnext->rbnext = point_item(1010, ydir);
    xdata_wrap_group(&group);
    xtag_put(xdata, ucs_tag, group, nullptr);
}

// Sends one more point to the running PLINE with object snaps off. 0 after reporting.
int pline_point(const ads_point p) {
    var_push_int("OSMODE", 0);
    elev_cmd next;
    const int ok = next.point2d(p).send("_.PLINE");
    var_pop("OSMODE");
    return ok;
}

// One symbol drawn and linked. 0 ends the command.
int draw_symbol(symbol_recs& r, double s, int att_flag, double snapang, int orthomode) {
    r.start.xscale = r.start.yscale = r.start.zscale = s;
    // The pass before leaves ortho on and the snap angle along its last segment, so both are set
    // again for a free drag.
    setvar_int("ORTHOMODE", 0);
    setvar_real("SNAPANG", snapang);
    if (!place(r.start, att_flag + BLKINS_VPSCALE + BLKINS_DRAG)) return 0;
    ads_point_set(r.start.point, r.marker.point);
    r.marker.xscale = r.start.xscale;
    r.marker.yscale = r.start.yscale;
    r.marker.zscale = r.start.zscale;
    r.marker.rotation = ucs_angle_to_wcs(0.0);
    setvar_int("ORTHOMODE", orthomode);
    if (!place(r.marker, BLKINS_ROTATE_NO_BP)) return 0;
    // With ortho on, the first segment runs along or square to the marker's direction.
    setvar_real("SNAPANG", wcs_angle_to_ucs(r.marker.rotation));
    setvar_int("ORTHOMODE", 1);
    ads_point p;
    ads_point_set(r.marker.point, p);
    if (!prompt_point(1, nullptr, r.marker.point, "\nSection line to point: ", p, nullptr, nullptr, nullptr)) return 0;
    const double a = ads_angle(r.marker.point, p);
    // The direction to the left of the line tells which way the end symbol faces. In the world
    // UCS, a line at 3 pi / 2 gives a sum of 2 pi, which the loop brings to 0; a marker turned to
    // 0 then gives side 1, and a marker at pi gives -1.
    double b = a + pi / 2;
    while (b > 2 * pi - settings().fuzzreal_tol) b -= 2 * pi;
    const int side = sect_angles_equal(r.marker.rotation, ucs_angle_to_wcs(b)) ? 1 : -1;
    const double m = r.marker.xscale;
    ads_point start;
    // For a marker scale of 96 the line starts 48 from the marker's point and is 6 wide; the empty
    // answer after _Width takes the offered end width, which equals the start width.
    ads_polar(r.marker.point, a, m / 2, start);
    al_put_current(r.marker.h.layer, r.marker.h.ltype, r.marker.h.color);
    var_push_int("OSMODE", 0);
    elev_cmd pline;
    const int begun = pline.text("_.PLINE").point2d(start).text("_Width").real(m / 16).text("").point2d(p).send("_.PLINE");
    var_pop("OSMODE");
    if (!begun) return 0;
    double last_angle = ads_angle(start, p);
    ads_point last;
    ads_point_set(p, last);
    for (;;) {
        ads_point q;
        ads_point_set(last, q);
        int none = 0;
        if (!prompt_point(0, nullptr, last, "\nTo point: ", q, nullptr, &none, nullptr)) {
            host_cmd(nullptr);
            return 0;
        }
        if (none) break;
        if (!pline_point(q)) return 0;
        last_angle = ads_angle(last, q);
        ads_point_set(q, last);
    }
    host_cmd(nullptr);
    al_pop_current();
    ads_name made;
    int found = 0;
    if (ads_entlast(made) != RTNORM || !ent_read_polyline(made, r.pline, COORD_UCS, nullptr, &found) || !found)
        return 0;
    ads_point_set(last, r.end.point);
    r.end.xscale = m;
    // A negative Y scale mirrors the end symbol across the line, so it looks to the side the
    // marker shows.
    r.end.yscale = m * side;
    r.end.zscale = m;
    r.end.rotation = ucs_angle_to_wcs(last_angle);
    if (!place(r.end, 0)) return 0;
    ads_redraw(r.pline.h.ename, 1);
    {
        ss_owner set;
        ads_name end_name;
        ss_new_last(set.ss, end_name);
        setvar_real("SNAPANG", last_angle);
        setvar_int("ORTHOMODE", 1);
        // RETURN leaves the arrow at the line's end; a cancel ends the command.
        if (ss_drag_move(last, "Section arrow location", set.ss, nullptr, DRAG_F_NO_BP_MOVE) == 0) return 0;
    }
    found = 0;
    // The drag moved the entity but not the record; without this read the modify below would put
    // the symbol back at the line's end.
    if (!ent_read_insert(r.end.h.ename, r.end, COORD_UCS, nullptr, &found) || !found) return 0;
    ads_redraw(r.pline.h.ename, 1);
    const std::vector<std::string> handles = {r.start.h.handle, r.marker.h.handle, r.pline.h.handle, r.end.h.handle};
    for (resbuf** x : {&r.start.xdata, &r.marker.xdata, &r.pline.xdata, &r.end.xdata}) put_links(x, handles);
    return entmake_insert(r.start, ENT_MODIFY, COORD_UCS) && entmake_insert(r.marker, ENT_MODIFY, COORD_UCS) &&
           entmake_polyline(r.pline, ENT_MODIFY, COORD_UCS) && entmake_insert(r.end, ENT_MODIFY, COORD_UCS);
}

}  // namespace

int cmd_sectsym() {
    cmd_entry(CMD_XDATA | CMD_HANDLES);
    ent_insert start, marker, end;
    ent_init_insert(start);
    ent_init_insert(marker);
    ent_init_insert(end);
    if (!find_block(start, "01psbb01") || !find_block(marker, "01psel01") || !find_block(end, "01pssf01")) {
        cmd_exit();
        return RSRSLT;
    }
    std::string group, layer, ltype, material;
    al_group(2031, group);
    int color = 256;
    al_resolve("Section symbol", group.c_str(), layer, &color, ltype, material);
    ent_set_text(start.h.layer, layer.c_str());
    ent_set_text(start.h.ltype, ltype.c_str());
    ent_set_text(start.h.material, material.c_str());
    start.h.color = color;
    start.rotation = ucs_angle_to_wcs(0.0);
    ent_copy_header(marker.h, start.h, 0, 0);
    ent_copy_header(end.h, start.h, 0, 0);
    double s = 1.0;
    defdb_real(1002, &s, 1);
    int att_flag = 0;
    att_style(3013, &att_flag);
    var_push_real("THICKNESS", 0.0);
    double snapang = 0.0;
    getvar_real("SNAPANG", &snapang);
    // Pushing the value just read changes nothing, but puts the user's setting on the variable
    // stack before draw_symbol alters it with plain setvar calls.
    var_push_real("SNAPANG", snapang);
    int orthomode = 0;
    getvar_int("ORTHOMODE", &orthomode);
    var_push_int("ORTHOMODE", orthomode);
    for (;;) {
        // New records for each symbol: placing fills them with handles and points, while the three
        // prepared inserts stay as they were.
        symbol_recs r;
        r.start = start;
        r.marker = marker;
        r.end = end;
        if (!draw_symbol(r, s, att_flag, snapang, orthomode)) break;
    }
    cmd_exit();
    return RSRSLT;
}
