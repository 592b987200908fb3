/*
 * Cuts openings into walls drawn as two plain LINEs and closes such cuts again. Each operation
 * puts the box corners in a fixed order, selects LINEs by a polygon slightly larger than the box,
 * and then changes the entities through their records. Closing takes two calls in order:
 * parl_opening_erase removes the lines inside the box, then parl_opening_meld joins the wall
 * pieces that remain. parl_opening_box supplies the corners for an insert, and view_include_box
 * brings them into view before the window selection.
 */
#include "opening_model/parl_cut.h"

#include "app/pick.h"
#include "core/defdb.h"
#include "core/hostcmd.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_resolve.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;
constexpr int parl_headers_tag = 2037, parl_sills_tag = 2038;

struct corners {
    ads_point p[4];
    corners(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4) {
        ads_point_set(c1, p[0]);
        ads_point_set(c2, p[1]);
        ads_point_set(c3, p[2]);
        ads_point_set(c4, p[3]);
        // Afterwards the third corner lies across from the first, the fourth from the second.
        ads_point x;
        // In the wanted order 1-4 and 2-3 are the diagonals and cross within their lengths.
        // Corners (0,0), (10,0), (0,6), (10,6) pass; with the last two exchanged the segments are
        // opposite sides, do not meet, and the corners are swapped.
        if (ads_inters(p[0], p[3], p[1], p[2], 1, x) != RTNORM) {
            ads_point t;
            ads_point_set(p[2], t);
            ads_point_set(p[3], p[2]);
            ads_point_set(t, p[3]);
        }
    }
};

// from moved the distance further along the line from towards it.
void away(const ads_point from, const ads_point towards, double distance, ads_point out) {
    ads_polar(from, ads_angle(towards, from), distance, out);
    // The angle is taken in plan, so the height of the starting point is kept explicitly.
    out[Z] = from[Z];
}

// The selection polygon: first, second, fourth, third, each grown 0.01 along its diagonal.
rb_owner polygon(const corners& c) {
    // Corner 4 comes before corner 3 so that the points run around the box instead of crossing
    // over. The small growth brings lines lying on the box's edge inside a window polygon, and
    // lets a crossing polygon reach wall pieces that end there.
    ads_point a, b, d, e;
    away(c.p[0], c.p[3], 0.01, a);
    away(c.p[1], c.p[2], 0.01, b);
    away(c.p[3], c.p[0], 0.01, d);
    away(c.p[2], c.p[1], 0.01, e);
    return rb_owner(ads_buildlist(RT3DPOINT, a, RT3DPOINT, b, RT3DPOINT, d, RT3DPOINT, e, 0));
}

// The LINEs of the box, by the polygon mode ("_CP" or "_WP"); 0 after the message when none.
int select_lines(const corners& c, const char* mode, ads_name ss) {
    rb_owner filter(ads_buildlist(RTDXF0, "LINE", 0));
    rb_owner points = polygon(c);
    int worlducs = 1;
    getvar_int("worlducs", &worlducs);
    // In the world system the points go straight to the selection call. In any other user system
    // the SELECT command takes them, and its result is fetched back below as the previous set,
    // through the same LINE filter.
    if (worlducs == 1) return ss_get(mode, points.get(), nullptr, filter.get(), ss, 0, nullptr);
    var_push_int("highlight", 0);
    var_push_int("blipmode", 0);
    // A running object snap could pull the corner points onto nearby geometry.
    var_push_int("osmode", 0);
    const resbuf* q = points.get();
    rb_owner request(ads_buildlist(RTSTR, "_.SELECT", RTSTR, mode, 0));
    resbuf* tail = request.get();
    while (tail->rbnext) tail = tail->rbnext;
    for (; q; q = q->rbnext) {
        // The point nodes are hung onto the request's own chain, so they belong to its owner and
        // must not be released separately.
        tail->rbnext = ads_buildlist(RT3DPOINT, q->resval.rpoint, 0);
        tail = tail->rbnext;
    }
    tail->rbnext = ads_buildlist(RTSTR, "", RTSTR, "", 0);
    const int rc = host_cmd(request.get());
    // The variables are restored in reverse order and before the result is tested, so that a
    // failed command leaves them as they were.
    var_pop("osmode");
    var_pop("blipmode");
    var_pop("highlight");
    if (rc != RTNORM) {
        show_error("\nNo entities were selected.");
        return 0;
    }
    return ss_get("_P", nullptr, nullptr, filter.get(), ss, 0, nullptr);
}


// Wraps the name because a bare array cannot be a vector element.
struct ename {
    ads_name n;
};

// Copies the names out of the set, so callers can free it, or delete entities, while they still
// work through the list.
std::vector<ename> names_of(const ads_name ss) {
    int32_t count = 0;
    ss_length(ss, &count);
    std::vector<ename> out(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) ads_ssname(ss, i, out[static_cast<std::size_t>(i)].n);
    return out;
}

int read_line(const ads_name e, line_rec& rec) {
    int found = 0;
    return ent_read_line(e, rec.r, COORD_UCS, nullptr, &found) && found;
}

// Overwrites both ends in the caller's record and keeps its other properties, so successive calls
// draw lines that look alike.
int make_line(ent_line& r, const ads_point a, const ads_point b) {
    ads_point_set(a, r.start);
    ads_point_set(b, r.end);
    return entmake_line(r, ENT_MAKE, COORD_UCS);
}

// The header or sill lines of the box on the layer of an automatic-layering group.
int box_lines(ent_line& r, const corners& c, int tag, const char* description) {
    std::string group, layer, ltype, material;
    al_group(tag, group);
    int color = 256;
    al_resolve(description, group.c_str(), layer, &color, ltype, material);
    // The layer, linetype, material and colour stay in the record afterwards. Lines that should
    // look like the wall must therefore be made before this is called.
    ent_set_text(r.h.layer, layer.c_str());
    ent_set_text(r.h.ltype, ltype.c_str());
    ent_set_text(r.h.material, material.c_str());
    r.h.color = color;
    // These two lines run along the wall faces, from jamb to jamb, across the gap.
    return make_line(r, c.p[0], c.p[1]) && make_line(r, c.p[2], c.p[3]);
}

// The plan direction of a LINE in [0, pi) and corner 1's distance from it.
int line_place(const ent_line& l, const ads_point from, double* direction, double* distance) {
    ads_point foot;
    if (!perp_foot_3d(from, l.start, l.end, foot)) return 0;
    *direction = angle_normalize(ads_angle(l.start, l.end));
    *distance = ads_distance(from, foot);
    return 1;
}

bool parallel(double a, double b) {
    const double t = settings().fuzzreal_tol;
    // LINEs drawn in opposite directions differ by pi and are still parallel. The test near 2 pi
    // catches a tiny negative difference that was wrapped round.
    const double d = angle_normalize(a - b);
    return d <= t || std::fabs(d - pi) <= t || std::fabs(d - 2 * pi) <= t;
}

}  // namespace

// A LINE from 0 to 100 with feet at 30 and 66 is shortened to 0..30, and a new one runs 66..100.
// The feet may come in either order. On success the record holds the ends of the new piece, not
// those of the shortened LINE.
int parl_line_break(ent_line& line, const ads_point p1, const ads_point p2) {
    const bool first_nearer = ads_distance(line.start, p1) < ads_distance(line.start, p2);
    const ads_real* near = first_nearer ? p1 : p2;
    const ads_real* far = first_nearer ? p2 : p1;
    ads_point old_end;
    // Saved first, because the next step overwrites the end that the second piece needs.
    ads_point_set(line.end, old_end);
    ads_point_set(near, line.end);
    if (!entmake_line(line, ENT_MODIFY, COORD_UCS)) return 0;
    return make_line(line, far, old_end);
}

int parl_lines_join(ent_line& line, const ent_line& partner) {
    const bool start_farther = ads_distance(partner.start, line.start) > ads_distance(partner.end, line.start);
    const ads_real* p = start_farther ? partner.start : partner.end;
    if (ads_distance(line.start, p) < ads_distance(line.end, p))
        ads_point_set(p, line.start);
    else
        ads_point_set(p, line.end);
    return entmake_line(line, ENT_MODIFY, COORD_UCS);
}

int parl_opening_break(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4, int sills) {
    const corners c(c1, c2, c3, c4);
    ads_name ss;
    if (!select_lines(c, "_CP", ss)) return 0;
    line_rec last;
    int ok = 1;
    // Every LINE the polygon touches is cut, whatever its direction, between the feet of corners 1
    // and 2 on it. Corners 3 and 4 are not needed, as they lie across from these two.
    for (const ename& e : names_of(ss)) {
        line_rec rec;
        ads_point f1, f2;
        if (!read_line(e.n, rec) || !perp_foot_3d(c.p[0], rec.r.start, rec.r.end, f1) ||
            !perp_foot_3d(c.p[1], rec.r.start, rec.r.end, f2) || !parl_line_break(rec.r, f1, f2)) {
            ok = 0;
            break;
        }
        // Read afresh, because the break has left the new piece's ends in rec. The last wall LINE
        // read gives the jambs their properties.
        read_line(e.n, last);
    }
    ss_free(ss);
    if (!ok) return 0;
    // The jambs, headers and sills should not carry the wall LINE's extended data.
    last.set_xdata(nullptr);
    ent_line& r = last.r;
    // The jambs come first, while the record still has the wall's layer; box_lines then changes it
    // for the headers, and again for the sills.
    if (!make_line(r, c.p[0], c.p[2]) || !make_line(r, c.p[1], c.p[3])) return 0;
    if (!box_lines(r, c, parl_headers_tag, "Wall opening headers")) return 0;
    return !sills || box_lines(r, c, parl_sills_tag, "Window opening sills");
}

int parl_opening_erase(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4) {
    // Must precede the selection, which finds just what the view shows.
    view_include_box(c1, c2, c3, c4);
    const corners c(c1, c2, c3, c4);
    // A visual check: draws the selection polygon, closing it from the last point to the first,
    // and waits.
    if (settings().spy) {
        rb_owner poly = polygon(c);
        const resbuf* q = poly.get();
        for (; q; q = q->rbnext) {
            const resbuf* n = q->rbnext ? q->rbnext : poly.get();
            ads_grdraw(q->resval.rpoint, n->resval.rpoint, 3, 0);
        }
        pause_msg("Cutting box >>>");
    }
    ads_name ss;
    // The window mode takes LINEs wholly inside, so the wall pieces that run out of the box
    // survive for the meld. Layers are not compared: any LINE inside is erased.
    if (!select_lines(c, "_WP", ss)) return 0;
    ss_erase(ss);
    ss_free(ss);
    return 1;
}

int view_include_box(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4) {
    resbuf ucs, dcs;
    ucs.restype = dcs.restype = RTSHORT;
    ucs.resval.rint = 1;
    dcs.resval.rint = 2;
    ads_point centre = {0, 0, 0}, screen = {0, 0, 0};
    double size = 0.0;
    getvar_point("viewctr", centre);
    getvar_real("viewsize", &size);
    getvar_point2d("screensize", screen);
    ads_point mid;
    // Between the user system and the display system of the current view a point always converts.
    (void)ads_trans(centre, &ucs, &dcs, 0, mid);
    // The view size is a height, so the width follows from the screen's proportions: height 100 on
    // a 1600 by 800 screen gives 200. Without a usable screen height the view is taken as square.
    const double width = screen[Y] > 0 ? size / screen[Y] * screen[X] : size;
    double lo[2] = {mid[X] - width / 2, mid[Y] - size / 2}, hi[2] = {mid[X] + width / 2, mid[Y] + size / 2};
    const ads_real* pts[4] = {c1, c2, c3, c4};
    const int opposite[4] = {2, 3, 0, 1};
    bool outside = false;
    for (int i = 0; i < 4; ++i) {
        ads_point grown, d;
        away(pts[i], pts[opposite[i]], 2.0, grown);
        (void)ads_trans(grown, &ucs, &dcs, 0, d);
        // The limits start as the current view and can just move outwards, so the new view still
        // contains the old one.
        for (int k = 0; k < 2; ++k) {
            if (d[k] < lo[k]) lo[k] = d[k], outside = true;
            if (d[k] > hi[k]) hi[k] = d[k], outside = true;
        }
    }
    if (!outside) return 1;
    var_push_int("regenmode", 0);
    var_push_int("blipmode", 0);
    var_push_int("osmode", 0);
    int viewmode = 0;
    getvar_int("viewmode", &viewmode);
    // A perspective view is switched off before zooming. A failure here or in the zoom is
    // reported, but does not change the result.
    if (viewmode == 1 && host_cmd_texts({"_.DVIEW", "", "_Off", ""}) != RTNORM) report_u_error(msg_code::command_failed, "_.DVIEW", 0);
    // The limits were gathered in display coordinates, while the command reads points in the user
    // system.
    ads_point a = {lo[0], lo[1], 0}, b = {hi[0], hi[1], 0}, wa, wb;
    (void)ads_trans(a, &dcs, &ucs, 0, wa);
    (void)ads_trans(b, &dcs, &ucs, 0, wb);
    rb_owner zoom(ads_buildlist(RTSTR, "_.ZOOM", RTSTR, "_Window", RT3DPOINT, wa, RT3DPOINT, wb, 0));
    if (host_cmd(zoom.get()) != RTNORM) report_u_error(msg_code::command_failed, "_.ZOOM", 0);
    var_pop("osmode");
    var_pop("blipmode");
    var_pop("regenmode");
    return 1;
}

// Must follow the erase, since jamb or header lines left in the box would be selected here as wall
// pieces.
int parl_opening_meld(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4) {
    const corners c(c1, c2, c3, c4);
    ads_name ss;
    if (!select_lines(c, "_CP", ss)) return 0;
    std::vector<ename> rest = names_of(ss);
    ss_free(ss);
    // Each pass takes one piece and looks for its partner. In a wall 6 thick, with corner 1 on the
    // first line, the four pieces lie at distances 0, 0, 6 and 6 and form two pairs. A piece
    // without a partner stays as it is, and the result is still 1.
    while (rest.size() > 1) {
        const ename first = rest.front();
        rest.erase(rest.begin());
        line_rec l;
        double a = 0.0, d = 0.0;
        if (!read_line(first.n, l) || !line_place(l.r, c.p[0], &a, &d)) return 0;
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            line_rec m;
            double b = 0.0, e = 0.0;
            if (!read_line(it->n, m) || !line_place(m.r, c.p[0], &b, &e)) return 0;
            if (!parallel(a, b) || std::fabs(d - e) > settings().fuzzreal_tol) continue;
            // This invalidates the iterator, so the code goes on with the copy in m and leaves the
            // loop after the join.
            rest.erase(it);
            if (ads_entdel(m.r.h.ename) != RTNORM || !parl_lines_join(l.r, m.r)) return 0;
            break;
        }
    }
    return 1;
}

void parl_opening_box(const ent_insert& opening, double casing_extra, bool drop_frame, bool drop_casing,
                      ads_point box[4]) {
    resbuf* x = opening.xdata;
    // These values stand when the insert's data lacks the key.
    double w = 60.0, f = 0.0, d = 6.0, o = 0.0, h = 60.0;
    int display = 0;
    xtag_get_real(x, OPEN_TAG_WIDTH, &w, 0);
    xtag_get_real(x, OPEN_TAG_FRAME, &f, 0);
    xtag_get_real(x, OPEN_TAG_PARL_DIST, &d, 0);
    xtag_get_real(x, OPEN_TAG_OFFSET_IN, &o, 0);
    xtag_get_real(x, OPEN_TAG_HEADER, &h, 0);
    xtag_get_int(x, OPEN_TAG_DISPLAY, &display, 0);
    if (drop_frame) f = 0.0;
    const double c = drop_casing ? 0.0 : casing_extra;
    // An insert mirrored by a negative x scale has its box laid out the other way, along the wall
    // and across it.
    const double th = opening.rotation, s = opening.xscale > 0 ? 1.0 : -1.0;
    ads_point p, q;
    ads_polar(opening.point, th - pi / 2, o, p);
    // In this display mode the insert stands at header height, so the box is brought down by it to
    // the wall lines.
    p[Z] = opening.point[Z] - ((display & 1) ? h : 0.0);
    // The insertion point is one jamb of the clear width, not its middle. At the origin with
    // rotation 0, width 36, frame 2, casing 3, distance 6 and no offset, the box runs from x 41 to
    // -5 (46 long) and from y 3 to -3.
    ads_polar(p, th, (c + f + w) * s, p);
    ads_polar(p, th + pi / 2, d / 2 * s, p);
    ads_polar(p, th + pi, (2 * (c + f) + w) * s, q);
    ads_point_set(p, box[0]);
    ads_point_set(q, box[1]);
    ads_polar(p, th - pi / 2, d * s, box[2]);
    ads_polar(q, th - pi / 2, d * s, box[3]);
}
