/*
 * Places custom openings one location at a time, each as a block insert whose extended data holds
 * its sizes. The picked points are carried into the UCS of the host line, the centre is worked out
 * on that line, and one of two forms is drawn. In a wall a marker is made first, the insert stores
 * its handle, and the marker is then rewritten with the insert's handle. Between parallel lines
 * there is no marker: the insert keeps its base Z itself and the lines are cut last. The writers
 * leave the UCS changed, so the placing loop restores it after each location.
 */
#include "openings/custom_opening_place.h"

#include "core/clone_props.h"
#include "core/defdb.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/al_resolve.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_location.h"
#include "opening_model/opening_ops.h"
#include "opening_model/parl_cut.h"
#include "opening_model/wall_tags.h"
#include "opening_model/wall_ucs.h"
#include "openings/custom_opening_read.h"
#include "wall_engine/opening_fit.h"
#include "wall_engine/wall_geom.h"

#include <cmath>

using planx::settings;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int custom_opening_al_tag = 2032;
constexpr const char* custom_style = "custom";

// Where an opening goes on its wall line (UCS): its centre, the foot of the base point and the
// line's direction.
struct position {
    ads_point centre = {0, 0, 0};
    // Filled by locate only when a base point is given; otherwise it stays zero and must not be
    // read.
    ads_point base_foot = {0, 0, 0};
    double direction = 0.0;
};

// A move with ads_polar is a plan move, so a point shifted along a sloping line needs its Z taken
// from the slope again. On a line that starts at Z 0 and rises 10 over a plan length of 100, a
// point 40 from the start gets Z 4. A line with no plan length has no slope, and the point takes
// the start's Z.
void set_z_by_slope(const ent_line& line, ads_point p) {
    const double length = plan_length(line.start, line.end);
    const double slope = length > 0 ? (line.end[Z] - line.start[Z]) / length : 0.0;
    p[Z] = line.start[Z] + slope * plan_length(line.start, p);
}

// The centre of the opening on the line from the picked point, the offset from the base point
// and the justification. 0 after the message when the line cannot take it.
int locate(const custom_opening_work& rec, const ent_line& line, int base_used, ads_point near_point,
           const ads_point base, position& at) {
    at.direction = ads_angle(line.start, line.end);
    if (!find_nea_point(line.start, line.end, near_point, at.centre)) {
        style_message(-3005, nullptr, nullptr, 0);
        return 0;
    }
    // Without a base point an end opening is shifted along the line's own direction; with one,
    // away from the foot of the base point towards the picked point.
    double toward = at.direction;
    if (base_used) {
        ads_point_set(at.centre, near_point);
        if (!perp_foot_3d(base, line.start, line.end, at.base_foot)) return 0;
        toward = ads_angle(at.base_foot, near_point);
        // The offset is measured from the foot of the base point, so the picked point only tells
        // which way to go, not how far.
        ads_polar(at.base_foot, toward, rec.size_eb[CUSTOM_EB_OFFSET].value, at.centre);
        set_z_by_slope(line, at.centre);
    }
    // An odd justification means the offset gives the near end of the opening, so the centre lies
    // half a width further on: offset 24 and width 30 put it 39 from the foot. An even one leaves
    // the centre where it is.
    if (rec.justification % 2) {
        ads_polar(at.centre, toward, rec.size_eb[CUSTOM_EB_WIDTH].value / 2, at.centre);
        set_z_by_slope(line, at.centre);
    }
    return 1;
}

// End openings run with the line (5) unless a base point sends them against it (9).
int placed_justification(const custom_opening_work& rec, int base_used, const position& at) {
    if (rec.justification % 2 == 0) return rec.justification;
    if (base_used && !angles_equal_shown(ads_angle(at.base_foot, at.centre), at.direction, 1, 2))
        return OPEN_JUST_END_AGAINST;
    return OPEN_JUST_END;
}

// The insert's header elevation above a base of that Z.
double header_elevation(const custom_opening_work& rec, double base_z) {
    return rec.hdr_tog == 1 ? base_z + rec.header_height : rec.header_elevation;
}

// When true the opening's sizes become the insert's scale factors, so width 30, thickness 1.75 and
// height 80 give scales 30, 1.75 and 80; a block one unit in size then fills the opening. When
// false the block is inserted at its drawn size.
int sized_block(const custom_opening_work& rec) { return rec.scale == 1 || rec.opening_only == 1; }

// The insert record: block, properties, rotation, scales and the point at the opening's start-side
// end, set off across the wall; Z is the header's in 3D, the base's in 2D.
void insert_init(custom_opening_work& rec, ent_insert& r, const std::string& block, const ent_header& props,
                 const position& at, double base_z, double elevation) {
    ent_copy_header(r.h, props, 0, 0);
    ent_set_text(r.h.type, "INSERT");
    ent_set_text(r.block, block.c_str());
    r.rotation = ucs_angle_to_wcs(at.direction);
    r.xscale = sized_block(rec) ? rec.width() : 1.0;
    r.yscale = sized_block(rec) ? rec.thickness() : 1.0;
    r.zscale = sized_block(rec) ? rec.height() : 1.0;
    ads_point p;
    // On a line along X with the centre at (100, 0), width 30 and offset in wall 2, p becomes (85,
    // 0) and the insertion point (85, 2): a positive offset goes to the left of the line's
    // direction.
    ads_polar(at.centre, at.direction + pi, rec.width() / 2, p);
    ads_polar(p, at.direction + pi / 2, rec.offset_iw(), r.point);
    r.point[Z] = settings().draw_3d ? elevation : base_z;
}

// 12000 to 18811, the keys both forms open with.
void xdata_head(const custom_opening_work& rec, resbuf** chain) {
    xtag_set_string(chain, WALL_TAG_KIND, opening_kind_custom, xtag_default_app);
    xtag_set_string(chain, WALL_TAG_STYLE, custom_style, xtag_default_app);
    xtag_set_int(chain, OPEN_TAG_SCALE_FLAG, rec.scale, xtag_default_app);
    xtag_set_real(chain, OPEN_TAG_HEIGHT, rec.size_eb[CUSTOM_EB_HEIGHT].value, xtag_default_app);
    xtag_set_real(chain, OPEN_TAG_WIDTH, rec.size_eb[CUSTOM_EB_WIDTH].value, xtag_default_app);
    xtag_set_real(chain, OPEN_TAG_THICKNESS, rec.size_eb[CUSTOM_EB_THICKNESS].value, xtag_default_app);
}

// 18803 to 18805.
void xdata_sizes(const custom_opening_work& rec, double header, resbuf** chain) {
    xtag_set_real(chain, OPEN_TAG_HEADER, header, xtag_default_app);
    xtag_set_real(chain, OPEN_TAG_OFFSET_IN, rec.size_eb[CUSTOM_EB_OFFSET_IW].value, xtag_default_app);
    xtag_set_real(chain, OPEN_TAG_SPRING, rec.size_eb[CUSTOM_EB_SPRING].value, xtag_default_app);
    xtag_set_int(chain, OPEN_TAG_SHAPE, rec.shape, xtag_default_app);
    xtag_set_int(chain, OPEN_TAG_JUST, rec.justification, xtag_default_app);
}

// Makes the marker at the opening's centre on the baseline and reads it back.
int marker_write(custom_opening_work& rec, const ent_line& baseline, const std::string& baseline_handle,
                 const position& at, insert_rec& marker, ads_name marker_name) {
    ent_insert& m = marker.r;
    ent_init_header(m.h, "INSERT");
    ent_set_text(m.h.layer, baseline.h.layer);
    ent_set_text(m.block, opening_block_open);
    m.xscale = rec.width();
    m.yscale = rec.thickness();
    m.zscale = rec.height();
    m.rotation = ucs_angle_to_wcs(at.direction);
    ads_point_set(at.centre, m.point);
    resbuf* chain = nullptr;
    xtag_set_string(&chain, WALL_TAG_KIND, marker_kind_custom, wall_baseline_app);
    xtag_set_handle(&chain, WALL_TAG_BASELINE, baseline_handle.c_str(), wall_baseline_app);
    xtag_set_real(&chain, OPEN_TAG_OFFSET_ALONG, rec.offset(), wall_baseline_app);
    wall_ucs u;
    wall_ucs_current(u);
    wall_ucs_write(&chain, u, wall_baseline_app);
    marker.set_xdata(chain);
    if (!entmake_insert(m, ENT_MAKE, COORD_UCS)) {
        style_message(-3006, nullptr, nullptr, 0);
        return 0;
    }
    int found = 0;
    insert_rec back;
    if (ads_entlast(marker_name) != RTNORM ||
        !ent_read_insert(marker_name, back.r, COORD_UCS, wall_baseline_app, &found) || !found)
        return 0;
    // The caller keeps the record as read from the drawing, because it later takes the base Z from
    // it and sends it back with ENT_MODIFY, which needs the entity that was made.
    std::swap(marker.r, back.r);
    return 1;
}

// A UCS whose Z axis is the entity's extrusion, with both points carried into it.
void enter_ucs_of(const ads_name e, ads_point base, ads_point near_point) {
    // Both points pass through WCS before the UCS is switched. Converting them after ucs_set_zaxis
    // would read the old coordinates in the new axes.
    ads_point wb, wn, normal;
    pt_ucs_to_wcs(base, wb);
    pt_ucs_to_wcs(near_point, wn);
    ent_get_extrusion(e, normal);
    ucs_set_zaxis(normal, 1);
    pt_wcs_to_ucs(wb, base);
    pt_wcs_to_ucs(wn, near_point);
}

}  // namespace

int custom_opening_block_resolve(const custom_opening_work& rec, std::string& name_out) {
    // An opening-only record ignores rec.block and looks up the library block. A user block is
    // checked first, with the alert on, so a refused name never reaches the definition step.
    if (rec.opening_only) {
        name_out = custom_opening_only_block;
        return blk_find(custom_opening_only_dir, name_out, nullptr, 1, 1);
    }
    if (!custom_opening_block_ok(rec.block, 1)) return 0;
    return blk_define_from_file(rec.block.c_str(), name_out, 1);
}

int custom_opening_insert_write(custom_opening_work& rec, const ads_point base_in, const ads_point near_in,
                                int base_used, const ads_name baseline, const ent_header& props) {
    ads_point base, near_point;
    ads_point_set(base_in, base);
    ads_point_set(near_in, near_point);
    // From here on the points, the line and the entities made are all in the UCS of the baseline.
    // It is not restored on any return; the caller does that.
    enter_ucs_of(baseline, base, near_point);
    line_rec line;
    int found = 0;
    std::string baseline_handle;
    if (!ent_read_line(baseline, line.r, COORD_UCS, nullptr, &found) || !found ||
        !ent_handle(baseline, baseline_handle))
        return 0;
    position at;
    if (!locate(rec, line.r, base_used, near_point, base, at)) return 0;
    // The fit is tested before the marker is made, which is why a refusal can return -1 with the
    // drawing untouched.
    if (opening_fits_wall(baseline, at.centre, rec.width(), "Opening") == OPENING_REFUSED) return -1;
    insert_rec marker;
    ads_name marker_name;
    if (!marker_write(rec, line.r, baseline_handle, at, marker, marker_name)) return 0;
    std::string block;
    if (!custom_opening_block_resolve(rec, block)) {
        // The marker is already in the drawing by now, so a block that cannot be resolved has to
        // take it out again.
        ads_entdel(marker_name);
        return 0;
    }
    const double marker_z = marker.r.point[Z];
    const double elevation = header_elevation(rec, marker_z);
    // This overwrites the record's justification with the direction found, and has to come before
    // xdata_sizes, which stores it.
    rec.justification = placed_justification(rec, base_used, at);
    std::string marker_handle;
    ent_handle(marker_name, marker_handle);

    insert_rec ins;
    insert_init(rec, ins.r, block, props, at, marker_z, elevation);
    resbuf* chain = nullptr;
    xdata_head(rec, &chain);
    xtag_set_handle(&chain, WALL_TAG_BASELINE, baseline_handle.c_str(), xtag_default_app);
    xtag_set_handle(&chain, OPEN_TAG_MARKER, marker_handle.c_str(), xtag_default_app);
    // The stored header is the distance above the marker, whichever way the user gave it: a fixed
    // elevation of 90 over a marker at Z 10 is stored as 80. The display swap relies on this when
    // it adds the header to the marker's Z.
    xdata_sizes(rec, elevation - marker_z, &chain);
    xtag_set_real(&chain, OPEN_TAG_FRAME, 0.0, xtag_default_app);
    xtag_set_int(&chain, OPEN_TAG_DISPLAY, opening_display_mode(), xtag_default_app);
    ins.set_xdata(chain);
    if (!entmake_insert(ins.r, ENT_MAKE, COORD_UCS)) {
        style_message(-3007, nullptr, nullptr, 0);
        ads_entdel(marker_name);
        return 0;
    }
    ads_name made;
    std::string insert_handle;
    // ads_entlast gives the newest entity, so it must be asked before anything else is drawn. Its
    // handle closes the link from the marker back to the insert.
    if (ads_entlast(made) == RTNORM && ent_handle(made, insert_handle)) {
        xtag_set_handle(&marker.r.xdata, OPEN_TAG_INSERT, insert_handle.c_str(), wall_baseline_app);
        if (entmake_insert(marker.r, ENT_MODIFY, COORD_UCS)) return 1;
    }
    style_message(-3008, nullptr, nullptr, 0);
    ads_entdel(marker_name);
    return 0;
}

int custom_opening_insert_write_parl(custom_opening_work& rec, const ads_point base_in, const ads_point near_in,
                                     int base_used, const ads_name line1, const ads_name line2,
                                     const ent_header& props) {
    ads_point base, near_point;
    ads_point_set(base_in, base);
    ads_point_set(near_in, near_point);
    enter_ucs_of(line1, base, near_point);
    line_rec first, second;
    int found1 = 0, found2 = 0;
    if (!ent_read_line(line1, first.r, COORD_UCS, nullptr, &found1) || !found1 ||
        !ent_read_line(line2, second.r, COORD_UCS, nullptr, &found2) || !found2)
        return 0;
    position at;
    if (!locate(rec, first.r, base_used, near_point, base, at)) return 0;
    ads_point foot;
    // The opening's depth is not entered but measured: the centre on the first line is dropped
    // square onto the second, and the distance between the two is kept as line_distance.
    if (!perp_foot_3d(at.centre, second.r.start, second.r.end, foot)) return 0;
    rec.line_distance = ads_distance(at.centre, foot);
    // The cut waits until the insert exists: an opening that cannot be made leaves the lines whole.
    std::string block;
    if (!custom_opening_block_resolve(rec, block)) return 0;
    const double w = rec.width();
    ads_point a, b, c, d;
    // The four corners of the gap: a and b are the ends further along the first line's direction,
    // on the first and second line, and c and d lie one width back from them.
    ads_polar(at.centre, at.direction, w / 2, a);
    ads_polar(foot, at.direction, w / 2, b);
    ads_polar(a, at.direction + pi, w, c);
    ads_polar(b, at.direction + pi, w, d);
    const double base_z = at.centre[Z];
    const double elevation = header_elevation(rec, base_z);
    // True when the bottom of the opening is not at the base. Header 80 and height 80 leave no gap
    // and give 0; header 80 and height 50 leave 30 under the opening and give 1. The tolerance
    // absorbs rounding.
    const int sills = std::fabs((elevation - base_z) - rec.height()) > settings().fuzzreal_tol;
    rec.justification = placed_justification(rec, base_used, at);
    position mid = at;
    ads_polar(at.centre, ads_angle(at.centre, foot), rec.line_distance / 2, mid.centre);
    mid.centre[Z] = base_z;

    insert_rec ins;
    insert_init(rec, ins.r, block, props, mid, base_z, elevation);
    resbuf* chain = nullptr;
    xdata_head(rec, &chain);
    xdata_sizes(rec, elevation - base_z, &chain);
    xtag_set_real(&chain, OPEN_TAG_PARL_DIST, rec.line_distance, xtag_default_app);
    // With no marker to give the base Z, the insert carries it itself. custom_opening_swap reads
    // it back when it finds no baseline handle.
    xtag_set_real(&chain, OPEN_TAG_PARL_BASE, base_z, xtag_default_app);
    xtag_set_int(&chain, OPEN_TAG_DISPLAY, opening_display_mode(), xtag_default_app);
    ins.set_xdata(chain);
    if (!entmake_insert(ins.r, ENT_MAKE, COORD_UCS)) {
        style_message(-3007, nullptr, nullptr, 0);
        return 0;
    }
    ads_name made;
    if (ads_entlast(made) != RTNORM) return 0;
    // The insert's name was taken before this call, so a failed cut can erase that insert.
    if (!parl_opening_break(a, c, b, d, sills)) {
        ads_entdel(made);
        return 0;
    }
    return 1;
}

int custom_opening_place_loop(custom_opening_work& rec, ads_name walls) {
    if (!opening_make_primitive_blocks()) return 0;
    std::string group, layer, ltype, material;
    int color = 256;
    // Only a LISP run looks for a clone override. When one is found it supplies layer, linetype
    // and colour, a null linetype becoming BYLAYER, and the material stays empty; otherwise all
    // four are resolved from the tool's own settings.
    if (const nlist* clone = rec.api_mode ? clone_override() : nullptr) {
        layer = clone->STR1;
        ltype = clone->STR2 ? clone->STR2 : "BYLAYER";
        color = clone->INT1;
    } else {
        al_group(custom_opening_al_tag, group);
        al_resolve(rec.kind_label.c_str(), group.c_str(), layer, &color, ltype, material);
    }
    ent_header props;
    ent_init_header(props, "INSERT");
    ent_set_text(props.layer, layer.c_str());
    ent_set_text(props.ltype, ltype.c_str());
    ent_set_text(props.material, material.c_str());
    props.color = color;
    // Decided once, before the loop: opening_api_location moves api_places on, and when the list
    // is used up the loop must end, not turn to prompting. A LISP run that starts without a list
    // does prompt.
    const bool from_list = rec.api_mode && rec.api_places;
    int count = 0;
    for (;;) {
        ads_point base = {0, 0, 0}, near_point = {0, 0, 0};
        int base_used = 0, is_wall = 1;
        ads_name wall = {0, 0}, second = {0, 0};
        if (from_list) {
            if (!rec.api_places ||
                !opening_api_location(base, near_point, &base_used, wall, &is_wall, &rec.offset(), &rec.api_places))
                break;
            // A listed location is always measured from its base point, whatever the call
            // reported.
            base_used = 1;
        } else if (!opening_pick_location(rec.offset_tog, base, &rec.offset(), near_point, &base_used, wall, second,
                                          &count, &is_wall, "Opening", nullptr)) {
            break;
        }
        undo_mark(0);
        const int ok = is_wall ? custom_opening_insert_write(rec, base, near_point, base_used, wall, props)
                               : custom_opening_insert_write_parl(rec, base, near_point, base_used, wall, second, props);
        // Only a wall opening has a baseline to regenerate. Adding an entity already in the set
        // changes nothing, so a wall that takes several openings is listed once.
        if (ok > 0 && is_wall) ads_ssadd(wall, walls, walls);
        // Done after success, refusal and failure alike, before the next location is read, because
        // the writers switched the UCS to the host's.
        work_ucs_restore();
        undo_mark(1);
        // A location the opening does not fit is refused with its message: the next is asked.
        if (ok < 0) continue;
        if (!ok) break;
        ++count;
    }
    return 1;
}

void custom_opening_swap(const ads_name set, long count) {
    const int mode = opening_display_mode();
    for (long i = 0; i < count; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) break;
        ads_name host;
        ads_point normal;
        // A wall opening is read in the UCS of its baseline, the one it was placed in; an opening
        // between lines has no baseline and uses its own extrusion.
        ent_get_extrusion(xtag_entity(e, WALL_TAG_BASELINE, host, xtag_default_app) ? host : e, normal);
        ucs_set_zaxis(normal, 1);
        insert_rec ins;
        int found = 0;
        if (!ent_read_insert(e, ins.r, COORD_UCS, xtag_default_app, &found) || !found) break;
        opening_values v;
        custom_opening_read_xdata(ins.r.xdata, v);
        // An opening already in this mode keeps its position and is not rewritten.
        if (v.display_mode == mode) continue;
        xtag_set_int(&ins.r.xdata, OPEN_TAG_DISPLAY, mode, xtag_default_app);
        double base_z = 0.0;
        std::string baseline_handle;
        if (xtag_get_handle(ins.r.xdata, WALL_TAG_BASELINE, baseline_handle, 0)) {
            ads_name marker;
            insert_rec m;
            int mfound = 0;
            if (!xtag_entity(e, OPEN_TAG_MARKER, marker, xtag_default_app) ||
                !ent_read_insert(marker, m.r, COORD_UCS, nullptr, &mfound) || !mfound)
                break;
            base_z = m.r.point[Z];
        } else {
            xtag_get_real(ins.r.xdata, OPEN_TAG_PARL_BASE, &base_z, 0);
        }
        // An odd mode puts the insert at the header, an even one at the base: base Z 10 and header
        // 80 give 90 or 10. The height is worked out from the stored base, not from the present Z,
        // so repeated swaps do not drift.
        ins.r.point[Z] = mode % 2 ? base_z + v.header_height : base_z;
        if (!entmake_insert(ins.r, ENT_MODIFY, COORD_UCS)) break;
    }
    work_ucs_restore();
}
