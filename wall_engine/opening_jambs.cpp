/*
 * Cuts a door, window or custom opening out of one wall component: it adds gap points to the
 * component's edge lists and closes the cut across the thickness with plan lines or 3D faces. A
 * marker leads to its insert, whose values stay in the session for later cuts. The cut must run
 * for SIDE_LEFT first, then for SIDE_RIGHT with the same slots and draw state. The left pass
 * numbers the cut, fills the slots with its jamb points and records the session's bottom and top
 * breaks; the right pass reuses the number and joins the jambs of both sides.
 */
#include "wall_engine/opening_jambs.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/geo.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_read.h"
#include "opening_model/opening_shape.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/opening_faces.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_mesh.h"
#include "wall_engine/wall_plan_line.h"
#include "wall_engine/wall_session.h"

#include <cmath>
#include <cstring>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// Compares heights and angles; lengths are tested against fuzzpt_tol instead. It is read from the
// settings at each call, so a changed setting takes effect at once.
double tol() { return settings().fuzzreal_tol; }

double plan_len(const ads_point a, const ads_point b) { return geo_plan_dist(a, b); }

// A move in plan that keeps the elevation. When out is p itself there is no separate Z left to
// restore, so such a caller must set Z afterwards, as the centre of the opening does.
void moved(const ads_point p, double angle, double d, ads_point out) {
    ads_polar(p, angle, d, out);
    out[Z] = p[Z];
}

void at_elevation(const ads_point p, double z, ads_point out) {
    ads_point_set(p, out);
    out[Z] = z;
}

void raised(const ads_point p, double h, ads_point out) {
    ads_point_set(p, out);
    out[Z] += h;
}

// What the cut needs of the opening.
struct opening_cut_data {
    std::string kind;
    opening_values v;
    int sill_mark = 0;
    double rotation = 0.0, xscale = 1.0;
};

// The insert the marker links to, read once per wall drawn (or taken from the selection's read
// of it); null when the link is dead or the insert has no data of its own.
const opening_insert_read* marker_insert(const ads_name marker) {
    auto& reads = wall_current_session->opening_reads;
    if (auto at = reads.find(key_of(marker)); at != reads.end()) return &at->second;
    std::string handle;
    int has_link = 0;
    // The index may already hold the link; the marker's own data is read only when it does not. A
    // handle of "0" counts as no link.
    if (!wall_current_session->index.kept_link(marker, &has_link, handle)) {
        rb_ptr mx;
        has_link = xdata_get(marker, wall_baseline_app, slot_of(mx));
        has_link = has_link && xtag_get_handle(mx.get(), OPEN_TAG_INSERT, handle, 0);
    }
    ads_name insert;
    const bool linked = has_link && handle != "0" && ads_handent(handle.c_str(), insert) == RTNORM;
    if (!linked) return nullptr;
    opening_insert_read r;
    if (!wall_current_session->index.take_insert(insert, r)) {
        rb_ptr list;
        if (!ent_get_list(insert, xtag_default_app, slot_of(list))) return nullptr;
        if (!opening_insert_read_list(list.get(), r)) return nullptr;
    }
    return &(reads[key_of(marker)] = std::move(r));
}

// The opening of the marker: 1 read, -1 stale (skipped), 0 an unknown kind or a failed reader.
int read_opening(const wall_intersection& marker, opening_cut_data& d) {
    const opening_insert_read* insert = marker_insert(marker.entity);
    if (!insert) {
        if (settings().spy || settings().verbose) ads_printf("%s", "\nStale intersection found, skipping ...");
        return -1;
    }
    if (!insert->values_read) return 0;
    d.kind = insert->kind;
    d.v = insert->values;
    if (d.kind == opening_kind_window) d.sill_mark = 1;
    if (d.kind == opening_kind_custom) {
        // This changes the copy in d, not the values kept in the session. A custom opening has no
        // frame width, and it counts as having a sill only when its header height differs from its
        // height, that is, when its bottom is off the marker's level.
        d.v.frame_width = 0.0;
        d.sill_mark = std::fabs(d.v.header_height - d.v.height) > tol();
    }
    d.rotation = insert->rotation;
    d.xscale = insert->xscale;
    return 1;
}

// The signed 3D distance from m to p: negative when p lies against the wall's direction.
double signed_from(const ads_point m, const ads_point p, double theta) {
    const double d = ads_distance(m, p);
    if (d <= 0.0) return 0.0;
    // A point along theta gives a turn of 0 or, through rounding, almost 2 pi; both count as
    // forward and any other turn as backward.
    const double turn = angle_normalize(remembered_angle(m, p) - theta);
    return std::fabs(turn) > tol() && std::fabs(turn - 2 * pi) > tol() ? -d : d;
}

// The plan projection of p as a fraction of the line, 0 at its start and 1 at its end, not
// clamped. Sideways offset drops out: on a line from (0,0) to (100,0), the point (25,7) gives 2500
// / 10000 = 0.25.
double fraction_on(const cline& c, const ads_point p) {
    const double l = plan_len(c.start, c.end);
    if (l <= 0.0) return 0.0;
    return ((p[X] - c.start[X]) * (c.end[X] - c.start[X]) + (p[Y] - c.start[Y]) * (c.end[Y] - c.start[Y])) / (l * l);
}

// Repeats a jamb's edge point at the height where the component's top cuts the opening, keeping
// its position, cut number and gap.
void break_copy(edge_points& list, const edge_point& e, double z) {
    edge_point c = e;
    c.point[Z] = z;
    edge_point_insert_sorted(list, c);
}

}  // namespace

int opening_insert_read_list(const resbuf* list, opening_insert_read& r) {
    bool is_insert = false;
    r.rotation = 0.0;
    r.xscale = 1.0;
    resbuf* xdata = nullptr;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        // Group -3 heads the extended data, so the entity's own groups end here. Rotation 0 and
        // scale 1 stand when groups 50 and 41 are absent.
        if (rb->restype == -3) {
            xdata = rb->rbnext;
            break;
        }
        if (rb->restype == 0) {
            char type[ent_name_max + 1];
            ent_copy_text(type, sizeof type, rb->resval.rstring);
            is_insert = std::strcmp(type, "INSERT") == 0;
        } else if (rb->restype == 41) {
            r.xscale = rb->resval.rreal;
        } else if (rb->restype == 50) {
            r.rotation = rb->resval.rreal;
        }
    }
    if (!is_insert || !xdata) return 0;
    // Unreadable values still give 1, with values_read left false; 0 means the entity is no insert
    // or carries no data. The caller skips the second case and fails on the first.
    r.values_read = opening_read_values(xdata, r.kind, r.values);
    return 1;
}

// Turns a plan distance into the distance along a sloping line: with a run of 12 and a rise of 5
// the line is 13 long, so 6 in plan becomes 6.5. A line with no plan length would divide by zero
// and gives the distance unchanged.
double slope_length(const ads_point start, const ads_point end, double plan_distance) {
    const double pl = plan_len(start, end);
    if (pl <= settings().fuzzpt_tol) return plan_distance;
    return plan_distance * ads_distance(start, end) / pl;
}

// Gives 1 also when the opening is stale or misses this component, and then leaves the slots
// untouched. A 0 means an unreadable opening, or a line or face that could not be made.
int opening_cut_side(cline_draw_state& st, const wall_line& w, const wall_intersection& marker, const cline& c,
                     ads_point slot_a, ads_point slot_b, int side) {
    opening_cut_data d;
    const int read = read_opening(marker, d);
    if (read < 0) return 1;
    if (read == 0) return 0;
    const wall_comp& k = *c.comp;
    const double t = st.t, theta = st.theta, phi = side == SIDE_LEFT ? theta + pi / 2 : theta - pi / 2;
    const bool off_baseline = marker.other_end != WALL_AT_MIDDLE;
    const opening_values& v = d.v;

    // Frame and overall size.
    double f = v.frame_width + v.casing_extra;
    if (v.display_mode == 2) f = 0.0;
    double oh = v.height, ow = v.width, os = v.spring;
    opening_overall_size(v.shape, v.height, v.width, v.spring, f, &oh, &ow, &os, d.kind.c_str(), d.sill_mark);
    const double w2 = ow / 2;
    double s0 = v.header_height - v.height;
    if (d.sill_mark) {
        // The frame below the opening lowers its bottom. On this hexagon the frame is measured
        // square to a slanted side, so its vertical extent is f / cos 30: a frame of 2 takes 2.31.
        const double fs = v.shape == OPENING_HEXAGON && v.height >= v.width ? f / std::cos(pi / 6) : f;
        s0 = v.header_height - (v.height + fs);
    }
    // Opening heights count from the marker's elevation, not from the component's bottom, which
    // may slope or lie higher.
    const double z0 = marker.p1[Z], bz = z0 + s0, tz = bz + oh;

    // The centre on the component.
    ads_point p;
    ads_point_set(marker.p1, p);
    // A marker that is not in the middle of the wall is brought onto the baseline at its distance
    // from the nearer end, keeping its own elevation.
    if (off_baseline) {
        const double ds = ads_distance(marker.p1, w.start), de = ads_distance(marker.p1, w.end);
        if (ds < de)
            polar_along_line(w.start, w.start, w.end, ds, p);
        else
            polar_along_line(w.end, w.end, w.start, de, p);
        p[Z] = z0;
    }
    // From the baseline to the middle of the component's thickness; a further t to either side
    // reaches its faces. The elevation then comes from the component's line at that place.
    moved(p, theta + pi / 2, k.offset + t, p);
    double zb = 0.0;
    elevation_on_line(c.start, c.end, p, &zb);
    p[Z] = zb;

    // Whether the opening reaches this component.
    const double len = ads_distance(c.start, c.end);
    if (len <= settings().fuzzpt_tol) return 1;
    const double f0 = fraction_on(c, p);
    const double hc = comp_height(w, k, f0);
    // The opening and the component's band must overlap in height at the centre; merely touching
    // cuts nothing.
    if (!(zb + hc > bz && tz > zb)) return 1;
    const bool reaches_top = tz >= zb + hc;
    const double bs = comp_bottom_offset(w, k, 0.0);

    // The jambs on this side.
    ads_point es, ee, mid, ps, j1, j2;
    polar_pair(c.start, c.end, phi, t, es, ee);
    polar_along_line(es, es, ee, len / 2, mid);
    moved(p, phi, t, ps);
    const double sl = slope_length(c.start, c.end, w2);
    polar_along_line(ps, c.end, c.start, sl, j1);
    polar_along_line(ps, c.start, c.end, sl, j2);
    // Positions along the edge count from its middle, negative towards the start. On an edge of
    // 100 with the opening's centre at 30 and a half width of 18, the jambs at 12 and 48 give -38
    // and -2.
    double s1 = signed_from(mid, j1, theta), s2 = signed_from(mid, j2, theta);

    // Step 12's moved first jamb, when the opening does not reach the component at the edge's
    // start, would open a gap where there is wall: the opening misses this component.
    const bool before_start = 2 * std::fabs(s1) > len;
    if (before_start && !(oh + s0 > zb - es[Z] + bs)) return 1;
    // Only the left pass counts, after the last test that can drop the opening, so the right pass
    // finds the same number in st.cuts.
    if (side == SIDE_LEFT) ++st.cuts;
    const int id = st.cuts;

    const double z1 = j1[Z], fr1 = fraction_on(c, j1), fr2 = fraction_on(c, j2);
    double rel1 = comp_bottom_offset(w, k, fr1);
    const double rel2 = comp_bottom_offset(w, k, fr2);
    bool sill = true;
    ads_point e1p;
    double gap1 = oh;
    if (tz > z1) {
        e1p[X] = j1[X], e1p[Y] = j1[Y], e1p[Z] = bz;
        // Where the component's bottom is above the opening's, the gap starts at the component and
        // loses the difference: a height of 80 from 0 with the bottom at 10 leaves 70. No sill
        // remains there.
        if (z1 > bz) {
            e1p[Z] = z1;
            gap1 = oh - (z1 - bz);
            sill = false;
        } else {
            sill = std::fabs(s0) > tol() || std::fabs(z1 - j2[Z]) > tol();
        }
    } else {
        // The opening's top is at or below the component's bottom at this jamb, so the jamb slides
        // to where the sloping bottom comes down to that top, with a gap of almost no height. A
        // fall of 5 over a length of 13 is a slope of 5/12, so a difference of 2.5 shifts it by 6.
        const double slope = std::tan(std::asin((c.start[Z] - c.end[Z]) / len));
        const double shift = std::fabs(slope) > tol() ? (z1 - tz) / slope : 0.0;
        moved(j1, theta, shift, e1p);
        e1p[Z] = tz;
        gap1 = 1e-5;
        sill = false;
    }
    const double top1 = z1 + comp_height(w, k, fr1);
    // A gap cannot rise past the component's top. One of 80 starting at 0 under a top at 72 is cut
    // to 72, and the left pass then breaks the top edge there too.
    const bool clipped1 = top1 < e1p[Z] + gap1;
    const double h1 = clipped1 ? top1 - e1p[Z] : gap1;

    const double z2 = j2[Z], base2 = tz > z2 ? bz : tz;
    ads_point e2p = {j2[X], j2[Y], base2};
    double gap2 = oh;
    if (base2 < z2) {
        e2p[Z] = z2;
        gap2 = oh - (z2 - base2);
        sill = false;
    }
    const double top2 = z2 + comp_height(w, k, fr2);
    const bool clipped2 = top2 < e2p[Z] + gap2;
    const double h2 = clipped2 ? top2 - e2p[Z] : gap2;
    const int no_sill = sill ? 0 : 32;

    // A first jamb off the edge is replaced by the edge's start, so the gap opens right at the
    // end. With the centre at 10 on an edge of 100 and a half width of 18, -58 becomes -50.
    if (before_start) {
        ads_point_set(es, e1p);
        s1 = signed_from(mid, es, theta);
        if (oh + s0 > zb - es[Z] + bs) {
            e1p[Z] = s0 + zb - bs;
            rel1 = bs;
        }
    }

    wall_session& s = *wall_current_session;
    // Without a sill the gap goes through the component's bottom. In plan with wallpouche at 1,
    // the bottom is broken even over a sill.
    const bool breaks_bottom = !sill || (!settings().draw_3d && settings().wallpouche == 1);
    const edge_point e1 = edge_point_new(s1, e1p, 0, no_sill, id, h1);
    edge_points& list = side == SIDE_LEFT ? st.left : st.right;
    edge_point_insert_sorted(list, e1);
    if (side == SIDE_LEFT) {
        ads_point_set(e1p, slot_a);
        if (breaks_bottom) edge_point_insert_sorted(s.bottom_breaks, e1);
        if (clipped1) break_copy(s.top_breaks, e1, top1);
    }
    const edge_point e2 = edge_point_new(s2, e2p, 1, no_sill, id, h2);
    if (side == SIDE_LEFT) ads_point_set(e2p, slot_b);
    // A second jamb past the edge is not listed, so no closing point is added, but slot_b is
    // already set because the right pass needs it.
    if (2 * std::fabs(s2) <= len) {
        edge_point_insert_sorted(list, e2);
        if (side == SIDE_LEFT) {
            if (breaks_bottom) edge_point_insert_sorted(s.bottom_breaks, e2);
            if (clipped2) break_copy(s.top_breaks, e2, top2);
        }
    }
    // The cross lines and faces need the points of both sides, so only the right pass goes on, and
    // only for a marker in the middle of the wall.
    if (off_baseline || side == SIDE_LEFT) return 1;

    if (!settings().draw_3d)
        return wall_plan_line(st.baseline, slot_a, e1p, WALL_ROLE_JAMB) &&
               wall_plan_line(st.baseline, slot_b, e2p, WALL_ROLE_JAMB);

    // 3D: sill, header by shape, jambs.
    ads_point a_top, r1_top, b_top, r2_top;
    raised(slot_a, h1, a_top);
    raised(e1p, h1, r1_top);
    raised(slot_b, h2, b_top);
    raised(e2p, h2, r2_top);
    const int shape = v.shape;
    const bool no_sill_face = shape == OPENING_ROUND || shape == OPENING_ELLIPSE || shape == OPENING_HEXAGON ||
                              shape == OPENING_OCTAGON;
    if (sill && !no_sill_face && !wall_face_quad(slot_a, e1p, e2p, slot_b, 0)) return 0;
    const double a1 = std::max(0.0, rel1 - (s0 + zb - z1)), a2 = std::max(0.0, rel2 - (s0 + zb - z2));
    double lower1 = 0.0, lower2 = 0.0;
    // How far the jamb faces must drop from their tops to end at the spring. With a height of 80
    // and a spring of 18, a full jamb drops 18 to 62; one clipped at 72 drops 10, also to 62.
    // Clipped at 60 the result is -2 and the jamb keeps its top.
    const double std1 = os - (oh - a1 - h1), std2 = os - (oh - a2 - h2);
    const double hj1 = comp_height(w, k, fr1);
    opening_head head;
    head.line = &c;
    head.shape = shape;
    head.w = ow;
    head.h = oh;
    head.ztop = tz;
    head.r = os;
    // Fills in what differs between calls; the shape, overall size, top and spring are the same
    // for this opening and are set once above.
    auto call = [&](const ads_point corner, double dir, const ads_point a, const ads_point b, double ha, double hb) {
        ads_point_set(corner, head.p);
        head.theta = dir;
        ads_point_set(a, head.a);
        ads_point_set(b, head.b);
        head.ha = ha;
        head.hb = hb;
        return opening_faces_by_shape(head);
    };
    // A mirrored insert and one turned against the wall each reverse the opening, and both
    // together cancel out. This picks the jamb from which a lopsided head starts.
    const bool facing_up = (d.xscale > 0 && std::fabs(angle_normalize(d.rotation - theta)) <= tol()) ||
                           (d.xscale < 0 && std::fabs(angle_normalize(d.rotation - theta)) > tol());
    bool jamb_faces = true;
    switch (shape) {
    case OPENING_RECTANGULAR:
        // The flat header closes the wall above the opening. Where the component's top clips the
        // second jamb, no header face is made.
        if (!clipped2 && !wall_face_quad(b_top, r2_top, r1_top, a_top, 0)) return 0;
        break;
    case OPENING_GOTHIC:
    case OPENING_HALF_ROUND:
    case OPENING_HALF_ELLIPSE:
    case OPENING_RADIUS:
        // The head is needed only if the jamb rises above the spring; a component that ends lower
        // has straight jambs alone.
        if (b_top[Z] > tz - os && !call(b_top, theta + pi, j2, j1, hj1, hc)) return 0;
        lower1 = std1;
        lower2 = std2;
        break;
    case OPENING_QUARTER_ROUND: {
        ads_point j1x;
        // This is the right pass, so j1 lies on the right face; twice t carries it across to the
        // left one.
        moved(j1, theta + pi / 2, 2 * t, j1x);
        j1x[Z] = j1[Z];
        if (facing_up) {
            if (tz - os < r1_top[Z] && !call(r1_top, theta, j1x, j2, hc, hj1)) return 0;
            lower1 = os - (oh - a1 - h1);
        } else {
            if (tz - os < b_top[Z] && !call(b_top, theta + pi, j2, j1x, hj1, hc)) return 0;
            lower2 = os - (oh - a1 - h2);
        }
        break;
    }
    case OPENING_TRAPEZOID: {
        // The head routines measure the component's top from the points they are given: the
        // jamb points at the component's bottom, not at the opening's sill.
        ads_point a0, b0, r10, r20;
        at_elevation(slot_a, z1, a0);
        at_elevation(slot_b, z2, b0);
        at_elevation(e1p, z1, r10);
        at_elevation(e2p, z2, r20);
        if (facing_up) {
            if (tz - os < r1_top[Z] && !call(r1_top, theta, a0, b0, hc, hj1)) return 0;
            lower1 = std1;
            // Only the jamb on the low side of the head is shortened; the other gets a value that
            // is not positive when its clipped height fits within the opening, and so keeps its
            // top.
            lower2 = -(oh - a2 - h2);
        } else {
            if (tz - os < b_top[Z] && !call(b_top, theta + pi, r20, r10, hj1, hc)) return 0;
            lower1 = -(oh - a1 - h1);
            lower2 = std2;
        }
        break;
    }
    case OPENING_PENTAGON: {
        ads_point a0, b0;
        at_elevation(slot_a, z1, a0);
        at_elevation(slot_b, z2, b0);
        if (tz - os < r2_top[Z] && !call(r2_top, theta, b0, a0, hc, hj1)) return 0;
        lower1 = std1;
        lower2 = std2;
        break;
    }
    case OPENING_ROUND:
    case OPENING_ELLIPSE:
        if (bz < b_top[Z] && !call(b_top, theta + pi, j2, j1, hj1, hc)) return 0;
        // The head routine works from the full height here, so no straight jamb faces are added.
        jamb_faces = false;
        break;
    case OPENING_HEXAGON:
    case OPENING_OCTAGON:
        if (bz < r2_top[Z] && !call(r2_top, theta, j2, j1, hc, hj1)) return 0;
        jamb_faces = false;
        break;
    default: break;
    }
    if (!jamb_faces) return 1;
    // Both ends of a jamb's top edge drop together, which keeps it level across the thickness. A
    // jamb left with no height above its base gets no face.
    if (lower1 > 0) a_top[Z] -= lower1, r1_top[Z] -= lower1;
    if (lower2 > 0) b_top[Z] -= lower2, r2_top[Z] -= lower2;
    if (b_top[Z] > slot_b[Z] && !wall_face_quad(slot_b, e2p, r2_top, b_top, reaches_top ? 0 : 4)) return 0;
    if (a_top[Z] > slot_a[Z] && !wall_face_quad(a_top, r1_top, e1p, slot_a, reaches_top ? 0 : 1)) return 0;
    return 1;
}
