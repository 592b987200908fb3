#include "wall_engine/wall_ends.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/vec.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <string>

using planx::settings;

namespace {

// The ends a list makes room for at its first.
constexpr std::size_t end_match_room = 16;

int priority_of(const end_match& m) { return m.c->comp->priority; }

// 1 when the end of m's kind is fixed (a wall passing by never is).
bool own_end_fixed(const end_match& m) {
    if (m.kind == WALL_AT_START) return m.c->start_fixed;
    if (m.kind == WALL_AT_END) return m.c->end_fixed;
    return false;
}

// An end that matching still has to fix.
bool unfixed(const end_match& m) { return (m.kind == WALL_AT_START || m.kind == WALL_AT_END) && !own_end_fixed(m); }

void fix(end_match& m) {
    if (m.kind == WALL_AT_START) m.c->start_fixed = 1;
    else if (m.kind == WALL_AT_END) m.c->end_fixed = 1;
}

void end_match_apply(end_match& m) {
    ads_real* p = m.kind == WALL_AT_START ? m.c->start : m.c->end;
    p[0] = m.meet[0];
    p[1] = m.meet[1];
}

// Every end_match of the list of priority up to the level.
template <class F>
void each_active(end_matches& list, int level, F f) {
    for (end_match& m : list)
        if (priority_of(m) <= level) f(m);
}

void search(end_matches& list, int level) {
    each_active(list, level, [&](end_match& m) {
        if (m.kind != WALL_AT_MIDDLE && own_end_fixed(m)) return;
        // Nothing found leaves no partner: an end forced then stays where it is, not moved to a
        // meeting with a line it no longer meets.
        m.best = 0.0;
        m.partner = nullptr;
        for (end_match& c : list)
            if (priority_of(c) <= priority_of(m) && c.line != m.line) end_match_try(m, c);
    });
}

// Fixes what can be fixed; 1 when anything was.
bool accept(end_matches& list, int level) {
    bool fixed = false;
    each_active(list, level, [&](end_match& m) {
        if (!unfixed(m)) return;
        if (!m.partner) {
            fix(m);
            fixed = true;
            return;
        }
        ads_point at;
        if ((m.partner->partner == &m || own_end_fixed(*m.partner)) && clines_meet(m, *m.partner, 1, at)) {
            fix(m);
            end_match_apply(m);
            fixed = true;
        }
    });
    return fixed;
}

// The wall_line of what meets the wall, from the intersection or the session.
wall_line* met_line(wall_intersection& x) {
    if (!x.line) x.line = wall_line_find(x.entity);
    return x.line;
}

}  // namespace

void end_match_add(end_matches& list, cline* c, wall_line* w, int kind) {
    end_match m;
    m.c = c;
    m.line = w;
    m.kind = kind;
    // Room for a joint's ends at once, not grown one by one.
    if (list.capacity() == 0) list.reserve(end_match_room);
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const end_match& x) { return priority_of(x) > c->comp->priority; });
    list.insert(at, m);
}

void end_matches_collect(wall_line& w, end_matches& start, end_matches& end) {
    for (cline& c : w.clines) {
        if (!c.start_fixed) end_match_add(start, &c, &w, WALL_AT_START);
        if (!c.end_fixed) end_match_add(end, &c, &w, WALL_AT_END);
    }
    if ((start.empty() && end.empty()) || w.clines.empty()) return;
    const cline& first = w.clines.front();
    for (wall_intersection& x : w.intersections) {
        if (x.kind != WALL_MEETS_WALL) continue;
        end_matches* into = nullptr;
        if ((x.flags & WALL_AT_START) && !first.start_fixed) into = &start;
        else if ((x.flags & WALL_AT_END) && !first.end_fixed) into = &end;
        wall_line* other = into ? met_line(x) : nullptr;
        if (!other) continue;
        for (cline& c : other->clines) end_match_add(*into, &c, other, x.other_end);
    }
}

int clines_meet(const end_match& m, const end_match& c, int extend, ads_point out) {
    ads_point a1, a2, b1, b2;
    plan_copy(m.c->start, a1);
    plan_copy(m.c->end, a2);
    plan_copy(c.c->start, b1);
    plan_copy(c.c->end, b2);
    if (extend) {
        ads_point s, e;
        for (int i = 0; i < 2; ++i) {
            s[i] = a2[i] + 1000 * (a1[i] - a2[i]);
            e[i] = a1[i] + 1000 * (a2[i] - a1[i]);
        }
        s[2] = e[2] = 0.0;
        ads_point_set(s, a1);
        ads_point_set(e, a2);
    }
    ads_point at;
    if (!lines_intersect(a1, a2, b1, b2, extend, at)) return 0;
    double m_bottom = 0.0, m_top = 0.0, c_bottom = 0.0, c_top = 0.0;
    cline_extent_at(*m.line, *m.c, at, &m_bottom, &m_top);
    cline_extent_at(*c.line, *c.c, at, &c_bottom, &c_top);
    if (!(m_top > c_bottom && c_top > m_bottom)) return 0;
    out[0] = at[0];
    out[1] = at[1];
    out[2] = m_bottom;
    return 1;
}

void end_match_try(end_match& m, end_match& c) {
    const int extend = own_end_fixed(c) && !plan_parallel(m.c->start, m.c->end, c.c->start, c.c->end) ? 1 : 0;
    ads_point at;
    if (!clines_meet(m, c, extend, at)) return;
    const ads_real* far = m.kind == WALL_AT_START ? m.c->end : m.c->start;
    const double d = ads_distance(at, far);
    // Meeting points found by two routes (a line crossed, a line continued) differ by rounding
    // alone: within the point tolerance that is a tie, and the earlier, higher ranked one stays.
    if (m.best != 0.0 && !(d < m.best - settings().fuzzpt_tol)) return;
    m.partner = &c;
    ads_point_set(at, m.meet);
    m.best = d;
}

namespace {

// The lowest priority of the list above the level (any, for the first); false when none is left.
bool next_level(const end_matches& list, bool first, int* level) {
    bool found = false;
    int lowest = 0;
    for (const end_match& m : list) {
        const int p = priority_of(m);
        if ((first || p > *level) && (!found || p < lowest)) {
            lowest = p;
            found = true;
        }
    }
    if (found) *level = lowest;
    return found;
}

}  // namespace

void resove_match_list(end_matches& list) {
    int level = 0;
    for (bool first = true; next_level(list, first, &level); first = false) {
        for (;;) {
            search(list, level);
            if (accept(list, level)) continue;
            bool open = false;
            each_active(list, level, [&](end_match& m) { open = open || unfixed(m); });
            if (!open) break;
            auto first = std::find_if(list.begin(), list.end(), unfixed);
            if (first == list.end()) {
                show_alert("P_ERROR: Could not force progress in resove_match_list()!");
                break;
            }
            fix(*first);
            if (first->partner) end_match_apply(*first);
            (first->kind == WALL_AT_START ? first->forced_start : first->forced_end) = 1;
        }
        each_active(list, level, [&](end_match& m) {
            if (!m.forced_start && !m.forced_end) return;
            m.best = 0.0;
            for (end_match& c : list)
                if (priority_of(c) <= priority_of(m) && c.line != m.line) end_match_try(m, c);
            if (m.partner) end_match_apply(m);
            (m.forced_start ? m.forced_start : m.forced_end) = 0;
        });
    }
}

namespace {

// A cline whose partner it meets away from the partner's ends butts into it.
void butt_marks(end_matches& list) {
    for (end_match& m : list) {
        if (!m.partner || m.kind == WALL_AT_MIDDLE) continue;
        ads_point at;
        if (!clines_meet(m, *m.partner, 1, at)) continue;
        if (plan_equal(at, m.partner->c->start) || plan_equal(at, m.partner->c->end)) continue;
        (m.kind == WALL_AT_START ? m.c->start_butt : m.c->end_butt) = 1;
    }
}

// Handles are hexadecimal: the shorter is the older.
bool older(const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; }

// The two lists of one resolution, on a buffer of their own: the ends meeting at a joint are
// few, and the lists are gone when it is resolved.
struct end_lists {
    alignas(end_match) std::byte buffer[2 * end_match_room * sizeof(end_match)];
    std::pmr::monotonic_buffer_resource arena{buffer, sizeof buffer};
    end_matches start{&arena}, end{&arena};
};

// Nothing of the wall is left to match: both its end lists would be empty.
bool all_ends_fixed(const wall_line& w) {
    return std::all_of(w.clines.begin(), w.clines.end(), [](const cline& c) { return c.start_fixed && c.end_fixed; });
}

// The end of one wall alone (4 its start, 16 its end), as wall_ends_resolve matches it.
void wall_end_resolve(wall_line& w, int kind) {
    if (all_ends_fixed(w)) return;
    end_lists lists;
    end_matches &start = lists.start, &end = lists.end;
    end_matches_collect(w, start, end);
    end_matches& list = kind == WALL_AT_START ? start : end;
    if (list.empty()) return;
    resove_match_list(list);
    butt_marks(list);
}

}  // namespace

int wall_ends_resolve(wall_line* w) {
    if (!w) return 0;
    if (all_ends_fixed(*w)) return 1;
    end_lists lists;
    end_matches &start = lists.start, &end = lists.end;
    end_matches_collect(*w, start, end);
    if (start.empty() && end.empty()) return 1;
    resove_match_list(start);
    resove_match_list(end);
    butt_marks(start);
    butt_marks(end);
    return 1;
}

void wall_ends_resolve_oldest_first(wall_line& w) {
    for (int kind : {WALL_AT_START, WALL_AT_END}) {
        const ads_real* joint = kind == WALL_AT_START ? w.start : w.end;
        wall_line* oldest = &w;
        int oldest_end = kind;
        for (wall_intersection& x : w.intersections) {
            if (x.kind != WALL_MEETS_WALL || !(x.flags & kind) || !met_line(x)) continue;
            const int end = plan_equal(x.p1, joint) ? WALL_AT_START : plan_equal(x.p2, joint) ? WALL_AT_END : 0;
            if (end && older(x.line->handle, oldest->handle)) {
                oldest = x.line;
                oldest_end = end;
            }
        }
        if (oldest != &w) wall_end_resolve(*oldest, oldest_end);
    }
}

void end_marks_reset(wall_intersections& met) {
    for (wall_intersection& x : met) {
        if (x.kind != WALL_MEETS_WALL || !met_line(x)) continue;
        for (cline& c : x.line->clines) {
            if (x.other_end == WALL_AT_START) c.start_fixed = 0;
            if (x.other_end == WALL_AT_END) c.end_fixed = 0;
        }
    }
}

int wall_ends_resolve_abutting(wall_line& w, const ads_name group_set) {
    for (wall_intersection& x : w.intersections) {
        if (x.kind != WALL_MEETS_WALL || !(x.flags & WALL_AT_MIDDLE) || x.other_end == WALL_AT_MIDDLE) continue;
        if (!x.line && !(x.line = wall_line_get(x.entity, group_set))) return 0;
        for (wall_intersection& y : x.line->intersections)
            if (y.kind == WALL_MEETS_WALL && !y.line && !(y.line = wall_line_get(y.entity, group_set))) return 0;
        wall_ends_resolve(x.line);
    }
    return 1;
}
