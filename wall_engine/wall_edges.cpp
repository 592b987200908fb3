#include "wall_engine/wall_edges.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_mesh.h"
#include "wall_engine/wall_plan_line.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using planx::settings;

bool cut_every_crossing = false;

namespace {

constexpr double pi = 3.14159265358979323846;

// Read afresh at each call, so a changed setting takes effect at once; the memo keys further down
// include it for that reason. The one value serves for lengths and for angles in radians.
double tol() { return settings().fuzzreal_tol; }

bool same_angle(double a, double b) { return std::fabs(angle_normalize(a - b)) <= tol(); }

void at_z(const ads_point p, double z, ads_point out) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = z;
}

// The component's bottom and top at one end of its cline (0 start, 1 end), by the rule of the
// overlap span.
void end_extent(const wall_line& w, const cline& c, int end, double* bottom, double* top) {
    const wall_comp& k = *c.comp;
    const ads_real* p = end ? c.end : c.start;
    const double h = end ? w.end_height : w.start_height;
    // The cline's z is taken as the component's bottom, so p[2] - b is the wall's base and adding
    // h gives its top. With h 3000, from_top, elevation -200 and a cline z of 2800, b is 2800 and
    // the top 3000.
    const double b = k.elevation + (k.from_top ? h : 0.0);
    *bottom = p[2];
    *top = k.follows_top == 1 ? h + p[2] - b : p[2] + k.height;
}

// The bodies of comp_bottom_offset and comp_height.
inline double bottom_offset_at(const wall_line& w, const wall_comp& k, double f) {
    return k.elevation + (k.from_top ? w.start_height + f * (w.end_height - w.start_height) : 0.0);
}

// A component that follows the top fills what the wall's height at f leaves above its offset. With
// end heights 3000 and 2000, elevation 100 and f 0.5 that is 2500 - 100 = 2400; with from_top and
// elevation -200 it is 200 at any f.
inline double height_at(const wall_line& w, const wall_comp& k, double f) {
    if (k.follows_top != 1) return k.height;
    return w.start_height + f * (w.end_height - w.start_height) - bottom_offset_at(w, k, f);
}

// One piece of a side's vertical profile at a station.
struct piece {
    ads_point start = {0, 0, 0};  // where it began; z its bottom there
    double height = 0.0;
    bool topmost = false, at_bottom = false, header = false, sill = false, first = false;
    bool taken = false;  // continued by a piece of the station before
};

int draw_piece(const cline_draw_state& st, const cline& c, const piece& p, const ads_point at, double bottom,
               double top, bool more) {
    const double sb = p.at_bottom ? bottom : p.start[2];
    // The far top has three cases: the component's own top for a topmost piece that follows it, a
    // fixed level for a sill, otherwise the height the piece began with. A sill from 0 to 900
    // whose bottom has risen to 50 still stops at 900, not 950.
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
    const int bits = (p.at_bottom ? 0 : 1) + (more ? 2 : 0) + (p.sill ? 4 : 0) + (p.first ? 0 : 8);
    return wall_face_quad(p1, p2, p3, p4, bits);
}

// The side's profile at a station from the open gaps, into out (emptied first); tol the real
// tolerance.
void profile(const edge_points& open, const ads_point at, double bottom, double top, bool first, double tol,
             std::vector<piece>& out) {
    out.clear();
    double cursor = bottom;
    auto make = [&](double up_to, bool topmost, bool sill, bool header) {
        piece& p = out.emplace_back();
        at_z(at, cursor, p.start);
        p.height = up_to - cursor;
        p.topmost = topmost;
        p.at_bottom = std::fabs(cursor - bottom) <= tol;
        p.sill = sill;
        p.header = header;
        p.first = first;
    };
    for (const edge_point& g : open) {
        const double gz = g.point[2], gtop = gz + g.height;
        const bool sill = g.no_sill == 0;
        if (gz > cursor + tol || (std::fabs(gz - cursor) <= tol && sill)) {
            make(gz, false, sill, !out.empty() && out.back().sill);
            cursor = gtop;
        } else {
            cursor = std::max(cursor, gtop);
        }
    }
    if (top > cursor + tol) make(top, true, false, cursor > bottom + tol);
}

bool continues(const piece& p, const piece& q, bool follows, double full_height, double tol) {
    const bool same_bottom = (p.at_bottom && q.at_bottom) || std::fabs(p.start[2] - q.start[2]) <= tol;
    if (same_bottom && std::fabs(p.height - q.height) <= tol) return true;
    // A header over an opening ends where the opening does, even when the piece that follows
    // reaches the wall's top as well.
    return follows && p.topmost && q.topmost && q.at_bottom && p.header == q.header &&
           std::fabs(q.height - full_height) <= tol;
}

// Positions of the side's ends on an edge list: the last of the first run of starting events, and
// the last ending event right after a starting one. 0 when the list has either missing.
int side_ends(const edge_points& list, const edge_point** start, const edge_point** end) {
    // For ends running 1, 1, 0, 1, 0, 0 the start is index 1 and the end index 4; index 5 follows
    // another ending event and is passed over.
    std::size_t i = 0;
    while (i < list.size() && list[i].ends != 1) ++i;
    if (i == list.size()) return 0;
    while (i + 1 < list.size() && list[i + 1].ends == 1) ++i;
    *start = &list[i];
    *end = nullptr;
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
    if (!side_ends(st.left, &ls, &le) || !side_ends(st.right, &rs, &re)) return 1;
    auto z_at = [&](const ads_point p) { return z_start + plan_fraction(w.start, w.end, p) * (z_end - z_start); };
    ads_point cur_left, cur_right;
    at_z(ls->point, z_start, cur_left);
    at_z(rs->point, z_start, cur_right);
    // Breaks come in pairs of begin and end on the left side, with the right points 2 * st.t
    // straight across. Each pass draws from the last break's end to this one's begin, so two
    // breaks make up to three pieces. An unpaired last break is left out.
    for (std::size_t i = 0; i + 1 < breaks.size(); i += 2) {
        ads_point begin, across, end, end_across;
        at_z(breaks[i].point, z_at(breaks[i].point), begin);
        ads_polar(begin, st.theta - pi / 2, 2 * st.t, across);
        at_z(breaks[i + 1].point, z_at(breaks[i + 1].point), end);
        ads_polar(end, st.theta - pi / 2, 2 * st.t, end_across);
        // A break that begins where the current piece does leaves nothing to draw. Both sides are
        // tested because at a corner they can start at different distances, which leaves a wedge.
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
    // Takes the newest entity of the drawing, so it must run straight after the entity is made and
    // before anything else is added.
    if (ads_entlast(e) != RTNORM || !ent_handle(e, handle)) return 0;
    wall_current_session->handles.push_back(handle);
    return 1;
}

// The emptied edge lists of the state that ended last, with their room, for the next wall's
// state (a state made while they are in use, from a host call below, makes lists of its own).
struct spare_set {
    edge_points left, right, cut_left, cut_right, merge_room;
    bool held = false;
};

spare_set& spares() {
    static spare_set set;
    return set;
}

// Working lists kept from one call to the next with their room. A call made while they are in
// use (from a host call below) gets lists of its own.
template <class T>
struct kept {
    T lists;
    bool busy = false;
};

template <class T>
class borrowed {
public:
    // mine_ is read from busy before the body sets it, so an inner borrower finds it set and turns
    // to own_. The outer one alone clears the flag; if an inner one did, the next call could take
    // lists still in use.
    explicit borrowed(kept<T>& k) : k_(k), mine_(!k.busy) { k_.busy = true; }
    ~borrowed() {
        if (mine_) k_.busy = false;
    }
    borrowed(const borrowed&) = delete;
    borrowed& operator=(const borrowed&) = delete;
    T& get() { return mine_ ? k_.lists : own_; }

private:
    kept<T>& k_;
    bool mine_;
    T own_;
};

// The lists an edge walk works with.
struct walk_lists {
    edge_points open;
    std::vector<piece> before, now;
};

// Trades a state's working lists with the spares'.
void swap_lists(cline_draw_state& st, spare_set& s) {
    st.left.swap(s.left);
    st.right.swap(s.right);
    st.cut_left.swap(s.cut_left);
    st.cut_right.swap(s.cut_right);
    st.merge_room.swap(s.merge_room);
}

}  // namespace

cline_draw_state::cline_draw_state() {
    spare_set& s = spares();
    if (!s.held) return;
    swap_lists(*this, s);
    s.held = false;
}

cline_draw_state::~cline_draw_state() {
    spare_set& s = spares();
    if (s.held) return;
    for (edge_points* list : {&left, &right, &cut_left, &cut_right, &merge_room}) list->clear();
    swap_lists(*this, s);
    s.held = true;
}

namespace {

bool event_before(const edge_point& a, const edge_point& b) {
    return a.dist < b.dist || (a.dist == b.dist && a.point[2] < b.point[2]);
}

// Sorted keeping equal ones in their order. A wall's cuts are a handful: sorting them in place
// costs less than the buffer the library's stable sort takes each time.
void sort_stable(edge_points& v) {
    constexpr std::size_t in_place_up_to = 32;
    if (v.size() > in_place_up_to) {
        std::stable_sort(v.begin(), v.end(), event_before);
        return;
    }
    for (std::size_t i = 1; i < v.size(); ++i) {
        const edge_point x = v[i];
        std::size_t j = i;
        for (; j > 0 && event_before(x, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = x;
    }
}

// v sorted before middle and from middle on, merged as std::inplace_merge does (of equal ones,
// the first part's first), through room kept from one call to the next.
void merge_parts(edge_points& v, std::size_t middle, edge_points& room) {
    if (middle == 0 || middle == v.size()) return;
    // What lies before the second part's first stays where it is.
    const auto first_moved = std::upper_bound(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(middle), v[middle], event_before);
    std::size_t out = static_cast<std::size_t>(first_moved - v.begin());
    if (out == middle) return;
    room.assign(first_moved, v.begin() + static_cast<std::ptrdiff_t>(middle));
    std::size_t a = 0, b = middle;
    while (a < room.size() && b < v.size()) v[out++] = event_before(v[b], room[a]) ? v[b++] : room[a++];
    while (a < room.size()) v[out++] = room[a++];
}

}  // namespace

void cline_cuts_merge(cline_draw_state& st) {
    for (auto [from, into] : {std::pair{&st.cut_left, &st.left}, std::pair{&st.cut_right, &st.right}}) {
        if (from->empty()) continue;
        sort_stable(*from);
        // Nothing on the side yet (the walls' cuts come first): the sorted cuts are the side.
        if (into->empty()) {
            into->swap(*from);
            continue;
        }
        const std::size_t middle = into->size();
        into->insert(into->end(), from->begin(), from->end());
        merge_parts(*into, middle, st.merge_room);
        from->clear();
    }
}

namespace {

// Whether the overlap span's fraction of the way from p to q at would be finite, with finite
// levels b and t: then a difference of zero times it is +0.0. Offsets of sane size along a line
// not vanishingly short (or of no length at all, fraction 0) say so without the lengths: the
// fraction is below 2e150 / 1e-150 then.
bool level_fraction_finite(const ads_point p, const ads_point q, const ads_point at, double b, double t) {
    constexpr double big = 1e150, small = 1e-150;
    if (!(std::fabs(b) < HUGE_VAL && std::fabs(t) < HUGE_VAL)) return false;
    const double along = std::fabs(q[0] - p[0]) + std::fabs(q[1] - p[1]);
    const double out = std::fabs(at[0] - p[0]) + std::fabs(at[1] - p[1]);
    return along == 0.0 || (along >= small && along < big && out < big);
}

}  // namespace

double comp_bottom_offset(const wall_line& w, const wall_comp& k, double f) { return bottom_offset_at(w, k, f); }

double comp_height(const wall_line& w, const wall_comp& k, double f) { return height_at(w, k, f); }

int wall_overlap_span(const cline& mine, const cline& other, const wall_line& w, const wall_line& o, double span[2]) {
    ads_point a1 = {mine.start[0], mine.start[1], 0}, a2 = {mine.end[0], mine.end[1], 0};
    ads_point b1 = {other.start[0], other.start[1], 0}, b2 = {other.end[0], other.end[1], 0};
    ads_point at;
    if (!lines_intersect(a1, a2, b1, b2, 1, at)) return 0;
    auto extent = [&](const cline& c, const wall_line& line, const ads_point p, const ads_point q, double* bottom,
                      double* top) {
        double bs, ts, be, te;
        end_extent(line, c, 0, &bs, &ts);
        end_extent(line, c, 1, &be, &te);
        if (be == bs && te == ts && level_fraction_finite(p, q, at, bs, ts)) {
            // Level: the fraction along adds zero times itself (which turns -0.0 into +0.0).
            *bottom = bs + 0.0;
            *top = ts + 0.0;
        } else {
            const double len = plan_length(p, q);
            const double f = len > 0.0 ? plan_length(p, at) / len : 0.0;
            *bottom = bs + (be - bs) * f;
            *top = ts + (te - ts) * f;
        }
        if (*top < *bottom) std::swap(*top, *bottom);
    };
    double mb, mt, ob, ot;
    extent(mine, w, a1, a2, &mb, &mt);
    extent(other, o, b1, b2, &ob, &ot);
    span[0] = std::max(mb, ob);
    span[1] = std::min(mt, ot);
    return span[1] - span[0] > tol() ? 1 : 0;
}

namespace {

template <std::size_t N>
bool same_bits(const double (&a)[N], const double (&b)[N]) {
    // Comparing bits limits reuse to exactly the same input: 0.0 and -0.0 count as different,
    // while a NaN matches itself instead of missing each time.
    for (std::size_t i = 0; i < N; ++i)
        if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
    return true;
}

// The component's sides (es-ee in plan, mid its middle; right, then left) and the wall's
// direction, worked out together once per component. The sides' angles follow from the wall's:
// they are not in the key.
const cut_memo::side_line* sides_of(cline_draw_state& st, const cline& mine) {
    cut_memo& m = st.memo;
    const double key[8] = {mine.start[0], mine.start[1], mine.start[2], mine.end[0],
                           mine.end[1],   mine.end[2],   st.t,          st.theta};
    // Every cut of the component asks again: all eight compared at once.
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < 8; ++i) differ |= std::bit_cast<std::uint64_t>(m.sides_key[i]) ^ std::bit_cast<std::uint64_t>(key[i]);
    if (m.sides_used && differ == 0) return m.sides;
    for (const int side : {SIDE_RIGHT, SIDE_LEFT}) {
        cut_memo::side_line& l = m.sides[side == SIDE_LEFT ? 1 : 0];
        const double phi = st.theta + (side == SIDE_LEFT ? pi / 2 : -pi / 2);
        polar_pair(mine.start, mine.end, phi, st.t, l.es, l.ee);
        for (int i = 0; i < 3; ++i) l.mid[i] = (l.es[i] + l.ee[i]) / 2;
        l.es[2] = l.ee[2] = 0.0;
        plan_cos_sin(st.theta, &l.cos_theta, &l.sin_theta);
    }
    std::memcpy(m.sides_key, key, sizeof key);
    m.sides_used = true;
    return m.sides;
}

// Whether the direction runs along the wall or against it.
const cut_memo::direction& direction_of(cline_draw_state& st, double r) {
    const double key[3] = {r, st.theta, tol()};
    for (const cut_memo::direction& d : st.memo.directions)
        if (d.used && same_bits(d.key, key)) return d;
    cut_memo::direction& d = st.memo.directions[st.memo.next_direction];
    // Four answers are kept and the oldest is overwritten, so a returned reference should be read
    // before further directions are asked for.
    st.memo.next_direction = (st.memo.next_direction + 1) % 4;
    d.along = same_angle(r, st.theta);
    d.against = same_angle(r, st.theta + pi);
    std::memcpy(d.key, key, sizeof key);
    d.used = true;
    return d;
}

// The two lines of the other component that cut this one's sides: its own sides, or for a
// component in line the line across through its end at this one's start. Both sides of this
// component ask for the same.
void other_lines_make(cline_draw_state& st, const cline& other, const cline& mine, cut_memo::other_lines& m) {
    const double r = remembered_direction(other.start, other.end);
    const cut_memo::direction& d = direction_of(st, r);
    auto& lines = m.lines;
    if (!d.along && !d.against) {
        for (int k = 0; k < 2; ++k) {
            const double to = r + (k == 0 ? pi / 2 : -pi / 2);
            polar_pair(other.start, other.end, to, other.comp->half, lines[k][0], lines[k][1]);
        }
    } else {
        ads_point s, e;
        ads_point_set(other.start, s);
        ads_point_set(other.end, e);
        if (d.against) std::swap(s, e);
        const ads_real* through = plan_equal(mine.start, e) ? e : s;
        // Both lines are the one line across.
        ads_point_set(through, lines[0][0]);
        ads_polar(through, r + pi / 2, 1.0, lines[0][1]);
        ads_point_set(lines[0][0], lines[1][0]);
        ads_point_set(lines[0][1], lines[1][1]);
    }
    for (auto& l : lines) l[0][2] = l[1][2] = 0.0;
    m.in_line = d.along || d.against;
    m.half = other.comp->half;
}

const cut_memo::other_lines& other_lines_of(cline_draw_state& st, const cline& other, const cline& mine) {
    const double key[12] = {other.start[0], other.start[1], other.start[2], other.end[0],
                            other.end[1],   other.end[2],   other.comp->half, st.theta,
                            mine.start[0],  mine.start[1],  tol(),          settings().fuzzpt_tol};
    cut_memo::other_lines& m = st.memo.other;
    if (m.used && same_bits(m.key, key)) return m;
    other_lines_make(st, other, mine, m);
    std::memcpy(m.key, key, sizeof key);
    m.used = true;
    return m;
}

// Which of the other's two lines crosses the side nearer its start (the one of the smaller
// distance along), where the directions alone tell: the lines lie 2 half apart, so where they
// clearly cross the side, their crossings lie apart by far more than rounding moves either. -1
// where they do not tell.
int nearer_crossing(const cut_memo::side_line& edge, const cut_memo::other_lines& cut) {
    const double ex = edge.ee[0] - edge.es[0], ey = edge.ee[1] - edge.es[1];
    const double bx = cut.lines[0][1][0] - cut.lines[0][0][0], by = cut.lines[0][1][1] - cut.lines[0][0][1];
    const double cross = ex * by - ey * bx, along = ex * edge.cos_theta + ey * edge.sin_theta;
    const double e2 = ex * ex + ey * ey, b2 = bx * bx + by * by;
    // Crossing at more than a thousandth of a radian; the side running the wall's way.
    if (!(cross * cross > 1e-6 * (e2 * b2)) || !(along * along > 0.25 * e2)) return -1;
    const double scale = 1.0 + std::fabs(edge.es[0]) + std::fabs(edge.es[1]) + std::fabs(cut.lines[0][0][0]) +
                         std::fabs(cut.lines[0][0][1]) + std::fabs(ex) + std::fabs(ey) + std::fabs(bx) + std::fabs(by);
    if (!(cut.half > 1e-9 * scale)) return -1;
    // The second line lies 2 half to the right of the first: along the side its crossing comes
    // later when the other runs to the left of the side's way.
    return along * cross > 0.0 ? 0 : 1;
}

// The events of the other component's lines (cut) on one side (edge) of this one. A wall met at
// an end puts one of the two crossings on the side: where the directions tell which, the other
// is not worked out.
void cut_side(const cut_memo::side_line& edge, const cut_memo::other_lines& cut, const cline& mine,
              cline_draw_state& st, int side, const double span[2], int flags) {
    const bool middle = flags & WALL_AT_MIDDLE;
    const bool at_start = flags & WALL_AT_START, at_end = flags & WALL_AT_END;
    if (!middle && !at_start && !at_end) return;
    const bool butt = at_start ? mine.start_butt : mine.end_butt;
    const bool this_side = (side == SIDE_LEFT && (flags & WALL_AT_LEFT)) ||
                           (side == SIDE_RIGHT && (flags & WALL_AT_RIGHT)) || butt;
    const bool opposite = (side == SIDE_LEFT && (flags & WALL_AT_RIGHT)) || (side == SIDE_RIGHT && (flags & WALL_AT_LEFT));
    if (!middle && !this_side && !opposite) return;
    edge_points& list = side == SIDE_LEFT ? (st.batch_cuts ? st.cut_left : st.left) : (st.batch_cuts ? st.cut_right : st.right);
    const double height = span[1] - span[0];
    double dist[2];
    ads_point hit[2];
    auto crossing = [&](int k) {
        if (!lines_intersect(edge.es, edge.ee, cut.lines[k][0], cut.lines[k][1], 0, hit[k])) return false;
        dist[k] = (hit[k][0] - edge.mid[0]) * edge.cos_theta + (hit[k][1] - edge.mid[1]) * edge.sin_theta;
        hit[k][2] = span[0];
        return true;
    };
    auto add = [&](int k, int ends) {
        const edge_point e = edge_point_new(dist[k], hit[k], ends, 1, st.cuts, height);
        if (st.batch_cuts) list.push_back(e);
        else edge_point_insert_sorted(list, e);
    };
    // At an end: the further crossing (at the start; the nearer at the end) on the side the
    // other meets, the nearer (the further) on the opposite side.
    const bool further = this_side == at_start;
    const int ends = at_start ? 1 : 0;
    if (!middle && !cut.in_line && !cut_every_crossing) {
        if (const int nearer = nearer_crossing(edge, cut); nearer >= 0) {
            const int k = further ? 1 - nearer : nearer;
            if (crossing(k)) add(k, ends);
            return;
        }
    }
    if (!crossing(0)) return;
    if (cut.in_line) {
        // The same line again meets the side where it did.
        dist[1] = dist[0];
        ads_point_set(hit[0], hit[1]);
    } else if (!crossing(1)) {
        return;
    }
    const int u = dist[0] <= dist[1] ? 0 : 1, w = 1 - u;
    if (middle) {
        add(u, 0);
        add(w, 1);
        return;
    }
    add(further ? w : u, ends);
}

}  // namespace

int cline_cut_by_wall(const cline& other, const cline& mine, cline_draw_state& st, int side, const double span[2],
                      int flags) {
    const cut_memo::side_line& edge = sides_of(st, mine)[side == SIDE_LEFT ? 1 : 0];
    cut_side(edge, other_lines_of(st, other, mine), mine, st, side, span, flags);
    return 1;
}

void cline_cut_by_wall_sides(const cline& other, const cline& mine, cline_draw_state& st, bool left, bool right,
                             const double span[2], int flags) {
    if (!left && !right) return;
    // Both sides take the other's lines from here: no wall is met twice, nothing to remember.
    cut_memo::other_lines cut;
    other_lines_make(st, other, mine, cut);
    const cut_memo::side_line* sides = sides_of(st, mine);
    if (left) cut_side(sides[1], cut, mine, st, SIDE_LEFT, span, flags);
    if (right) cut_side(sides[0], cut, mine, st, SIDE_RIGHT, span, flags);
}

namespace {

// The lateral bands (left of the cline at the point) that the components of equal or higher rank
// of the other wall cover at its end nearest the point, where their heights overlap.
void bands_covered(const wall_line& w, const cline& c, const ads_point at, double theta, const wall_line& o,
                   std::vector<std::pair<double, double>>& covered) {
    double bottom, top;
    cline_extent_at(w, c, at, &bottom, &top);
    double cos_theta, sin_theta;
    plan_cos_sin(theta, &cos_theta, &sin_theta);
    const double nx = -sin_theta, ny = cos_theta;
    for (const cline& d : o.clines) {
        if (d.comp->priority > c.comp->priority) continue;
        const ads_real* near_end = plan_length(d.start, at) <= plan_length(d.end, at) ? d.start : d.end;
        double d_bottom, d_top;
        cline_extent_at(o, d, near_end, &d_bottom, &d_top);
        if (!(top - d_bottom > tol() && d_top - bottom > tol())) continue;
        // Offset from this cline, positive to the left: 50 with a half of 100 covers -50 to 150.
        const double off = (near_end[0] - at[0]) * nx + (near_end[1] - at[1]) * ny;
        covered.emplace_back(off - d.comp->half, off + d.comp->half);
    }
}

// The cap piece across the component's end from lateral offset lo to hi (left of the cline).
int end_piece(cline_draw_state& st, const ads_point at, double lo, double hi, double z, double h) {
    ads_point a, b;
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
    static kept<std::vector<std::pair<double, double>>> lists;
    borrowed<std::vector<std::pair<double, double>>> use(lists);
    auto& covered = use.get();
    covered.clear();
    for (const wall_line* o : in_line) bands_covered(w, c, at, st.theta, *o, covered);
    std::sort(covered.begin(), covered.end());
    const wall_comp& k = *c.comp;
    const double z = (end ? w.end[2] : w.start[2]) + comp_bottom_offset(w, k, end);
    const double h = comp_height(w, k, end);
    const double gap = settings().fuzzpt_tol;
    // Sweeps from the right edge to the left and draws what the sorted bands leave. With st.t 150
    // and one band from -100 to 40 it draws -150 to -100 and 40 to 150; without bands, the whole
    // width. Strips no wider than the point tolerance are dropped.
    double from = -st.t;
    for (const auto& [lo, hi] : covered) {
        if (from >= st.t - gap) break;
        if (lo > from + gap && !end_piece(st, at, from, std::min(lo, st.t), z, h)) return 0;
        from = std::max(from, hi);
    }
    if (from < st.t - gap) return end_piece(st, at, from, st.t, z, h);
    return 1;
}

}  // namespace

bool walls_in_line(const wall_line& w, const wall_line& o) {
    // Lines clearly crossing lie in line neither way: no angle need be worked out.
    if (plan_clearly_crossing(w.start, w.end, o.start, o.end)) return false;
    const double turn = angle_normalize(remembered_angle(o.start, o.end) - remembered_angle(w.start, w.end));
    return turn <= tol() || std::fabs(turn - pi) <= tol() || 2 * pi - turn <= tol();
}

int cline_end_caps(cline_draw_state& st, int start_met, int end_met, const wall_line& w, const cline& c,
                   const end_neighbours& in_line) {
    const double length = ads_distance(c.start, c.end);
    for (int end = 0; end < 2; ++end) {
        const bool met = end ? end_met : start_met;
        // No event is added for a met end, so the side's start or end there has to come from the
        // cuts of the other walls.
        if (met) {
            // Where a wall continues in line with another width or offset, the step between them.
            if (!in_line[end].empty() && !end_pieces(st, w, c, end, in_line[end])) return 0;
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
        // A free start gets an event with ends 1 and a free end one with ends 0, both over the
        // component's full height: for a length of 4000 at -2000 and 2000. The walk needs the
        // second to close the pieces still running.
        const double dist = end ? length / 2 : -length / 2;
        edge_point_insert_sorted(st.left, edge_point_new(dist, left, end ? 0 : 1, 0, 0, h));
        edge_point_insert_sorted(st.right, edge_point_new(dist, right, end ? 0 : 1, 0, 0, h));
    }
    return 1;
}

namespace {

int edges_walk(cline_draw_state& st, const wall_line& w, const cline& c, int side, walk_lists& l) {
    const edge_points& list = side == SIDE_LEFT ? st.left : st.right;
    edge_points& open = l.open;
    // The pieces of the station before and of this one, the lists trading places at each station.
    std::vector<piece>* before = &l.before;
    std::vector<piece>* now = &l.now;
    open.clear();
    before->clear();
    bool opened = false;
    const wall_comp& k = *c.comp;
    const bool follows = k.follows_top == 1;
    // What stays while a side is walked: the tolerances, and what the fraction along the wall,
    // the bottom and the height at a station are worked out from (the same sums as
    // plan_fraction, base_z, bottom_offset_at and height_at).
    const double tol = settings().fuzzreal_tol, point_tol = settings().fuzzpt_tol;
    const double sx = w.start[0], sy = w.start[1], dx = w.end[0] - sx, dy = w.end[1] - sy, len2 = dx * dx + dy * dy;
    const double z0 = w.start[2], dz = w.end[2] - w.start[2];
    const double h0 = w.start_height, dh = w.end_height - w.start_height;
    const double elevation = k.elevation, full = k.height;
    const bool from_top = k.from_top != 0;
    auto same_station = [point_tol](const ads_point a, const ads_point b) {
        return std::fabs(a[0] - b[0]) <= point_tol && std::fabs(a[1] - b[1]) <= point_tol;
    };
    const std::size_t count = list.size();
    const edge_point* const events = list.data();
    for (std::size_t i = 0; i < count;) {
        std::size_t next = i;
        const ads_real* at = events[i].point;
        while (next < count && same_station(events[next].point, at)) {
            const edge_point& e = events[next];
            if (e.ends == 1) {
                edge_point_remove(open, e);
            } else {
                edge_point_insert_z(open, e);
                opened = true;
            }
            ++next;
        }
        const double f = len2 > 0.0 ? ((at[0] - sx) * dx + (at[1] - sy) * dy) / len2 : 0.0;
        const double offset = elevation + (from_top ? h0 + f * dh : 0.0);
        const double bottom = (z0 + f * dz) + offset;
        const double height = follows ? h0 + f * dh - offset : full;
        profile(open, at, bottom, bottom + height, i == 0, tol, *now);
        piece* const made = now->data();
        const std::size_t pieces = now->size();
        for (const piece& p : *before) {
            std::size_t q = 0;
            while (q < pieces && (made[q].taken || !continues(p, made[q], follows, height, tol))) ++q;
            if (q < pieces) {
                piece& n = made[q];
                n.taken = true;
                const ads_point here = {n.start[0], n.start[1], n.start[2]};
                n.height = p.height;
                n.topmost = p.topmost;
                n.at_bottom = p.at_bottom;
                n.header = p.header;
                n.sill = p.sill;
                n.first = p.first;
                ads_point_set(opened ? p.start : here, n.start);
                continue;
            }
            if (!draw_piece(st, c, p, at, bottom, bottom + height, pieces != 0)) return 0;
        }
        std::swap(before, now);
        i = next;
    }
    return 1;
}

}  // namespace

int cline_edges_walk(cline_draw_state& st, const wall_line& w, const cline& c, int side) {
    static kept<walk_lists> lists;
    borrowed<walk_lists> use(lists);
    return edges_walk(st, w, c, side, use.get());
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
    // One z for both ends keeps the fill flat at the wall's start elevation, even when the wall
    // slopes.
    const double z = w.start[2];
    return between_breaks(st, w, breaks, z, z,
                          [&](const ads_point ls, const ads_point le, const ads_point rs, const ads_point re) -> int {
                              if (p->solid) {
                                  owned_rec<ent_solid, ent_init_solid> solid;
                                  ent_copy_header(solid.r.h, h, 0, 0);
                                  // A SOLID takes its third and fourth corners crosswise, so rs
                                  // comes before re; in the order round the outline that the faces
                                  // use, it would fill a bow tie.
                                  ads_point_set(ls, solid.r.p1);
                                  ads_point_set(le, solid.r.p2);
                                  ads_point_set(rs, solid.r.p3);
                                  ads_point_set(re, solid.r.p4);
                                  wall_entity_xdata(&solid.r.xdata, st.handle.c_str(), -1);
                                  return entmake_solid(solid.r, ENT_MAKE, COORD_UCS) && pouche_made() ? 1 : 0;
                              }
                              const double scale = p->auto_scale ? 0.0 : p->scale;
                              if (!wall_pouche_hatch(ls, le, rs, re, p->pattern.c_str(), scale, p->rotation,
                                                     p->auto_rotation ? 0 : 1, h))
                                  return 0;
                              ads_name hatch;
                              if (ads_entlast(hatch) != RTNORM) return 0;
                              const int tagged = xdata_update(hatch, xtag_default_app, [&](resbuf** x) {
                                  wall_entity_xdata(x, st.handle.c_str(), -1);
                              });
                              return tagged && pouche_made() ? 1 : 0;
                          });
}
