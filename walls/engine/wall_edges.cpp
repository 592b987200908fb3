/*
 * Turns one wall component into lines in 2D or faces in 3D. cline_cut_by_wall and cline_end_caps
 * fill the left and right event lists of the draw state, ordered by signed distance from the
 * middle of the side: at an event with ends 1 the side begins or resumes, at one with ends 0 a gap
 * opens. cline_edges_walk then steps through one list and draws what stands between the gaps, so
 * it has to come after both. The top, bottom and pouche pieces take their end corners from the
 * same lists and their breaks from the session, which also collects the pouche handles.
 */
#include "walls/engine/wall_edges.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/entmake.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "walls/engine/owned_rec.h"
#include "walls/engine/wall_generated.h"
#include "walls/engine/wall_geom.h"
#include "walls/engine/wall_mesh.h"
#include "walls/engine/wall_plan_line.h"
#include "walls/engine/wall_pouche_hatch.h"
#include "walls/engine/wall_session.h"

#include <algorithm>
#include <cmath>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = 3.14159265358979323846;

// Read from the settings at each call, so a changed value counts at once. It serves for angles and
// for heights here, while plan positions are compared within fuzzpt_tol.
double tol() { return settings().fuzzreal_tol; }

bool same_angle(double a, double b) { return std::fabs(angle_normalize(a - b)) <= tol(); }

void at_z(const ads_point p, double z, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = z;
}

// The baseline's own elevation at a fraction of the way along the wall.
double base_z(const wall_line& w, double f) { return w.start[2] + f * (w.end[2] - w.start[2]); }

// The component's bottom and top at one end of its cline (0 start, 1 end), by the rule of the
// overlap span.
void end_extent(const wall_line& w, const cline& c, int end, double* bottom, double* top) {
    const wall_comp& k = *c.comp;
    const ads_real* p = end ? c.end : c.start;
    const double h = end ? w.end_height : w.start_height;
    // The cline's own z is already the component's bottom, so taking b off it gives the wall's
    // base, and adding h the wall's top. With wall height 100, elevation 10 and p at z 10, a
    // component that follows the top ends at 100 + 10 - 10 = 100.
    const double b = k.elevation + (k.from_top ? h : 0.0);
    *bottom = p[2];
    *top = k.follows_top == 1 ? h + p[2] - b : p[2] + k.height;
}

// One piece of a side's vertical profile at a station.
struct piece {
    ads_point start = {0, 0, 0};  // where it began; z its bottom there
    // Measured where the piece began. Under a sloping top the height at the other end differs, and
    // draw_piece works that one out.
    double height = 0.0;
    // topmost: it reaches the component's top; at_bottom: it stands on the component's bottom;
    // sill: it lies under a gap that has a sill; header: it lies above a gap; first: it began at
    // the side's first station.
    bool topmost = false, at_bottom = false, header = false, sill = false, first = false;
};

int draw_piece(const cline_draw_state& st, const cline& c, const piece& p, const ads_point at, double bottom,
               double top, bool more) {
    // A piece standing on the component's bottom follows that bottom to the closing station, so a
    // sloped wall gets a sloped lower edge; one above a gap stays level at the z where it began.
    const double sb = p.at_bottom ? bottom : p.start[2];
    // The top at the closing station: the wall's top for a topmost piece that follows it, a level
    // line for a sill, and otherwise the starting height carried over the new bottom.
    const double stop = c.comp->follows_top == 1 && p.topmost ? top : (p.sill ? p.start[2] + p.height : sb + p.height);
    if (!settings().draw_3d) {
        ads_point a, b;
        at_z(p.start, p.start[2], a);
        at_z(at, sb, b);
        const int role = p.sill ? WALL_ROLE_SILL : (p.header ? WALL_ROLE_HEADER : WALL_ROLE_SIDE);
        return wall_plan_line(st.baseline, a, b, role);
    }
    ads_point p1, p2, p3, p4;
    at_z(p.start, p.start[2], p1);
    at_z(at, sb, p2);
    at_z(at, stop, p3);
    at_z(p.start, p.start[2] + p.height, p4);
    // Four independent facts in one number: 1 the piece is off the component's bottom, 2 other
    // pieces stand at the closing station, 4 it is a sill, 8 it began after the first station. A
    // sill on the bottom that began further along, with pieces following, gives 2 + 4 + 8 = 14.
    const int bits = (p.at_bottom ? 0 : 1) + (more ? 2 : 0) + (p.sill ? 4 : 0) + (p.first ? 0 : 8);
    return wall_face_quad(p1, p2, p3, p4, bits);
}

// The side's profile at a station from the open gaps, into out (emptied first).
void profile(const edge_points& open, const ads_point at, double bottom, double top, bool first, std::vector<piece>& out) {
    out.clear();
    // The cursor climbs from the bottom over the gaps, which have to come in rising z. With bottom
    // 0, top 100 and one gap with a sill from 30 to 80, the result is a sill piece 0 to 30 and a
    // topmost header piece 80 to 100.
    double cursor = bottom;
    auto make = [&](double up_to, bool topmost, bool sill, bool header) {
        piece p;
        at_z(at, cursor, p.start);
        p.height = up_to - cursor;
        p.topmost = topmost;
        p.at_bottom = std::fabs(cursor - bottom) <= tol();
        p.sill = sill;
        p.header = header;
        p.first = first;
        out.push_back(p);
    };
    for (const edge_point& g : open) {
        const double gz = g.point[2], gtop = gz + g.height;
        const bool sill = g.no_sill == 0;
        // A gap that starts right at the cursor still makes a piece when it has a sill. That piece
        // has no height, but in 2D it gives the sill its line.
        if (gz > cursor + tol() || (std::fabs(gz - cursor) <= tol() && sill)) {
            make(gz, false, sill, !out.empty() && out.back().sill);
            cursor = gtop;
        } else {
            // Overlapping gaps merge. The maximum keeps a short gap inside a taller one from
            // pulling the cursor down again.
            cursor = std::max(cursor, gtop);
        }
    }
    // No piece is made when the gaps reach the top, so a gap over the full height leaves the
    // profile empty.
    if (top > cursor + tol()) make(top, true, false, cursor > bottom + tol());
}

bool continues(const piece& p, const piece& q, bool follows, double full_height) {
    // Two pieces on the component's bottom count as level even if their z differs, since the
    // bottom itself may slope between the stations.
    const bool same_bottom = (p.at_bottom && q.at_bottom) || std::fabs(p.start[2] - q.start[2]) <= tol();
    // Beyond this test, only an uninterrupted side under a sloping top goes on: a height of 100 at
    // the last station and 120 here differ, yet it stays one piece when 120 is the full height at
    // this station.
    if (same_bottom && std::fabs(p.height - q.height) <= tol()) return true;
    // A header over an opening ends where the opening does, even when the piece that follows
    // reaches the wall's top as well.
    return follows && p.topmost && q.topmost && q.at_bottom && p.header == q.header &&
           std::fabs(q.height - full_height) <= tol();
}

// Positions of the side's ends on an edge list: the last of the first run of starting events, and
// the last ending event right after a starting one. 0 when the list has either missing.
int side_ends(const edge_points& list, const edge_point** start, const edge_point** end) {
    // For events with ends 1, 1, 0, 1, 0 the start is the second event and the end is the fifth.
    // The gap between the third and the fourth belongs to the side's middle and is no end.
    std::size_t i = 0;
    while (i < list.size() && list[i].ends != 1) ++i;
    if (i == list.size()) return 0;
    while (i + 1 < list.size() && list[i + 1].ends == 1) ++i;
    *start = &list[i];
    *end = nullptr;
    // Each match replaces the one before, so the last stays. An opening event that follows another
    // opening event is passed over, as the side has stopped already.
    for (std::size_t k = 1; k < list.size(); ++k)
        if (list[k].ends == 0 && list[k - 1].ends == 1) *end = &list[k];
    return *end ? 1 : 0;
}

// The pieces of a component's top, bottom or pouche between breaks, each given to draw with its
// four corners: left start, left end, right start, right end.
template <class Draw>
int between_breaks(const cline_draw_state& st, const wall_line& w, const edge_points& breaks, double z_start,
                   double z_end, Draw draw) {
    const edge_point *ls = nullptr, *le = nullptr, *rs = nullptr, *re = nullptr;
    // A side without a start or an end leaves nothing to draw, which counts as success.
    if (!side_ends(st.left, &ls, &le) || !side_ends(st.right, &rs, &re)) return 1;
    // Elevation follows the point's place along the baseline, so break points lie on the sloped
    // plane between z_start and z_end.
    auto z_at = [&](const ads_point p) { return z_start + plan_fraction(w.start, w.end, p) * (z_end - z_start); };
    ads_point cur_left, cur_right;
    at_z(ls->point, z_start, cur_left);
    at_z(rs->point, z_start, cur_right);
    // Breaks are taken in pairs, where the surface stops and where it resumes; an unpaired last
    // one is ignored. The points are taken as lying on the left side, and the right corner is
    // found by going 2 * st.t straight across.
    for (std::size_t i = 0; i + 1 < breaks.size(); i += 2) {
        ads_point begin, across, end, end_across;
        at_z(breaks[i].point, z_at(breaks[i].point), begin);
        ads_polar(begin, st.theta - pi / 2, 2 * st.t, across);
        at_z(breaks[i + 1].point, z_at(breaks[i + 1].point), end);
        ads_polar(end, st.theta - pi / 2, 2 * st.t, end_across);
        // A break right at the cursor leaves no piece before it. Both sides must coincide for
        // that: with a mitred end one side may still have length, and the wedge is drawn.
        if (!(plan_equal(cur_left, begin) && plan_equal(cur_right, across)) && !draw(cur_left, begin, cur_right, across))
            return 0;
        ads_point_set(end, cur_left);
        ads_point_set(end_across, cur_right);
    }
    ads_point left_end, right_end;
    at_z(le->point, z_end, left_end);
    at_z(re->point, z_end, right_end);
    return draw(cur_left, left_end, cur_right, right_end);
}

// The header of a pouche's entities: its PROPS node's properties (the wall layer for "0"), the
// current ones without a node.
void pouche_header(const wall_pouche& p, const char* wall_layer, ent_header& h) {
    ent_init_header(h, "SOLID");
    const nlist* n = p.props.get();
    if (!n) {
        ent_use_current_props(h, 1, 1, 1);
        return;
    }
    // An empty or missing layer name is treated like "0", so the pouche lands on the wall's layer.
    const char* layer = n->STR3 && n->STR3[0] && std::string(n->STR3) != "0" ? n->STR3 : wall_layer;
    ent_set_text(h.layer, layer);
    ent_set_text(h.ltype, n->STR4 && n->STR4[0] ? n->STR4 : "BYLAYER");
    ent_set_text(h.material, n->STR5);
    h.color = n->INT2;
}

// The entity just made as a wall entity of the baseline, listed with the session's handles.
int pouche_made() {
    ads_name e;
    std::string handle;
    // Reads the last entity of the drawing, so it must run directly after the entity is made,
    // before anything else is added. The handles listed here are what baseline_store_handles later
    // writes to the baseline.
    if (ads_entlast(e) != RTNORM || !ent_handle(e, handle)) return 0;
    wall_current_session->handles.push_back(handle);
    return 1;
}

}  // namespace

// The component's bottom above the wall's base at fraction f of the wall. With from_top the
// elevation counts from the wall's top: heights 100 and 120, f 0.5 and elevation -20 give 110 - 20
// = 90.
double comp_bottom_offset(const wall_line& w, const wall_comp& k, double f) {
    return k.elevation + (k.from_top ? w.start_height + f * (w.end_height - w.start_height) : 0.0);
}

// A component that follows the top fills what is left between its own bottom and the wall's top,
// so its height changes along a sloped wall. Heights 100 and 120, f 0.5 and elevation 10 give 110
// - 10 = 100.
double comp_height(const wall_line& w, const wall_comp& k, double f) {
    if (k.follows_top != 1) return k.height;
    return w.start_height + f * (w.end_height - w.start_height) - comp_bottom_offset(w, k, f);
}

// Both components' extents are interpolated at the point where the clines meet, and the span is
// what they share. Extents 0 to 100 and 30 to 150 give the span 30 to 100. The span is not written
// when the clines do not meet in plan.
int wall_overlap_span(const cline& mine, const cline& other, const wall_line& w, const wall_line& o, double span[2]) {
    // With z set to 0 the clines meet by plan alone, whatever their elevations.
    ads_point a1 = {mine.start[0], mine.start[1], 0}, a2 = {mine.end[0], mine.end[1], 0};
    ads_point b1 = {other.start[0], other.start[1], 0}, b2 = {other.end[0], other.end[1], 0};
    ads_point at;
    if (!lines_intersect(a1, a2, b1, b2, 1, at)) return 0;
    auto extent = [&](const cline& c, const wall_line& line, const ads_point p, const ads_point q, double* bottom,
                      double* top) {
        const double len = plan_length(p, q);
        const double f = len > 0.0 ? plan_length(p, at) / len : 0.0;
        double bs, ts, be, te;
        end_extent(line, c, 0, &bs, &ts);
        end_extent(line, c, 1, &be, &te);
        *bottom = bs + (be - bs) * f;
        *top = ts + (te - ts) * f;
        // A negative height would put the top under the bottom; swapped, the overlap below still
        // works.
        if (*top < *bottom) std::swap(*top, *bottom);
    };
    double mb, mt, ob, ot;
    extent(mine, w, a1, a2, &mb, &mt);
    extent(other, o, b1, b2, &ob, &ot);
    span[0] = std::max(mb, ob);
    span[1] = std::min(mt, ot);
    return span[1] - span[0] > tol() ? 1 : 0;
}

// Finds where the two edges of the other component cross one side of this one and adds the
// matching events to that side's list. The flags tell where the walls meet, and the span how high
// the gap stands. It gives 1 also when nothing is added.
int cline_cut_by_wall(const cline& other, const cline& mine, cline_draw_state& st, int side, const double span[2],
                      int flags) {
    const double phi = st.theta + (side == SIDE_LEFT ? pi / 2 : -pi / 2);
    ads_point es, ee, mid;
    polar_pair(mine.start, mine.end, phi, st.t, es, ee);
    // Distances count from the middle of the side, so the start lies at minus half the length.
    // cline_end_caps uses the same scale, which lets both kinds of event share one sorted list.
    for (int i = 0; i < 3; ++i) mid[i] = (es[i] + ee[i]) / 2;
    es[2] = ee[2] = 0.0;
    const double r = remembered_direction(other.start, other.end);
    ads_point lines[2][2];
    const bool along = same_angle(r, st.theta), against = same_angle(r, st.theta + pi);
    // Walls in one direction have edges parallel to this side that would never cross it. They get
    // a line square to the other wall through the shared end instead, the same for both edges, so
    // both distances come out equal.
    if (!along && !against) {
        for (int k = 0; k < 2; ++k) {
            const double to = r + (k == 0 ? pi / 2 : -pi / 2);
            polar_pair(other.start, other.end, to, other.comp->half, lines[k][0], lines[k][1]);
        }
    } else {
        ads_point s, e;
        ads_point_set(other.start, s);
        ads_point_set(other.end, e);
        // Puts the other cline's ends in this wall's direction, so that its later end is the one
        // tested against this wall's start.
        if (against) std::swap(s, e);
        const ads_real* through = plan_equal(mine.start, e) ? e : s;
        for (auto& l : lines) {
            ads_point_set(through, l[0]);
            ads_polar(through, r + pi / 2, 1.0, l[1]);
        }
    }
    double dist[2];
    ads_point hit[2];
    double cos_theta, sin_theta;
    plan_cos_sin(st.theta, &cos_theta, &sin_theta);
    for (int k = 0; k < 2; ++k) {
        lines[k][0][2] = lines[k][1][2] = 0.0;
        // The lines are unbounded here, so an edge that stops short of the side still gives its
        // crossing.
        if (!lines_intersect(es, ee, lines[k][0], lines[k][1], 0, hit[k])) return 1;
        dist[k] = (hit[k][0] - mid[0]) * cos_theta + (hit[k][1] - mid[1]) * sin_theta;
        hit[k][2] = span[0];
    }
    // u is the crossing met first along the wall and w the later one. On a side 100 long, a wall
    // of half width 5 crossing squarely 20 from the start gives -35 and -25: the side stops at -35
    // and resumes at -25.
    const int u = dist[0] <= dist[1] ? 0 : 1, w = 1 - u;
    edge_points& list = side == SIDE_LEFT ? st.left : st.right;
    const double height = span[1] - span[0];
    auto add = [&](int k, int ends) {
        edge_point_insert_sorted(list, edge_point_new(dist[k], hit[k], ends, 1, st.cuts, height));
    };
    if (flags & WALL_AT_MIDDLE) {
        add(u, 0);
        add(w, 1);
        return 1;
    }
    const bool at_start = flags & WALL_AT_START, at_end = flags & WALL_AT_END;
    if (!at_start && !at_end) return 1;
    const bool butt = at_start ? mine.start_butt : mine.end_butt;
    // The side named by the flags stops at the other wall's nearer edge, and the opposite side
    // runs on to its farther edge, which closes the corner. At the start, with crossings at -55
    // and -45, the named side begins at -45 and the opposite one at -55. With a butt end both
    // sides begin at -45.
    const bool this_side = (side == SIDE_LEFT && (flags & WALL_AT_LEFT)) ||
                           (side == SIDE_RIGHT && (flags & WALL_AT_RIGHT)) || butt;
    const bool opposite = (side == SIDE_LEFT && (flags & WALL_AT_RIGHT)) || (side == SIDE_RIGHT && (flags & WALL_AT_LEFT));
    if (this_side) at_start ? add(w, 1) : add(u, 0);
    else if (opposite) at_start ? add(u, 1) : add(w, 0);
    return 1;
}

namespace {

// The lateral bands (left of the cline at the point) that the components of equal or higher rank
// of the other wall cover at its end nearest the point, where their heights overlap.
void bands_covered(const wall_line& w, const cline& c, const ads_point at, double theta, const wall_line& o,
                   std::vector<std::pair<double, double>>& covered) {
    double bottom, top;
    cline_extent_at(w, c, at, &bottom, &top);
    const double nx = -std::sin(theta), ny = std::cos(theta);
    for (const cline& d : o.clines) {
        // A lower priority number is the higher rank, so a component of lower rank covers nothing.
        if (d.comp->priority > c.comp->priority) continue;
        const ads_real* near_end = plan_length(d.start, at) <= plan_length(d.end, at) ? d.start : d.end;
        double d_bottom, d_top;
        cline_extent_at(o, d, near_end, &d_bottom, &d_top);
        if (!(top - d_bottom > tol() && d_top - bottom > tol())) continue;
        // Signed offset of the other component's end, positive to the left. An offset of 2 with
        // half width 3 covers the band from -1 to 5.
        const double off = (near_end[0] - at[0]) * nx + (near_end[1] - at[1]) * ny;
        covered.emplace_back(off - d.comp->half, off + d.comp->half);
    }
}

// The cap piece across the component's end from lateral offset lo to hi (left of the cline).
int end_piece(cline_draw_state& st, const ads_point at, double lo, double hi, double z, double h) {
    ads_point a, b;
    // A negative offset makes ads_polar go the opposite way, to the right of the cline, so one
    // direction serves for both corners.
    ads_polar(at, st.theta + pi / 2, lo, a);
    ads_polar(at, st.theta + pi / 2, hi, b);
    a[2] = b[2] = z;
    if (!settings().draw_3d) return wall_plan_line(st.baseline, a, b, WALL_ROLE_SIDE);
    ads_point a_top, b_top;
    at_z(a, z + h, a_top);
    at_z(b, z + h, b_top);
    return wall_face_quad(a, b, b_top, a_top, 0);
}

// The end line (2D) or face (3D) of one end, less the bands the walls continuing in line there
// cover.
int end_pieces(cline_draw_state& st, const wall_line& w, const cline& c, int end, const std::vector<const wall_line*>& in_line) {
    const ads_real* at = end ? c.end : c.start;
    std::vector<std::pair<double, double>> covered;
    for (const wall_line* o : in_line) bands_covered(w, c, at, st.theta, *o, covered);
    // The sweep below runs from right to left and needs the bands in the order of their lower
    // edges.
    std::sort(covered.begin(), covered.end());
    const wall_comp& k = *c.comp;
    // end is 0 or 1 and so serves directly as the fraction along the wall.
    const double z = (end ? w.end[2] : w.start[2]) + comp_bottom_offset(w, k, end);
    const double h = comp_height(w, k, end);
    const double gap = settings().fuzzpt_tol;
    double from = -st.t;
    for (const auto& [lo, hi] : covered) {
        if (from >= st.t - gap) break;
        // Only what lies between the bands is drawn, and slivers within the point tolerance are
        // dropped. With st.t 5 and bands -5 to -2 and 1 to 5, the one piece runs from -2 to 1.
        // With no bands the whole width is drawn after the loop.
        if (lo > from + gap && !end_piece(st, at, from, std::min(lo, st.t), z, h)) return 0;
        // The maximum is needed because a band may lie wholly inside an earlier, wider one.
        from = std::max(from, hi);
    }
    if (from < st.t - gap) return end_piece(st, at, from, st.t, z, h);
    return 1;
}

}  // namespace

// Compares plan directions only, not positions. Opposite directions count too, as a wall may be
// drawn either way, and the last test catches a tiny negative turn that was normalized to just
// under a full circle.
bool walls_in_line(const wall_line& w, const wall_line& o) {
    const double turn = angle_normalize(remembered_angle(o.start, o.end) - remembered_angle(w.start, w.end));
    return turn <= tol() || std::fabs(turn - pi) <= tol() || 2 * pi - turn <= tol();
}

int cline_end_caps(cline_draw_state& st, int start_met, int end_met, const wall_line& w, const cline& c,
                   const end_neighbours& in_line) {
    const double length = ads_distance(c.start, c.end);
    for (int end = 0; end < 2; ++end) {
        const bool met = end ? end_met : start_met;
        if (met) {
            // Where a wall continues in line with another width or offset, the step between them.
            if (!in_line[end].empty() && !end_pieces(st, w, c, end, in_line[end])) return 0;
            // A met end gets no events here, as its start or stop comes from cline_cut_by_wall.
            continue;
        }
        const wall_comp& k = *c.comp;
        const double b = comp_bottom_offset(w, k, end);
        const double h = comp_height(w, k, end);
        const double z = (end ? w.end[2] : w.start[2]) + b;
        const ads_real* at = end ? c.end : c.start;
        ads_real* left = end ? st.left_end : st.left_start;
        ads_real* right = end ? st.right_end : st.right_start;
        ads_polar(at, st.theta + pi / 2, st.t, left);
        ads_polar(at, st.theta - pi / 2, st.t, right);
        left[2] = right[2] = z;
        if (!end_pieces(st, w, c, end, in_line[end])) return 0;
        const double dist = end ? length / 2 : -length / 2;
        // A free end closes both sides at once: the start is an event with ends 1 at minus half
        // the length, the end one with ends 0 at plus half. The walk draws a piece only when a
        // later station ends it, so without the end event the last stretch would be missing.
        edge_point_insert_sorted(st.left, edge_point_new(dist, left, end ? 0 : 1, 0, 0, h));
        edge_point_insert_sorted(st.right, edge_point_new(dist, right, end ? 0 : 1, 0, 0, h));
    }
    return 1;
}

// Goes from station to station, keeps the gaps open there, and compares the profile with the one
// before. Pieces that go on are carried along, the others are drawn up to this station. With a
// full-height gap from -35 to -25 on a side from -50 to 50, it draws -50 to -35 and -25 to 50.
int cline_edges_walk(cline_draw_state& st, const wall_line& w, const cline& c, int side) {
    const edge_points& list = side == SIDE_LEFT ? st.left : st.right;
    edge_points open;
    // Reused from station to station: a side has many.
    std::vector<piece> before, now;
    std::vector<char> taken;
    bool opened = false;
    const bool follows = c.comp->follows_top == 1;
    for (std::size_t i = 0; i < list.size();) {
        std::size_t next = i;
        const ads_real* at = list[i].point;
        // Events at one plan point form a single station and are all applied before the profile is
        // taken; otherwise pieces without length would appear between them.
        while (next < list.size() && plan_equal(list[next].point, at)) {
            const edge_point& e = list[next];
            if (e.ends == 1) {
                edge_point_remove(open, e);
            } else {
                edge_point_insert_z(open, e);
                opened = true;
            }
            ++next;
        }
        const double f = plan_fraction(w.start, w.end, at);
        const double bottom = base_z(w, f) + comp_bottom_offset(w, *c.comp, f);
        const double height = comp_height(w, *c.comp, f);
        profile(open, at, bottom, bottom + height, i == 0, now);
        taken.assign(now.size(), 0);
        for (const piece& p : before) {
            // Each new piece can carry on only one earlier piece, which taken ensures.
            std::size_t q = 0;
            while (q < now.size() && (taken[q] || !continues(p, now[q], follows, height))) ++q;
            if (q < now.size()) {
                taken[q] = true;
                piece& n = now[q];
                const ads_point here = {n.start[0], n.start[1], n.start[2]};
                // The new piece takes over the old one's data, so that when it is finally drawn it
                // runs in one stretch from where it first began.
                n.height = p.height;
                n.topmost = p.topmost;
                n.at_bottom = p.at_bottom;
                n.header = p.header;
                n.sill = p.sill;
                n.first = p.first;
                // Until a gap has opened, the beginning moves along to the latest station. The
                // side thus starts at the last of several starting events, the same one side_ends
                // picks for the top and bottom.
                ads_point_set(opened ? p.start : here, n.start);
                continue;
            }
            if (!draw_piece(st, c, p, at, bottom, bottom + height, !now.empty())) return 0;
        }
        // The profile here becomes the earlier one for the next station. The swap keeps both
        // buffers, and profile empties the reused one.
        before.swap(now);
        i = next;
    }
    return 1;
}

int cline_faces_top_bottom(cline_draw_state& st, const wall_line& w, const cline& c, int top) {
    const wall_comp& k = *c.comp;
    double z_start = w.start[2] + comp_bottom_offset(w, k, 0), z_end = w.end[2] + comp_bottom_offset(w, k, 1);
    if (top) {
        if (k.follows_top == 1) {
            z_start = w.start[2] + w.start_height;
            z_end = w.end[2] + w.end_height;
        } else {
            z_start += k.height;
            z_end += k.height;
        }
    }
    const edge_points& breaks = top ? wall_current_session->top_breaks : wall_current_session->bottom_breaks;
    return between_breaks(st, w, breaks, z_start, z_end,
                          [](const ads_point ls, const ads_point le, const ads_point rs, const ads_point re) {
                              // The right end comes before the right start, so the corners run
                              // round the outline and the quad does not cross itself.
                              return wall_face_quad(ls, le, re, rs, 15);
                          });
}

int cline_pouche_hatch(cline_draw_state& st, const wall_line& w, const cline& c, int top) {
    const wall_pouche* p = c.comp->pouche.get();
    if (!p) return 1;
    wall_session& s = *wall_current_session;
    const edge_points& breaks = top ? s.top_breaks : s.bottom_breaks;
    ent_header h;
    pouche_header(*p, w.layer.c_str(), h);
    // Both ends take the elevation of the wall's start, so the pouche lies flat even in a sloped
    // wall.
    const double z = w.start[2];
    return between_breaks(st, w, breaks, z, z,
                          [&](const ads_point ls, const ads_point le, const ads_point rs, const ads_point re) -> int {
                              if (p->solid) {
                                  owned_rec<ent_solid, ent_init_solid> solid;
                                  ent_copy_header(solid.r.h, h, 0, 0);
                                  ads_point_set(ls, solid.r.p1);
                                  // A SOLID takes its third and fourth corners crosswise, so the
                                  // right start comes before the right end here, unlike in the
                                  // face quads.
                                  ads_point_set(le, solid.r.p2);
                                  ads_point_set(rs, solid.r.p3);
                                  ads_point_set(re, solid.r.p4);
                                  wall_entity_xdata(&solid.r.xdata, st.handle.c_str(), -1);
                                  return entmake_solid(solid.r, ENT_MAKE, COORD_UCS) && pouche_made() ? 1 : 0;
                              }
                              // A scale of 0 stands for the automatic one, and the flag after the
                              // rotation is 0 when the rotation is automatic.
                              const double scale = p->auto_scale ? 0.0 : p->scale;
                              if (!wall_pouche_hatch(ls, le, rs, re, p->pattern.c_str(), scale, p->rotation,
                                                     p->auto_rotation ? 0 : 1, h))
                                  return 0;
                              ads_name hatch;
                              if (ads_entlast(hatch) != RTNORM) return 0;
                              // The solid carries its wall data when it is made; the hatch gets it
                              // afterwards, by an update of the entity. Only a tagged hatch is
                              // listed with the session's handles.
                              const int tagged = xdata_update(hatch, xtag_default_app, [&](resbuf** x) {
                                  wall_entity_xdata(x, st.handle.c_str(), -1);
                              });
                              return tagged && pouche_made() ? 1 : 0;
                          });
}
