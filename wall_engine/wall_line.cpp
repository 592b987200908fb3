#include "wall_engine/wall_line.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/vec.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "opening_model/wall_ucs.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_tool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr const char* build_failed = "ERROR: Could not create wall line node!";

bool near(double a, double b) { return std::fabs(a - b) <= settings().fuzzreal_tol; }

// The walls tool's current heights, never 0.
void tool_heights(double* start, double* end) {
    wall_tool_rec& rec = wall_tool_current();
    for (int i : {WALL_EB_START_HT, WALL_EB_END_HT})
        if (rec.add_eb[i].value == 0.0) rec.add_eb[i].value = wall_min_height;
    *start = rec.add_eb[WALL_EB_START_HT].value;
    *end = rec.add_eb[WALL_EB_END_HT].value;
}

// Reads the baseline into the wall_line, completing its data; 1, or 0 after the alert.
int take_up(const ads_name e, wall_line& w) {
    wall_session& s = *wall_current_session;
    std::unique_ptr<baseline_kept> kept = s.index.take_record(e);
    baseline_kept read;
    // Read here, the baseline may be written below: a list of it handed already would be stale.
    if (!kept) {
        s.index.forget(e);
        wall_baseline fresh;
        if (!wall_baseline_read(e, fresh, wall_read_mode())) {
            show_alert(build_failed);
            return 0;
        }
        // From the whole decode: the kept form's own decode is checked against it.
        ads_point_set(fresh.line.r.start, read.start);
        ads_point_set(fresh.line.r.end, read.end);
        read.plan_length = wall_baseline_plan_length(fresh.line.r);
        read.line_handle = fresh.line.r.h.handle;
        read.kind = std::move(fresh.kind);
        read.style = std::move(fresh.style);
        read.layer = std::move(fresh.layer);
        read.handle = std::move(fresh.handle);
        read.start_height = fresh.start_height;
        read.end_height = fresh.end_height;
        read.has_kind = fresh.has_kind;
        read.has_start_height = fresh.has_start_height;
        read.has_end_height = fresh.has_end_height;
        read.has_layer = fresh.has_layer;
        read.lists_any = !fresh.generated.empty();
    }
    const baseline_kept& b = kept ? *kept : read;
    if (b.plan_length < settings().fuzzpt_tol) {
        show_alert(build_failed);
        return 0;
    }
    double tool_start = 0.0, tool_end = 0.0;
    tool_heights(&tool_start, &tool_end);
    ads_name_set(e, w.baseline);
    ads_point_set(b.start, w.start);
    ads_point_set(b.end, w.end);
    w.layer = b.has_layer ? b.layer : wall_baseline_app;
    const bool is_new = !b.has_kind || b.kind != wall_kind_baseline;
    std::string style = b.style;
    if (is_new) {
        style = wall_current_style;
        w.start_height = tool_start;
        w.end_height = tool_end;
    } else {
        if (!b.has_start_height) report_warning(msg_code::xdata_format, nullptr, WALL_TAG_START_HT);
        if (!b.has_end_height) report_warning(msg_code::xdata_format, nullptr, WALL_TAG_END_HT);
        w.start_height = b.has_start_height ? b.start_height : tool_start;
        w.end_height = b.has_end_height ? b.end_height : tool_end;
    }
    const bool raise = w.start_height == 0.0 || w.end_height == 0.0;
    if (w.start_height == 0.0) w.start_height = wall_min_height;
    if (w.end_height == 0.0) w.end_height = wall_min_height;
    w.style = wall_style_find(s.styles, style);
    w.handle = b.line_handle;
    if (w.handle.empty()) {
        show_alert(build_failed);
        return 0;
    }
    // A baseline drawn before that lists nothing lost its list: the wall entities naming it are
    // listed again (one made by this run has drawn nothing before it).
    const bool relisted =
        !is_new && !b.lists_any && !wall_baseline_made_here(e) && baseline_relist_lost(e, w.handle) > 0;
    w.lists_nothing = s.regenerating && !b.lists_any && !relisted;
    // A baseline complete and recorded already is not written again; one that only lacks its own
    // handle gets it with the handles of its drawing, one write in place of two.
    if (!is_new && !raise && b.handle == w.handle) return 1;
    if (!is_new && !raise && s.regenerating) {
        w.names_itself_later = true;
        return 1;
    }
    const int written = baseline_xdata_update(e, [&](resbuf** x) {
        const char* app = wall_baseline_app;
        if (is_new) {
            xtag_set_string(x, WALL_TAG_KIND, wall_kind_baseline, app);
            xtag_set_string(x, WALL_TAG_STYLE, style.c_str(), app);
        }
        if (is_new || raise) {
            xtag_set_real(x, WALL_TAG_START_HT, w.start_height, app);
            xtag_set_real(x, WALL_TAG_END_HT, w.end_height, app);
        }
        xtag_set_handle(x, WALL_TAG_BASELINE, w.handle.c_str(), app);
    });
    if (!written) {
        show_alert(build_failed);
        return 0;
    }
    return 1;
}

}  // namespace

void cline_insert(std::list<cline>& clines, const cline& c) {
    auto at = std::find_if(clines.begin(), clines.end(),
                           [&](const cline& x) { return x.comp->priority > c.comp->priority; });
    clines.insert(at, c);
}

namespace {

// Blocks big enough for a list node of a wall_intersection, carved from chunks and reused once
// freed; anything larger goes to the heap.
class node_pool final : public std::pmr::memory_resource {
    static constexpr std::size_t align = alignof(std::max_align_t);
    static constexpr std::size_t block_size = (sizeof(wall_intersection) + 2 * sizeof(void*) + align - 1) / align * align;
    static constexpr std::size_t per_chunk = 256;
    // The freed blocks, the last freed taken first, listed apart from them: a block taken is not
    // read (a plan's update takes blocks freed long before, out of the cache), only written.
    // Room for every block carved is kept, so that a free never allocates.
    std::vector<void*> free_;
    std::byte* next_ = nullptr;
    std::size_t left_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;

    static bool pooled(std::size_t bytes, std::size_t alignment) { return bytes <= block_size && alignment <= align; }
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (!pooled(bytes, alignment)) return std::pmr::new_delete_resource()->allocate(bytes, alignment);
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (left_ == 0) {
            free_.reserve((chunks_.size() + 1) * per_chunk);
            chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_size * per_chunk));
            next_ = chunks_.back().get();
            left_ = per_chunk;
        }
        void* p = next_;
        next_ += block_size;
        --left_;
        return p;
    }
    void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
        if (!pooled(bytes, alignment)) return std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
        free_.push_back(p);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace

std::pmr::memory_resource* wall_intersection_pool() {
    // Never destroyed: wall_lines held by statics may be freed after this module's statics.
    static node_pool* pool = new node_pool;
    return pool;
}

void wall_intersection_push(wall_line& w, const wall_intersection& x) { wall_intersection_push(w) = x; }

wall_intersection& wall_intersection_push(wall_line& w) { return w.intersections.emplace_front(); }

int wall_intersection_remove(wall_line& w, const ads_name entity) {
    auto at = std::find_if(w.intersections.begin(), w.intersections.end(),
                           [&](const wall_intersection& x) { return ads_name_equal(x.entity, entity); });
    if (at == w.intersections.end()) return 0;
    w.intersections.erase(at);
    return 1;
}

void wall_clines_build(wall_line& w) {
    w.clines.clear();
    if (!w.style) return;
    const double theta = remembered_direction(w.start, w.end);
    for (const auto& comp : w.style->components) {
        cline c;
        c.comp = comp.get();
        const double across = comp->offset + comp->half;
        polar_pair(w.start, w.end, theta + pi / 2, across, c.start, c.end);
        c.start[2] = w.start[2] + comp->elevation + (comp->from_top ? w.start_height : 0.0);
        c.end[2] = w.end[2] + comp->elevation + (comp->from_top ? w.end_height : 0.0);
        cline_insert(w.clines, c);
    }
}

wall_line* wall_line_get(const ads_name baseline, const ads_name group_set) {
    if (wall_line* w = wall_line_find(baseline)) return w;
    return wall_line_build(baseline, group_set);
}

wall_line* wall_line_build(const ads_name baseline, const ads_name group_set) {
    wall_line w;
    if (!take_up(baseline, w)) return nullptr;
    wall_line& made = wall_line_push(std::move(w));
    line_inter(made, group_set);
    wall_clines_build(made);
    return &made;
}

int wall_lines_regenerated() {
    wall_session& s = *wall_current_session;
    s.index.drop_records();
    int all = 1;
    for (auto w = s.lines.rbegin(); w != s.lines.rend(); ++w) {
        w->lists_nothing = false;
        if (!w->names_itself_later) continue;
        w->names_itself_later = false;
        const std::string& handle = w->handle;
        if (!baseline_xdata_update(w->baseline, [&](resbuf** x) {
                xtag_set_handle(x, WALL_TAG_BASELINE, handle.c_str(), wall_baseline_app);
            }))
            all = 0;
    }
    return all;
}

int wall_line_refresh(wall_line& w) {
    // The joints' records are made against the wall as it was listed.
    w.intersections.records();
    wall_baseline b;
    if (!wall_baseline_read(w.baseline, b, wall_read_mode())) return 0;
    ads_point_set(b.line.r.start, w.start);
    ads_point_set(b.line.r.end, w.end);
    wall_clines_build(w);
    return 1;
}

namespace {

// The wall's plan line, found once for everything that may meet it.
struct plan_wall {
    ads_point s, e;
    double ux = 0.0, uy = 0.0;  // its direction, of length one (0 for a point)
};

void plan_wall_of(const wall_line& w, plan_wall& p) {
    plan_copy(w.start, p.s);
    plan_copy(w.end, p.e);
    const double dx = p.e[0] - p.s[0], dy = p.e[1] - p.s[1], len = std::sqrt(dx * dx + dy * dy);
    if (len > 0.0) p.ux = dx / len, p.uy = dy / len;
}

// The meeting cases of wall_intersection_classify, the first that holds deciding. The points:
// 0 this wall's start, 1 its end, 2 the other's start, 3 its end, 4 the meeting point.
struct meeting_case {
    bool same_only;  // holds only when the directions are equal
    int p, q;        // the points that are equal in plan
    int left_flags, right_flags, end;
};
constexpr meeting_case meeting_cases[] = {
    {false, 0, 2, 5, 6, WALL_AT_START},  {false, 0, 3, 6, 5, WALL_AT_END},    {false, 0, 4, 7, 7, WALL_AT_MIDDLE},
    {true, 1, 4, 19, 19, WALL_AT_MIDDLE}, {false, 1, 2, 17, 18, WALL_AT_START}, {false, 1, 3, 18, 17, WALL_AT_END},
    {false, 1, 4, 19, 19, WALL_AT_MIDDLE}, {false, 2, 4, 9, 10, WALL_AT_START}, {false, 3, 4, 10, 9, WALL_AT_END},
};

// Two walls leaving a joint at less than this angle to each other would mitre far beyond it (half
// a wall's width over the sine of half the angle): they are taken not to meet, and each ends
// square at the joint.
constexpr double mitre_limit_angle = 10.0 * std::numbers::pi / 180.0;

// Whether the walls clearly leave the meeting point further apart than the mitre limit, by a
// margin rounding cannot cross: the angle itself (two arc tangents) is then not needed. A joint
// of many walls asks this of every pair.
bool clearly_apart(const plan_wall& pw, const ads_point pa, const ads_point pb, int flags, int other_end) {
    static const double limit_cos = std::cos(mitre_limit_angle + 0.5 * std::numbers::pi / 180.0);
    const bool mine_ends = flags & (WALL_AT_START | WALL_AT_END), other_ends = other_end != WALL_AT_MIDDLE;
    if (!mine_ends && !other_ends) return true;
    const double ox = pb[0] - pa[0], oy = pb[1] - pa[1], len = std::sqrt(ox * ox + oy * oy);
    if (!(len > 0.0) || (pw.ux == 0.0 && pw.uy == 0.0)) return false;
    double cos_between = (pw.ux * ox + pw.uy * oy) / len;
    if (flags & WALL_AT_END) cos_between = -cos_between;
    if (other_end == WALL_AT_END) cos_between = -cos_between;
    if (!mine_ends || !other_ends) cos_between = std::fabs(cos_between);
    return cos_between < limit_cos;
}

// The plan angle between the directions a wall leaves a meeting point in, the nearer of the two
// for a wall passing by (a middle meeting); -1 when neither wall ends there.
double leaving_angle(const plan_wall& pw, const ads_point pa, const ads_point pb, int flags, int other_end) {
    const bool mine_ends = flags & (WALL_AT_START | WALL_AT_END), other_ends = other_end != WALL_AT_MIDDLE;
    if (!mine_ends && !other_ends) return -1.0;
    const double mine = std::atan2(pw.e[1] - pw.s[1], pw.e[0] - pw.s[0]) + ((flags & WALL_AT_END) ? std::numbers::pi : 0.0);
    const double other = std::atan2(pb[1] - pa[1], pb[0] - pa[0]) + (other_end == WALL_AT_END ? std::numbers::pi : 0.0);
    double a = std::fmod(std::fabs(mine - other), 2 * std::numbers::pi);
    if (a > std::numbers::pi) a = 2 * std::numbers::pi - a;
    // A wall passing by leaves the point both ways.
    if (!mine_ends || !other_ends) a = std::min(a, std::numbers::pi - a);
    return a;
}

// wall_intersection_classify once the plan lines are known to meet at the point; pa and pb are
// the other's points in plan.
int classify_at(const wall_line& w, const plan_wall& pw, const ads_point a, const ads_point b, const ads_point pa,
                const ads_point pb, double ha, double hb, const ads_point at, ads_real* point, int* flags,
                int* other_end) {
    const double f = plan_fraction(pw.s, pw.e, at), g = plan_fraction(pa, pb, at);
    const double bottom = w.start[2] + f * (w.end[2] - w.start[2]);
    const double top = w.start[2] + w.start_height + f * (w.end[2] + w.end_height - w.start[2] - w.start_height);
    const double other_bottom = a[2] + g * (b[2] - a[2]);
    const double other_top = a[2] + ha + g * (b[2] + hb - a[2] - ha);
    const double tol = settings().fuzzreal_tol;
    if (!(top - other_bottom > tol && other_top - bottom > tol)) return 0;
    const int turn = plan_turn(pw.s, pw.e, pa, pb);
    const bool left = turn >= 0, same = turn == 0;
    const ads_real* points[] = {pw.s, pw.e, pa, pb, at};
    *flags = 11;
    *other_end = WALL_AT_MIDDLE;
    for (const meeting_case& c : meeting_cases) {
        if ((c.same_only && !same) || !plan_equal(points[c.p], points[c.q])) continue;
        *flags = left ? c.left_flags : c.right_flags;
        *other_end = c.end;
        break;
    }
    if (!clearly_apart(pw, pa, pb, *flags, *other_end)) {
        const double leaving = leaving_angle(pw, pa, pb, *flags, *other_end);
        if (leaving > tol && leaving < mitre_limit_angle) return 0;
    }
    if (point) {
        ads_point_set(at, point);
        point[2] = bottom;
    }
    return 1;
}

}  // namespace

int wall_intersection_classify(const wall_line& w, const ads_point a, const ads_point b, double ha, double hb,
                               ads_real* point, int* flags, int* other_end) {
    plan_wall pw;
    plan_wall_of(w, pw);
    ads_point pa, pb, at;
    plan_copy(a, pa);
    plan_copy(b, pb);
    if (!lines_intersect(pw.s, pw.e, pa, pb, 1, at)) return 0;
    return classify_at(w, pw, a, b, pa, pb, ha, hb, at, point, flags, other_end);
}

int point_in_z_range(const ads_point start, const ads_point end, const ads_point p) {
    const bool level = near(start[2], end[2]);
    if (level) return near(p[2], start[2]) ? 1 : 0;
    const bool along_y = std::fabs(end[0] - start[0]) <= settings().fuzzpt_tol;
    const double t = along_y ? (p[1] - start[1]) / (end[1] - start[1]) : (p[0] - start[0]) / (end[0] - start[0]);
    const double tz = (p[2] - start[2]) / (end[2] - start[2]);
    return near(t, tz) ? 1 : 0;
}

int point_on_segment_3d(const ads_point start, const ads_point end, const ads_point p) {
    if (!point_in_z_range(start, end, p)) return 0;
    const bool along_y = std::fabs(end[0] - start[0]) <= settings().fuzzpt_tol;
    const double span = along_y ? end[1] - start[1] : end[0] - start[0];
    if (span == 0.0) return 0;
    const double t = along_y ? (p[1] - start[1]) / span : (p[0] - start[0]) / span;
    const double tol = settings().fuzzreal_tol;
    return t >= -tol && t <= 1.0 + tol ? 1 : 0;
}

int marker_on_wall(const wall_line& w, const ads_point at, double rotation, double width) {
    ads_point from, to, s, e;
    plan_polar(at, rotation, -width / 2, from);
    plan_polar(from, rotation, width, to);
    from[2] = to[2] = 0.0;
    plan_copy(w.start, s);
    plan_copy(w.end, e);
    ads_point meet;
    if (!lines_intersect(from, to, s, e, 1, meet)) return 0;
    return point_in_z_range(w.start, w.end, at);
}

int wall_joint_member_meets(const wall_line& w, const wall_joint_member& m, int* flags, int* other_end) {
    plan_wall pw;
    plan_wall_of(w, pw);
    ads_point pa, pb, at;
    plan_copy(m.a, pa);
    plan_copy(m.b, pb);
    if (!lines_intersect(pw.s, pw.e, pa, pb, 1, at)) return 0;
    return classify_at(w, pw, m.a, m.b, pa, pb, m.start_height, m.end_height, at, nullptr, flags, other_end);
}

int wall_joint_member_meets(const wall_line& w, const wall_joint_member& m, wall_intersection& x) {
    int flags = 0, other_end = WALL_AT_MIDDLE;
    if (!wall_joint_member_meets(w, m, &flags, &other_end)) return 0;
    x.flags = static_cast<std::uint8_t>(flags);
    x.other_end = static_cast<std::uint8_t>(other_end);
    return 1;
}

namespace {

// A member of one of a wall's joints, with the entry that places it in the wall's list.
struct joint_pick {
    int entry;
    wall_joint* joint;
    int member;
};

// The members of the wall's joints (only those not found yet, with unfound_only) but the wall
// itself, once each, by entry descending.
std::vector<joint_pick> joint_picks(const wall_line& w, const wall_intersections& list, bool unfound_only) {
    std::vector<joint_pick> picks;
    for (int end = 0; end < 2; ++end) {
        wall_joint* j = list.joint(end);
        if (!j) continue;
        if (unfound_only) j->all_found();
        const int self = j->member_of(w.baseline);
        const auto add = [&](int k) {
            if (k != self) picks.push_back({j->members[static_cast<std::size_t>(k)].entry, j, k});
        };
        if (unfound_only)
            for (auto k = j->unfound.rbegin(); k != j->unfound.rend(); ++k) add(*k);
        else
            for (int k = static_cast<int>(j->members.size()) - 1; k >= 0; --k) add(k);
    }
    if (list.joint(0) && list.joint(1)) {
        const auto later = [](const joint_pick& a, const joint_pick& b) { return a.entry > b.entry; };
        const auto same = [](const joint_pick& a, const joint_pick& b) { return a.entry == b.entry; };
        std::stable_sort(picks.begin(), picks.end(), later);
        picks.erase(std::unique(picks.begin(), picks.end(), same), picks.end());
    }
    return picks;
}

}  // namespace

int wall_meetings_walk(const wall_line& w, const std::function<bool(wall_intersection&)>& f) {
    const wall_intersections& list = w.intersections;
    if (!list.has_joints()) {
        for (wall_intersection& x : list.own())
            if (!f(x)) return 0;
        return 1;
    }
    // The members of both joints but the wall itself, once each, by entry descending: the order
    // the list of every pair has.
    const std::vector<joint_pick> picks = joint_picks(w, list, false);
    plan_wall pw;
    plan_wall_of(w, pw);
    auto own = list.own().begin();
    const auto own_end = list.own().end();
    std::size_t p = 0;
    long made = 0;
    while (own != own_end || p < picks.size()) {
        if (own != own_end && (p == picks.size() || own->entry > picks[p].entry)) {
            if (!f(*own)) return 0;
            ++own;
            continue;
        }
        wall_joint& j = *picks[p].joint;
        wall_joint_member& m = j.members[static_cast<std::size_t>(picks[p].member)];
        ++p;
        ads_point pa, pb, at;
        plan_copy(m.a, pa);
        plan_copy(m.b, pb);
        if (!lines_intersect(pw.s, pw.e, pa, pb, 1, at)) continue;
        int flags = 0, other_end = WALL_AT_MIDDLE;
        if (!classify_at(w, pw, m.a, m.b, pa, pb, m.start_height, m.end_height, at, nullptr, &flags, &other_end))
            continue;
        wall_intersection x;
        x.flags = static_cast<std::uint8_t>(flags);
        x.other_end = static_cast<std::uint8_t>(other_end);
        ads_name_set(m.entity, x.entity);
        x.kind = WALL_MEETS_WALL;
        ads_point_set(m.a, x.p1);
        ads_point_set(m.b, x.p2);
        x.entry = m.entry;
        x.line = j.line_of(m);
        ++made;
        const bool go_on = f(x);
        if (x.line) m.line = x.line;
        if (!go_on) {
            wall_joint_count_records(made);
            return 0;
        }
    }
    wall_joint_count_records(made);
    return 1;
}

int wall_meetings_lines_get(wall_line& w, const ads_name group_set) {
    wall_intersections& list = w.intersections;
    auto get = [&](wall_intersection& x) {
        return x.kind != WALL_MEETS_WALL || x.line || (x.line = wall_line_get(x.entity, group_set));
    };
    if (!list.has_joints()) {
        for (wall_intersection& x : list.own())
            if (!get(x)) return 0;
        return 1;
    }
    // The members not found yet, by entry descending: the others are found already.
    const std::vector<joint_pick> picks = joint_picks(w, list, true);
    auto own = list.own().begin();
    const auto own_end = list.own().end();
    std::size_t p = 0;
    while (own != own_end || p < picks.size()) {
        if (own != own_end && (p == picks.size() || own->entry > picks[p].entry)) {
            if (!get(*own)) return 0;
            ++own;
            continue;
        }
        wall_joint& j = *picks[p].joint;
        wall_joint_member& m = j.members[static_cast<std::size_t>(picks[p].member)];
        ++p;
        int flags = 0, other_end = 0;
        // Found meanwhile (built for another's list), or not met: nothing to get.
        if (j.line_of(m) || !wall_joint_member_meets(w, m, &flags, &other_end)) continue;
        if (!(m.line = wall_line_get(m.entity, group_set))) return 0;
    }
    return 1;
}

wall_intersections::list_type& wall_intersections::records() const {
    if (!joints_[0] && !joints_[1]) return list_;
    list_type made(list_.get_allocator());
    wall_meetings_walk(*owner_, [&](wall_intersection& x) {
        made.push_back(x);
        return true;
    });
    list_.swap(made);
    joints_[0].reset();
    joints_[1].reset();
    return list_;
}

int line_inter(wall_line& w, const ads_name group_set) {
    wall_index& index = wall_current_session->index;
    index.use(group_set);
    double box[4] = {std::min(w.start[0], w.end[0]), std::min(w.start[1], w.end[1]), std::max(w.start[0], w.end[0]),
                     std::max(w.start[1], w.end[1])};
    plan_wall pw;
    plan_wall_of(w, pw);
    // The joints the wall ends at: their members are listed by them, not here.
    int joint_ids[2] = {-1, -1};
    if (wall_listing_current() == wall_listing::joints)
        for (int end = 0; end < 2; ++end) {
            const int id = index.joint_at(end ? w.end : w.start);
            if (id >= 0 && index.joints[static_cast<std::size_t>(id)]->member_of(w.baseline) >= 0) joint_ids[end] = id;
        }
    if (joint_ids[0] >= 0 || joint_ids[1] >= 0) {
        auto of = [&](int id) { return id >= 0 ? index.joints[static_cast<std::size_t>(id)] : nullptr; };
        w.intersections.attach(&w, of(joint_ids[0]), of(joint_ids[1]));
    }
    for (int k : index.candidates(box, joint_ids[0], joint_ids[1])) {
        const wall_index_entry& x = index.entries[static_cast<std::size_t>(k)];
        if (ads_name_equal(x.entity, w.baseline)) continue;
        if (x.kind == wall_index_entry::BASELINE) {
            ads_point pa, pb, at;
            plan_copy(x.a, pa);
            plan_copy(x.b, pb);
            if (!lines_intersect(pw.s, pw.e, pa, pb, 1, at)) continue;
            if (!x.has_start_height) report_warning(msg_code::xdata_format, nullptr, WALL_TAG_START_HT);
            if (!x.has_end_height) report_warning(msg_code::xdata_format, nullptr, WALL_TAG_END_HT);
            int flags = 0, other_end = WALL_AT_MIDDLE;
            if (!classify_at(w, pw, x.a, x.b, pa, pb, x.start_height, x.end_height, at, nullptr, &flags, &other_end))
                continue;
            wall_intersection& m = w.intersections.own().emplace_front();
            ads_name_set(x.entity, m.entity);
            m.kind = WALL_MEETS_WALL;
            m.flags = static_cast<std::uint8_t>(flags);
            m.other_end = static_cast<std::uint8_t>(other_end);
            ads_point_set(x.a, m.p1);
            ads_point_set(x.b, m.p2);
            m.line = wall_line_find(x.entity);
            m.entry = k;
        } else if (x.kind == wall_index_entry::MARKER) {
            if (!marker_on_wall(w, x.a, x.rotation, x.width)) continue;
            const int other_end = point_on_segment_3d(w.start, w.end, x.a) ? WALL_AT_MIDDLE : WALL_AT_END;
            wall_intersection& m = w.intersections.own().emplace_front();
            ads_name_set(x.entity, m.entity);
            m.kind = WALL_MEETS_OPENING;
            m.flags = 11;
            m.other_end = static_cast<std::uint8_t>(other_end);
            ads_point_set(x.a, m.p1);
            ads_point_set(x.a, m.p2);
            m.entry = k;
        }
    }
    return 1;
}
