#include "wall_engine/wall_ends.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/vec.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_session.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

using planx::settings;

namespace {

// The ends a list makes room for at its first.
constexpr std::size_t end_match_room = 16;

// Joints of more walls than this meet each wall only with the walls beside it.
constexpr std::size_t walls_all_meet = 4;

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
    // Mostly of one priority: then it goes last, found without a search.
    if (list.empty() || priority_of(list.back()) <= c->comp->priority) {
        list.push_back(m);
        return;
    }
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const end_match& x) { return priority_of(x) > c->comp->priority; });
    list.insert(at, m);
}

namespace {

// Whether every joint of the wall is plain (wall_joint::plain): each member then meets the wall
// at the joint's end of it alone, never in its middle.
bool joints_plain(const wall_line& w) {
    for (int end = 0; end < 2; ++end)
        if (const wall_joint* j = w.intersections.joint(end); j && !j->plain) return false;
    return true;
}

}  // namespace

namespace {

// The end lists of the wall with the walls at a plain joint cut down to those that matching can
// change and those beside them in angle: the list of every wall there gives them the same
// partners (joint_candidates pairs a wall's lines with its neighbours' alone, and walls whose ends
// are all fixed are never searched), at the cost of the walls that move. walls_at[end] is then the
// number of walls the whole list holds, else 0.
struct cut_list {
    int end = -1;                 // the end cut down (0 start, 1 end), -1 none
    std::size_t walls = 0;        // walls the whole list holds there
    std::vector<int> kept;        // member positions kept, by entry descending
};

// Whether the member's lines all have their end at the joint fixed.
bool member_fixed(const wall_joint_member& m) {
    for (const cline& c : m.line->clines)
        if (!(m.end == WALL_AT_START ? c.start_fixed : c.end_fixed)) return false;
    return true;
}

// The kept members of the joint at the wall's end, when the list there can be cut down.
bool cut_down(wall_line& w, int end, cut_list& cut) {
    wall_joint* j = w.intersections.joint(end);
    if (!j || !j->plain || !j->level || w.clines.empty()) return false;
    if (w.start[2] != j->z || w.end[2] != j->z || w.start_height != j->height || w.end_height != j->height ||
        !(j->height > 1e-6))
        return false;
    const int kind = end ? WALL_AT_END : WALL_AT_START;
    for (const wall_intersection& x : w.intersections.own())
        if (x.kind == WALL_MEETS_WALL && (x.flags & kind)) return false;
    const int self = j->member_of(w.baseline);
    if (self < 0) return false;
    const std::size_t n = j->members.size();
    const double own_angle = j->members[static_cast<std::size_t>(self)].angle, two_pi = 2 * std::numbers::pi;
    const double clear_from = 10.6 * std::numbers::pi / 180.0, line_zone = 1e-5;
    // Each member: in the list (met, with a wall_line read as the joint read it), and whether
    // matching may change it (an end not fixed, or met in line: a wall passing by).
    std::vector<char> in_list(n, 0), moves(n, 0);
    std::vector<int> other_end(n, 0);
    std::size_t walls = 1;
    for (std::size_t k = 0; k < n; ++k) {
        if (static_cast<int>(k) == self) continue;
        wall_joint_member& m = j->members[k];
        wall_line* l = j->line_of(m);
        if (!l) continue;
        for (int i = 0; i < 3; ++i)
            if (l->start[i] != m.a[i] || l->end[i] != m.b[i]) return false;
        double phi = std::fmod(m.angle - own_angle, two_pi);
        if (phi < 0) phi += two_pi;
        const bool near = phi < clear_from || phi > two_pi - clear_from;
        const bool in_line = std::fabs(phi - std::numbers::pi) <= line_zone;
        other_end[k] = m.end;
        if (near || in_line) {
            int flags = 0;
            if (!wall_joint_member_meets(w, m, &flags, &other_end[k])) continue;
            if (!(flags & kind)) return false;
        }
        in_list[k] = 1;
        ++walls;
        moves[k] = other_end[k] == WALL_AT_MIDDLE || !member_fixed(m);
    }
    if (walls <= walls_all_meet) return false;
    // The walls of the list in angle order from the wall; the wall itself moves.
    std::vector<int> order;
    order.reserve(walls);
    const std::size_t rank = static_cast<std::size_t>(j->angle_rank[static_cast<std::size_t>(self)]);
    for (std::size_t step = 0; step < n; ++step) {
        const int k = j->by_angle[(rank + step) % n];
        if (k == self || in_list[static_cast<std::size_t>(k)]) order.push_back(k);
    }
    std::vector<char> keep(n, 0);
    const std::size_t m = order.size();
    for (std::size_t i = 0; i < m; ++i) {
        const int k = order[i];
        if (k != self && !moves[static_cast<std::size_t>(k)]) continue;
        for (std::size_t o : {(i + m - 1) % m, i, (i + 1) % m}) keep[static_cast<std::size_t>(order[o])] = 1;
    }
    cut.end = end;
    cut.walls = walls;
    cut.kept.clear();
    for (std::size_t k = n; k-- > 0;)
        if (keep[k] && static_cast<int>(k) != self) cut.kept.push_back(static_cast<int>(k));
    return true;
}

}  // namespace

void end_matches_collect(wall_line& w, end_matches& start, end_matches& end) {
    end_matches_collect(w, start, end, end_route::all_pairs, nullptr);
}

void end_matches_collect(wall_line& w, end_matches& start, end_matches& end, end_route route,
                         std::size_t* walls_at) {
    if (walls_at) walls_at[0] = walls_at[1] = 0;
    for (cline& c : w.clines) {
        if (!c.start_fixed) end_match_add(start, &c, &w, WALL_AT_START);
        if (!c.end_fixed) end_match_add(end, &c, &w, WALL_AT_END);
    }
    if ((start.empty() && end.empty()) || w.clines.empty()) return;
    const cline& first = w.clines.front();
    auto take = [&](wall_intersection& x) {
        if (x.kind != WALL_MEETS_WALL) return true;
        end_matches* into = nullptr;
        if ((x.flags & WALL_AT_START) && !first.start_fixed) into = &start;
        else if ((x.flags & WALL_AT_END) && !first.end_fixed) into = &end;
        wall_line* other = into ? met_line(x) : nullptr;
        if (!other) return true;
        for (cline& c : other->clines) end_match_add(*into, &c, other, x.other_end);
        return true;
    };
    // A plain joint at an end fixed gives nothing: its members' records need not be made. At an
    // end not fixed it may be cut down to the walls that can change (cut_down).
    const wall_intersections& list = w.intersections;
    const bool plain = joints_plain(w);
    const bool fixed[2] = {first.start_fixed != 0, first.end_fixed != 0};
    cut_list cut;
    if (plain && walls_at && route == end_route::beside)
        for (int e = 0; e < 2; ++e)
            if (list.joint(e) && !fixed[e] && (list.joint(1 - e) == nullptr || fixed[1 - e]) && cut_down(w, e, cut)) break;
    const bool skip_joints = plain && (!list.joint(0) || fixed[0] || cut.end == 0) && (!list.joint(1) || fixed[1] || cut.end == 1);
    if (!skip_joints) {
        wall_meetings_walk(w, take);
        return;
    }
    if (cut.end < 0) {
        for (wall_intersection& x : list.own()) take(x);
        return;
    }
    // The records of their own and the kept members', by entry descending.
    wall_joint& j = *list.joint(cut.end);
    std::size_t p = 0;
    auto member = [&](int k) {
        wall_joint_member& m = j.members[static_cast<std::size_t>(k)];
        wall_intersection x;
        if (!wall_joint_member_meets(w, m, x)) return;
        x.kind = WALL_MEETS_WALL;
        x.line = m.line;
        take(x);
    };
    for (wall_intersection& x : list.own()) {
        for (; p < cut.kept.size() && j.members[static_cast<std::size_t>(cut.kept[p])].entry > x.entry; ++p) member(cut.kept[p]);
        take(x);
    }
    for (; p < cut.kept.size(); ++p) member(cut.kept[p]);
    walls_at[cut.end] = cut.walls;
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


// Who may partner whom in one end list. At a joint of up to four walls every other wall's lines
// are candidates, of a priority up to the line's own. At more, a wall's lines meet only those of
// the walls beside it in angular order about the joint (a wall passing by lies on both of its
// sides there): the lines of the walls beyond lie behind those, and a joint of many walls costs
// about what its walls do, not what their pairs do.
class joint_candidates {
public:
    joint_candidates(const end_matches& list, end_route route, std::size_t walls_at_joint,
                     std::pmr::memory_resource* room)
        : list_(list), wall_of_(room), beside_(room), entries_(room), scratch_(room) {
        // A list of so few entries holds no more walls: they need no numbers.
        if (route == end_route::all_pairs || (walls_at_joint ? walls_at_joint : list.size()) <= walls_all_meet) return;
        std::pmr::vector<const wall_line*> lines(room);
        number_walls(list, lines, room);
        if ((walls_at_joint ? walls_at_joint : lines.size()) <= walls_all_meet) return;
        const end_match* own = nullptr;
        for (const end_match& m : list)
            if (m.kind != WALL_AT_MIDDLE) own = own ? own : &m;
        if (!own) return;
        const ads_real* joint = own->kind == WALL_AT_START ? own->line->start : own->line->end;
        // The directions in which the walls leave the joint, each with its wall.
        struct ray {
            double angle;
            std::size_t wall;
        };
        std::pmr::vector<ray> rays(room);
        std::pmr::vector<char> seen(lines.size(), 0, room);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::size_t w = wall_of_[i];
            if (seen[w]) continue;
            seen[w] = 1;
            const wall_line& l = *list[i].line;
            auto leave = [&](const ads_real* to) {
                if (!plan_equal(joint, to)) rays.push_back({std::atan2(to[1] - joint[1], to[0] - joint[0]), w});
            };
            if (list[i].kind == WALL_AT_START) {
                rays.push_back({std::atan2(l.end[1] - l.start[1], l.end[0] - l.start[0]), w});
            } else if (list[i].kind == WALL_AT_END) {
                rays.push_back({std::atan2(l.start[1] - l.end[1], l.start[0] - l.end[0]), w});
            } else {
                leave(l.start);
                leave(l.end);
            }
        }
        std::stable_sort(rays.begin(), rays.end(), [](const ray& a, const ray& b) { return a.angle < b.angle; });
        beside_.assign(lines.size(), {});
        auto meet = [&](std::size_t a, std::size_t b) {
            if (a == b) return;
            for (std::size_t x : {a, b}) {
                std::pmr::vector<std::size_t>& near = beside_[x];
                const std::size_t other = x == a ? b : a;
                if (std::find(near.begin(), near.end(), other) == near.end()) near.push_back(other);
            }
        };
        for (std::size_t r = 0; r < rays.size(); ++r) meet(rays[r].wall, rays[(r + 1) % rays.size()].wall);
        entries_.assign(lines.size(), {});
        for (std::size_t i = 0; i < list.size(); ++i) entries_[wall_of_[i]].push_back(i);
        restricted_ = true;
    }

    // Each candidate of entry i, in list order.
    template <class F>
    void each_candidate(std::size_t i, F f) const {
        const int p = priority_of(list_[i]);
        if (!restricted_) {
            for (std::size_t j = 0; j < list_.size(); ++j)
                if (priority_of(list_[j]) <= p && list_[j].line != list_[i].line) f(j);
            return;
        }
        scratch_.clear();
        for (std::size_t w : beside_[wall_of_[i]])
            for (std::size_t j : entries_[w])
                if (priority_of(list_[j]) <= p) scratch_.push_back(j);
        std::sort(scratch_.begin(), scratch_.end());
        for (std::size_t j : scratch_) f(j);
    }
    // Each entry that has entry i among its candidates.
    template <class F>
    void each_dependent(std::size_t i, F f) const {
        const int p = priority_of(list_[i]);
        if (!restricted_) {
            for (std::size_t j = 0; j < list_.size(); ++j)
                if (priority_of(list_[j]) >= p && list_[j].line != list_[i].line) f(j);
            return;
        }
        for (std::size_t w : beside_[wall_of_[i]])
            for (std::size_t j : entries_[w])
                if (priority_of(list_[j]) >= p) f(j);
    }

private:
    // Each entry's wall numbered in the order the walls first come, and the walls. A joint's list
    // is short: it is searched, and only a long one is hashed.
    void number_walls(const end_matches& list, std::pmr::vector<const wall_line*>& lines, std::pmr::memory_resource* room) {
        constexpr std::size_t searched_up_to = 24;
        wall_of_.reserve(list.size());
        if (list.size() <= searched_up_to) {
            for (const end_match& m : list) {
                const auto at = std::find(lines.begin(), lines.end(), m.line);
                wall_of_.push_back(static_cast<std::size_t>(at - lines.begin()));
                if (at == lines.end()) lines.push_back(m.line);
            }
            return;
        }
        std::pmr::unordered_map<const wall_line*, std::size_t> number(room);
        for (const end_match& m : list) {
            auto [at, added] = number.try_emplace(m.line, lines.size());
            if (added) lines.push_back(m.line);
            wall_of_.push_back(at->second);
        }
    }

    const end_matches& list_;
    std::pmr::vector<std::size_t> wall_of_;
    std::pmr::vector<std::pmr::vector<std::size_t>> beside_, entries_;
    mutable std::pmr::vector<std::size_t> scratch_;
    bool restricted_ = false;
};

// Entries of the list to visit in list order, each once: one taken in the visit at a later
// place is visited in it, at an earlier place in the next visit. The entries of a list of up to
// 64 are kept as bits (the lowest is the next), of a longer one on heaps.
class visit_order {
public:
    visit_order(std::size_t n, std::pmr::memory_resource* room)
        : bits_(n <= 64), now_(room), next_(room), now_in_(bits_ ? 0 : n, 0, room), next_in_(bits_ ? 0 : n, 0, room) {}
    void add(std::size_t i) {
        const bool in_this_visit = i > cursor_ || !visiting_;
        if (bits_) {
            (in_this_visit ? now_bits_ : next_bits_) |= std::uint64_t{1} << i;
        } else if (in_this_visit) {
            if (!now_in_[i]) push(now_, now_in_, i);
        } else if (!next_in_[i]) {
            push(next_, next_in_, i);
        }
    }
    // The next entry of this visit; false at its end (the entries of the next visit then wait).
    bool next(std::size_t* i) {
        visiting_ = true;
        if (bits_ ? now_bits_ == 0 : now_.empty()) {
            visiting_ = false;
            cursor_ = 0;
            return false;
        }
        if (bits_) {
            *i = cursor_ = static_cast<std::size_t>(std::countr_zero(now_bits_));
            now_bits_ &= now_bits_ - 1;
            return true;
        }
        std::pop_heap(now_.begin(), now_.end(), std::greater<>());
        *i = cursor_ = now_.back();
        now_.pop_back();
        now_in_[*i] = 0;
        return true;
    }
    // The entries left for the next visit become the next visit's.
    void turn() {
        if (bits_) {
            now_bits_ |= next_bits_;
            next_bits_ = 0;
            return;
        }
        for (std::size_t i : next_) {
            next_in_[i] = 0;
            if (!now_in_[i]) push(now_, now_in_, i);
        }
        next_.clear();
    }

private:
    static void push(std::pmr::vector<std::size_t>& heap, std::pmr::vector<char>& in, std::size_t i) {
        in[i] = 1;
        heap.push_back(i);
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
    }
    bool bits_;
    std::uint64_t now_bits_ = 0, next_bits_ = 0;
    std::pmr::vector<std::size_t> now_, next_;
    std::pmr::vector<char> now_in_, next_in_;
    std::size_t cursor_ = 0;
    bool visiting_ = false;
};

// Marks of the entries of a list, as bits up to 64.
class entry_marks {
public:
    entry_marks(std::size_t n, std::pmr::memory_resource* room) : bits_(n <= 64), marks_(bits_ ? 0 : n, 0, room) {}
    bool at(std::size_t i) const { return bits_ ? (word_ >> i) & 1 : marks_[i] != 0; }
    void set(std::size_t i, bool on) {
        if (!bits_) marks_[i] = on ? 1 : 0;
        else if (on) word_ |= std::uint64_t{1} << i;
        else word_ &= ~(std::uint64_t{1} << i);
    }

private:
    bool bits_;
    std::uint64_t word_ = 0;
    std::pmr::vector<char> marks_;
};

}  // namespace

// Each level runs search, accept and force as rounds over the whole list would, but a round
// looks again only at what the last one changed: a search result depends only on the candidates'
// lines and fixed marks, an acceptance only on the entry's partner, that partner's partner and
// its fixed mark. The ends come out as from whole rounds.
void resove_match_list(end_matches& list, end_route route, std::size_t walls_at_joint) {
    if (list.empty()) return;
    // The working lists of one list's matching, on a buffer of their own: they are gone at its end.
    // A joint's few ends need far less; a small buffer is also cheap to fill where locals are
    // filled with a pattern.
    alignas(std::max_align_t) std::byte buffer[1024];
    std::pmr::monotonic_buffer_resource room{buffer, sizeof buffer};
    const joint_candidates who(list, route, walls_at_joint, &room);
    const std::size_t n = list.size();
    auto searchable = [&](std::size_t i) { return list[i].kind == WALL_AT_MIDDLE || !own_end_fixed(list[i]); };
    auto search_one = [&](std::size_t i) {
        // Nothing found leaves no partner: an end forced then stays where it is, not moved to a
        // meeting with a line it no longer meets.
        end_match& m = list[i];
        m.best = 0.0;
        m.partner = nullptr;
        who.each_candidate(i, [&](std::size_t j) { end_match_try(m, list[j]); });
    };
    visit_order visits(n, &room);
    entry_marks stale(n, &room);
    std::pmr::vector<std::size_t> changed(&room), searched(&room);
    std::size_t force_from = 0;
    int level = 0;
    for (bool first = true; next_level(list, first, &level); first = false) {
        auto active = [&](std::size_t i) { return priority_of(list[i]) <= level; };
        for (std::size_t i = 0; i < n; ++i) {
            if (!active(i)) continue;
            if (searchable(i)) search_one(i);
            visits.add(i);
        }
        for (;;) {
            // Accept: what can be fixed is.
            changed.clear();
            for (std::size_t i; visits.next(&i);) {
                end_match& m = list[i];
                if (!active(i) || !unfixed(m)) continue;
                ads_point meet;
                if (m.partner && !((m.partner->partner == &m || own_end_fixed(*m.partner)) &&
                                   clines_meet(m, *m.partner, 1, meet)))
                    continue;
                fix(m);
                if (m.partner) end_match_apply(m);
                changed.push_back(i);
                // Who has it as partner may be fixed now, in this visit when later in the list.
                who.each_dependent(i, [&](std::size_t j) {
                    if (list[j].partner == &m) visits.add(j);
                });
            }
            visits.turn();
            if (changed.empty()) {
                // Force the first end of the list that is not fixed, while one of the level is
                // left: the list runs by priority, so the level's ends come first.
                while (force_from < n && !unfixed(list[force_from])) ++force_from;
                if (force_from == n || !active(force_from)) break;
                end_match& f = list[force_from];
                fix(f);
                if (f.partner) end_match_apply(f);
                (f.kind == WALL_AT_START ? f.forced_start : f.forced_end) = 1;
                changed.push_back(force_from);
                who.each_dependent(force_from, [&](std::size_t j) {
                    if (list[j].partner == &f) visits.add(j);
                });
            }
            // Search again what meets a line that was fixed: its candidates changed.
            searched.clear();
            for (std::size_t c : changed)
                who.each_dependent(c, [&](std::size_t j) {
                    if (!stale.at(j) && active(j) && searchable(j)) {
                        stale.set(j, true);
                        searched.push_back(j);
                    }
                });
            for (std::size_t j : searched) {
                stale.set(j, false);
                search_one(j);
                visits.add(j);
                // Its partner may have changed: who has it as partner is looked at again.
                who.each_dependent(j, [&](std::size_t k) {
                    if (list[k].partner == &list[j]) visits.add(k);
                });
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            end_match& m = list[i];
            if (!active(i) || (!m.forced_start && !m.forced_end)) continue;
            m.best = 0.0;
            who.each_candidate(i, [&](std::size_t j) { end_match_try(m, list[j]); });
            if (m.partner) end_match_apply(m);
            (m.forced_start ? m.forced_start : m.forced_end) = 0;
        }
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
    // With its own ends there fixed the list would be empty: nothing to collect (the walls met
    // there are many at a joint of many).
    if (std::all_of(w.clines.begin(), w.clines.end(),
                    [&](const cline& c) { return kind == WALL_AT_START ? c.start_fixed : c.end_fixed; }))
        return;
    end_lists lists;
    end_matches &start = lists.start, &end = lists.end;
    std::size_t walls_at[2];
    end_matches_collect(w, start, end, end_route::beside, walls_at);
    const int e = kind == WALL_AT_START ? 0 : 1;
    end_matches& list = e == 0 ? start : end;
    if (list.empty()) return;
    resove_match_list(list, end_route::beside, walls_at[e]);
    butt_marks(list);
}

}  // namespace

int wall_ends_resolve(wall_line* w, end_route route) {
    if (!w) return 0;
    if (all_ends_fixed(*w)) return 1;
    end_lists lists;
    end_matches &start = lists.start, &end = lists.end;
    std::size_t walls_at[2];
    end_matches_collect(*w, start, end, route, walls_at);
    if (start.empty() && end.empty()) return 1;
    resove_match_list(start, route, walls_at[0]);
    resove_match_list(end, route, walls_at[1]);
    butt_marks(start);
    butt_marks(end);
    return 1;
}

void wall_ends_resolve_oldest_first(wall_line& w) {
    const bool plain = joints_plain(w);
    for (int kind : {WALL_AT_START, WALL_AT_END}) {
        const ads_real* joint = kind == WALL_AT_START ? w.start : w.end;
        wall_line* oldest = &w;
        int oldest_end = kind;
        auto consider = [&](wall_intersection& x) {
            if (x.kind != WALL_MEETS_WALL || !(x.flags & kind) || !met_line(x)) return true;
            const int end = plan_equal(x.p1, joint) ? WALL_AT_START : plan_equal(x.p2, joint) ? WALL_AT_END : 0;
            if (end && older(x.line->handle, oldest->handle)) {
                oldest = x.line;
                oldest_end = end;
            }
            return true;
        };
        if (!plain) {
            wall_meetings_walk(w, consider);
        } else {
            // The members of a plain joint meet the wall at its end there alone: the oldest of
            // them that the wall's list has is the first such in age order.
            for (wall_intersection& x : w.intersections.own()) consider(x);
            if (wall_joint* j = w.intersections.joint(kind == WALL_AT_START ? 0 : 1)) {
                const int self = j->member_of(w.baseline);
                for (int k : wall_joint_by_age(*j)) {
                    if (k == self) continue;
                    wall_joint_member& m = j->members[static_cast<std::size_t>(k)];
                    wall_intersection x;
                    if (!j->line_of(m) || !wall_joint_member_meets(w, m, x)) continue;
                    x.kind = WALL_MEETS_WALL;
                    x.line = m.line;
                    ads_point_set(m.a, x.p1);
                    ads_point_set(m.b, x.p2);
                    const wall_line* before = oldest;
                    consider(x);
                    // Older ones are gone through: the first that can be taken is the oldest.
                    if (oldest != before || (x.flags & kind)) break;
                }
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
    int got = 1;
    auto abutting = [&](wall_intersection& x) {
        if (x.kind != WALL_MEETS_WALL || !(x.flags & WALL_AT_MIDDLE) || x.other_end == WALL_AT_MIDDLE) return true;
        if (!x.line) x.line = wall_line_get(x.entity, group_set);
        if (!x.line || !wall_meetings_lines_get(*x.line, group_set)) {
            got = 0;
            return false;
        }
        wall_ends_resolve(x.line);
        return true;
    };
    // No member of a plain joint ends on the wall's middle.
    if (joints_plain(w)) {
        for (wall_intersection& x : w.intersections.own())
            if (!abutting(x)) break;
    } else {
        wall_meetings_walk(w, abutting);
    }
    return got;
}
