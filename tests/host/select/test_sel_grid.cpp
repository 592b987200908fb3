// The grid index of boxes: the same candidates, in the same order, as looking at every box, for
// windows, crossings, polygons and fences, through inserts, updates and erasures; and boxes of
// no size, of no content and of no bound.
#include "host/select/sel_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

using planx::geom::geom_rect_same_bits;
using planx::geom::Rect;
using planx::geom::Vec2;
using planx::select::SelGrid;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The brute-force answers, from the plane tests that picks use.
bool box_holds_something(const Rect& b) { return b.x0 <= b.x1 && b.y0 <= b.y1; }

bool box_meets(const Rect& b, const Rect& r) {
    return box_holds_something(b) && b.x0 <= r.x1 && b.x1 >= r.x0 && b.y0 <= r.y1 && b.y1 >= r.y0;
}

bool box_inside(const Rect& b, const Rect& r) {
    return box_holds_something(b) && b.x0 >= r.x0 && b.x1 <= r.x1 && b.y0 >= r.y0 && b.y1 <= r.y1;
}

planx::geom::Flat outline(const Rect& b) {
    planx::geom::Flat f;
    f.pts = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}, {b.x0, b.y0}};
    f.area = true;
    return f;
}

Rect extents(const std::vector<Vec2>& pts) {
    Rect r{kInf, kInf, -kInf, -kInf};
    for (Vec2 p : pts) r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    return r;
}

// A box without bound is tested by its part near the points.
Rect near_part(const Rect& b, const std::vector<Vec2>& pts) {
    Rect e = extents(pts);
    return {std::max(b.x0, e.x0 - 1), std::max(b.y0, e.y0 - 1), std::min(b.x1, e.x1 + 1), std::min(b.y1, e.y1 + 1)};
}

bool box_meets_polygon(const Rect& b, const std::vector<Vec2>& poly) {
    Rect part = near_part(b, poly);
    return box_holds_something(b) && box_holds_something(part) &&
           planx::geom::geom_flat_touches_polygon(outline(part), poly);
}

bool box_on_fence(const Rect& b, const std::vector<Vec2>& chain) {
    if (!box_holds_something(b)) return false;
    for (Vec2 p : chain)
        if (p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1) return true;
    Rect part = near_part(b, chain);
    return box_holds_something(part) && planx::geom::geom_flat_crosses_chain(outline(part), chain);
}

// The boxes the grid holds, by id, and what a scan of them all finds.
struct Scan {
    std::map<SelGrid::Id, Rect> boxes;
    template <class Keep>
    std::vector<SelGrid::Id> find(Keep keep) const {
        std::vector<SelGrid::Id> out;
        for (const auto& [id, b] : boxes)
            if (keep(b)) out.push_back(id);
        return out;
    }
};

class Boxes {
public:
    explicit Boxes(unsigned seed) : rng_(seed) {}
    double in(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Mostly small boxes over a plan 1000 wide, with points, lines, large and odd boxes among them.
    Rect box() {
        int kind = pick(100);
        double x = in(0, 1000), y = in(0, 600);
        if (kind < 60) return {x, y, x + in(0, 8), y + in(0, 8)};
        if (kind < 70) return {x, y, x, y};                  // a point
        if (kind < 78) return {x, y, x + in(0, 60), y};      // a level line
        if (kind < 86) return {x, y, x, y + in(0, 60)};      // an upright line
        if (kind < 93) return {x, y, x + in(0, 200), y + in(0, 150)};
        if (kind < 95) return {-50, -50, 1050, 650};         // over everything
        if (kind < 97) return {x, y, x - 1, y + 1};          // inverted: holds nothing
        if (kind < 98) return {kNaN, y, x, y};
        if (kind < 99) return {-kInf, y, kInf, y + 1};       // a band without bound
        return {x, y, x + 1e12, y + 1};                      // far beyond the plan
    }
    Rect window() {
        double x = in(-100, 1000), y = in(-100, 600), w = pick(10) == 0 ? in(0, 1200) : in(0, 80);
        return {x, y, x + w, y + in(0, 80)};
    }
    std::vector<Vec2> polygon() {
        Vec2 c{in(0, 1000), in(0, 600)};
        int n = 3 + pick(7);
        double reach = pick(8) == 0 ? 600 : in(5, 80);
        std::vector<Vec2> p;
        for (int k = 0; k < n; ++k) {
            double a = 2 * M_PI * k / n + in(0, 0.5), r = reach * in(0.2, 1);  // a star, concave at times
            p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return p;
    }
    std::vector<Vec2> fence() {
        std::vector<Vec2> f = {{in(0, 1000), in(0, 600)}};
        int n = 1 + pick(4);
        for (int k = 0; k < n; ++k) f.push_back({f.back().x + in(-150, 150), f.back().y + in(-150, 150)});
        return f;
    }

private:
    std::mt19937 rng_;
};

void expect_same_as_scan(const SelGrid& grid, const Scan& scan, Boxes& gen, const std::string& when) {
    ASSERT_EQ(grid.size(), scan.boxes.size()) << when;
    for (int q = 0; q < 150; ++q) {
        Rect w = gen.window();
        EXPECT_EQ(grid.inside(w), scan.find([&](const Rect& b) { return box_inside(b, w); })) << when << " window " << q;
        EXPECT_EQ(grid.meeting(w), scan.find([&](const Rect& b) { return box_meets(b, w); })) << when << " crossing " << q;
        // The crossing with its boxes: the same ids, each with the box held for it.
        std::vector<SelGrid::Id> ids;
        for (const auto& [id, b] : grid.meeting_boxes(w)) {
            ids.push_back(id);
            ASSERT_NE(grid.box(id), nullptr) << when << " crossing " << q;
            EXPECT_TRUE(geom_rect_same_bits(b, *grid.box(id))) << when << " crossing " << q << " id " << id;
        }
        EXPECT_EQ(ids, grid.meeting(w)) << when << " crossing with boxes " << q;
    }
    for (int q = 0; q < 30; ++q) {
        std::vector<Vec2> poly = gen.polygon();
        Rect ext = extents(poly);
        EXPECT_EQ(grid.inside_polygon(poly),
                  scan.find([&](const Rect& b) { return box_inside(b, ext) && box_meets_polygon(b, poly); }))
            << when << " window polygon " << q;
        EXPECT_EQ(grid.meeting_polygon(poly), scan.find([&](const Rect& b) { return box_meets_polygon(b, poly); }))
            << when << " crossing polygon " << q;
        std::vector<Vec2> chain = gen.fence();
        EXPECT_EQ(grid.crossing_fence(chain), scan.find([&](const Rect& b) { return box_on_fence(b, chain); }))
            << when << " fence " << q;
    }
}

TEST(SelGrid, AgreesWithAScanOfEveryBox) {
    Boxes gen(16);
    Scan scan;
    std::vector<SelGrid::Item> items;
    // Ids in a shuffled order: what comes back is sorted all the same.
    std::vector<SelGrid::Id> ids;
    for (SelGrid::Id id = 1; id <= 4000; ++id) ids.push_back(id * 3);
    std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
    for (SelGrid::Id id : ids) {
        Rect b = gen.box();
        items.emplace_back(id, b);
        scan.boxes[id] = b;
    }
    SelGrid grid(items);
    expect_same_as_scan(grid, scan, gen, "built");

    for (int k = 0; k < 800; ++k) {
        SelGrid::Id id = ids[static_cast<std::size_t>(gen.pick(static_cast<int>(ids.size())))];
        if (k % 2 == 0) {
            // Now and then filed again as it is, or moved from the cells to the aside list.
            auto held = scan.boxes.find(id);
            Rect b = k % 10 == 0 && held != scan.boxes.end() ? held->second
                     : k % 10 == 4                           ? Rect{-1e6, -1e6, 1e6 + k, 1e6}
                                                             : gen.box();
            grid.update(id, b);
            scan.boxes[id] = b;
        } else if (scan.boxes.erase(id) != 0) {
            EXPECT_TRUE(grid.erase(id));
        } else {
            EXPECT_FALSE(grid.erase(id));
        }
    }
    expect_same_as_scan(grid, scan, gen, "changed");

    // Many more boxes than it was built for, some of them far outside: the grid fits itself again.
    for (SelGrid::Id id = 20000; id < 26000; ++id) {
        Rect b = gen.box();
        if (id % 5 == 0) b = {b.x0 + 5000, b.y0 - 3000, b.x1 + 5000, b.y1 - 3000};
        grid.insert(id, b);
        scan.boxes[id] = b;
    }
    expect_same_as_scan(grid, scan, gen, "grown");
}

// Ids far beyond those held, then many close to them, then erased: each is found under its own
// box whichever way it is kept.
TEST(SelGrid, IdsFarApartAndCloseTogether) {
    Boxes gen(23);
    Scan scan;
    SelGrid grid;
    auto put = [&](SelGrid::Id id) {
        Rect b = gen.box();
        grid.insert(id, b);
        scan.boxes[id] = b;
    };
    const SelGrid::Id far = SelGrid::Id{1} << 40;
    for (SelGrid::Id id : {far, far + 7, SelGrid::Id{90000}, SelGrid::Id{5}, ~SelGrid::Id{0}}) put(id);
    expect_same_as_scan(grid, scan, gen, "far apart");
    // Enough near the high ones that they come to be looked up by index.
    for (SelGrid::Id id = 6; id < 12000; id += 1) put(id);
    expect_same_as_scan(grid, scan, gen, "close together");
    for (const auto& [id, b] : scan.boxes) {
        ASSERT_TRUE(grid.contains(id)) << id;
        const Rect& held = *grid.box(id);
        auto same = [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); };
        EXPECT_TRUE(same(held.x0, b.x0) && same(held.y0, b.y0) && same(held.x1, b.x1) && same(held.y1, b.y1)) << id;
    }
    for (SelGrid::Id id : {far, SelGrid::Id{90000}, SelGrid::Id{7000}, ~SelGrid::Id{0}}) {
        EXPECT_TRUE(grid.erase(id)) << id;
        EXPECT_FALSE(grid.erase(id)) << id;
        EXPECT_FALSE(grid.contains(id)) << id;
        EXPECT_EQ(grid.box(id), nullptr) << id;
        scan.boxes.erase(id);
    }
    EXPECT_FALSE(grid.contains(far + 1));
    EXPECT_FALSE(grid.contains(80000));
    expect_same_as_scan(grid, scan, gen, "some erased");
    put(90000);
    put(far);
    expect_same_as_scan(grid, scan, gen, "put back");
}

TEST(SelGrid, FilledOneBoxAtATime) {
    Boxes gen(61);
    Scan scan;
    SelGrid grid;
    for (SelGrid::Id id = 1; id <= 3000; ++id) {
        Rect b = gen.box();
        grid.insert(id, b);
        scan.boxes[id] = b;
    }
    expect_same_as_scan(grid, scan, gen, "filled");
}

// Inserting made boxes and erasing gone ones at once leaves the grid as doing it one by one does
// (the same box to the bit under each id, the same bounds, and what a scan of every box finds,
// then and after the made ones are erased again): made boxes equal to gone ones, in the gone
// ones' order or not, other boxes, repeats of a box, boxes kept aside or holding nothing, ids not
// held, made and gone at once, already held, a -0 that compares equal, and more made than the
// cells were fitted for.
TEST(SelGrid, ReplacingAtOnceLeavesWhatOneByOneLeaves) {
    using Items = std::vector<SelGrid::Item>;
    using Ids = std::vector<SelGrid::Id>;
    Boxes gen(41);
    Items plan;
    for (SelGrid::Id id = 1; id <= 1500; ++id) plan.emplace_back(id, gen.box());
    const Rect aside{-1e9, 0, 1e9, 1}, empty{5, 5, 4, 6}, nan{kNaN, 1, 2, 3}, unit{0, 0, 1, 1};
    for (const SelGrid::Item& item : Items{{1601, aside}, {1602, aside}, {1603, empty}, {1604, empty},
                                           {1605, nan}, {1606, nan}, {1607, unit}})
        plan.push_back(item);
    // The boxes of plan ids from..to under ids from `first` on, and ids from..to.
    auto again = [&](SelGrid::Id from, SelGrid::Id to, SelGrid::Id first) {
        Items v;
        for (SelGrid::Id id = from; id <= to; ++id) v.emplace_back(first + id - from, plan[id - 1].second);
        return v;
    };
    auto ids = [](SelGrid::Id from, SelGrid::Id to) {
        Ids v;
        for (SelGrid::Id id = from; id <= to; ++id) v.push_back(id);
        return v;
    };
    auto fresh = [&](SelGrid::Id first, int n) {
        Items v;
        for (int k = 0; k < n; ++k) v.emplace_back(first + k, gen.box());
        return v;
    };
    auto join = [](Items a, const Items& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    auto shuffled = [](Items v) {
        std::shuffle(v.begin(), v.end(), std::mt19937(3));
        return v;
    };
    auto reversed = [](Items v) {
        std::reverse(v.begin(), v.end());
        return v;
    };
    auto gaps = [](Items v) {
        std::erase_if(v, [](const SelGrid::Item& item) { return item.first % 37 == 0; });
        return v;
    };
    const struct {
        const char* what;
        Items made;
        Ids gone;
    } cases[] = {
        {"nothing", {}, {}},
        {"made again in order", again(1, 400, 3001), ids(1, 400)},
        {"made again out of order", shuffled(again(1, 400, 3001)), ids(1, 400)},
        {"made again from the back", reversed(again(1, 400, 3001)), ids(1, 400)},
        {"made again in runs, now and then one left out", gaps(again(1, 400, 3001)), ids(1, 400)},
        {"some again, some elsewhere", join(again(1, 200, 3001), fresh(5000, 100)), ids(101, 500)},
        {"only elsewhere", fresh(5000, 100), ids(1, 100)},
        {"gone only", {}, ids(1, 300)},
        {"a box kept aside gone twice and made three times", {{3001, aside}, {3002, aside}, {3003, aside}}, {1601, 1602}},
        {"boxes that hold nothing made again", {{3001, empty}, {3002, nan}, {3003, nan}}, {1603, 1605, 1606}},
        {"ids not held among the gone", again(1, 50, 3001), {1, 2, 9999, 3, SelGrid::Id{1} << 40, 4}},
        {"made and gone at once", join(again(1, 50, 3001), {{7000, unit}}), [&] {
             Ids v = ids(1, 50);
             v.insert(v.end(), {3001, 3010, 7000});
             return v;
         }()},
        {"made ones already held", {{5, plan[9].second}, {3001, plan[4].second}, {3002, plan[9].second}}, {5, 10}},
        {"a -0 that compares equal", {{3001, {-0.0, 0, 1, 1}}}, {1607}},
        {"more made than the cells were fitted for", join(again(1, 1500, 3001), fresh(10000, 3000)), ids(1, 1500)},
    };
    for (const auto& c : cases) {
        SelGrid at_once(plan), one_by_one(plan);
        Scan scan;
        for (const auto& [id, b] : plan) scan.boxes[id] = b;
        at_once.replace(c.made, c.gone);
        for (const auto& [id, b] : c.made) {
            one_by_one.insert(id, b);
            scan.boxes[id] = b;
        }
        for (SelGrid::Id id : c.gone) {
            one_by_one.erase(id);
            scan.boxes.erase(id);
        }
        ASSERT_EQ(at_once.size(), one_by_one.size()) << c.what;
        Ids every = ids(1, 1607);
        for (const auto& [id, b] : c.made) every.push_back(id);
        for (SelGrid::Id id : every) {
            ASSERT_EQ(at_once.contains(id), one_by_one.contains(id)) << c.what << " " << id;
            if (at_once.contains(id)) {
                EXPECT_TRUE(geom_rect_same_bits(*at_once.box(id), *one_by_one.box(id))) << c.what << " " << id;
            }
        }
        const auto bounds = at_once.bounds(), expected = one_by_one.bounds();
        ASSERT_EQ(bounds.has_value(), expected.has_value()) << c.what;
        if (bounds) {
            EXPECT_TRUE(geom_rect_same_bits(*bounds, *expected)) << c.what << ": bounds";
        }
        Boxes queries(7);
        expect_same_as_scan(at_once, scan, queries, c.what);
        for (const auto& [id, b] : c.made) {
            EXPECT_EQ(at_once.erase(id), scan.boxes.erase(id) != 0) << c.what << " " << id;
        }
        expect_same_as_scan(at_once, scan, queries, std::string(c.what) + ", the made ones erased again");
    }
}

// Ids held, dropped and renamed across the edges of the runs the grid files by index in, into
// and out of those it keeps apart, and the grid built anew after it grew: each id is held under
// its box, or not at all, as a map of them says ('+' puts an id under a fresh box, '-' erases
// it, '>' renames the one before it to it, '#' puts 5,000 ids from it on, '*' builds the grid
// again from what the map holds).
TEST(SelGrid, IdsKeptByIndexAcrossTheRunsEdges) {
    using Id = SelGrid::Id;
    constexpr Id kFar = Id{1} << 40;
    struct Step {
        char op;
        Id id;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"either side of an edge", {{'+', 4095}, {'+', 4096}, {'+', 4097}, {'-', 4096}, {'+', 8191}, {'+', 8192}}},
        {"renamed over edges, up and down", {{'+', 3}, {'>', 4096}, {'>', 12289}, {'>', 4095}, {'>', 0}, {'+', 12289}}},
        {"renamed far and back", {{'+', 5}, {'>', kFar}, {'>', 6000}, {'+', kFar}, {'-', 6000}, {'>', 6001}}},
        {"far ones taken in as the runs reach them",
         {{'+', 1}, {'+', 600000}, {'+', 300000}, {'+', 4000}, {'#', 10}, {'+', 599990}, {'-', 600000},
          {'+', 600001}, {'>', 300000}}},
        {"built again after growing", {{'+', 2}, {'+', 9000}, {'+', 20000}, {'*', 0}, {'-', 9000}, {'*', 0}, {'+', 9000}}},
        {"built again with none", {{'+', 70}, {'+', 7000}, {'-', 70}, {'-', 7000}, {'*', 0}, {'+', 7001}}},
    };
    for (const Case& c : cases) {
        Boxes gen(97);
        Scan scan;
        SelGrid grid;
        Id last = 0;
        std::vector<Id> probes;
        for (const Step& s : c.steps) {
            probes.insert(probes.end(), {s.id, s.id - 1, s.id + 1});
            if (s.op == '+' || s.op == '#') {
                for (Id id = s.id; id < s.id + (s.op == '#' ? 5000 : 1); ++id) {
                    const Rect b = gen.box();
                    grid.insert(id, b);
                    scan.boxes[id] = b;
                }
            } else if (s.op == '-') {
                EXPECT_EQ(grid.erase(s.id), scan.boxes.erase(s.id) == 1) << c.what << " erasing " << s.id;
            } else if (s.op == '>') {
                const bool can = scan.boxes.count(last) == 1 && scan.boxes.count(s.id) == 0 && last != s.id;
                EXPECT_EQ(grid.rename(last, s.id), can) << c.what << " renaming " << last << " to " << s.id;
                if (can) {
                    scan.boxes[s.id] = scan.boxes[last];
                    scan.boxes.erase(last);
                }
            } else {
                grid.build(std::vector<SelGrid::Item>(scan.boxes.begin(), scan.boxes.end()));
            }
            if (s.op != '*') last = s.id;
            for (Id id : probes) {
                const auto held = scan.boxes.find(id);
                ASSERT_EQ(grid.contains(id), held != scan.boxes.end()) << c.what << " id " << id;
                if (held == scan.boxes.end()) {
                    EXPECT_EQ(grid.box(id), nullptr) << c.what << " id " << id;
                    continue;
                }
                const Rect& b = *grid.box(id);
                EXPECT_TRUE(geom_rect_same_bits(b, held->second)) << c.what << " id " << id;
            }
        }
        expect_same_as_scan(grid, scan, gen, c.what);
    }
}

TEST(SelGrid, BoxesAtTheEdgesOfAQuery) {
    SelGrid grid({
        {1, {0, 0, 1, 1}},          // exactly the window
        {2, {1, 1, 2, 2}},          // corner on corner
        {3, {0.5, 0.5, 0.5, 0.5}},  // a point inside
        {4, {1, 0, 1, 1}},          // an upright line on the window's edge
        {5, {2, 1, 1, 2}},          // inverted
        {6, {kNaN, 0, 1, 1}},       // not a number
        {7, {-kInf, -kInf, kInf, kInf}},
        {8, {-1e15, 0.2, 1e15, 0.3}},
    });
    struct Case {
        const char* what;
        Rect r;
        std::vector<SelGrid::Id> inside, meeting;
    } cases[] = {
        {"the unit square", {0, 0, 1, 1}, {1, 3, 4}, {1, 2, 3, 4, 7, 8}},
        {"a point on a corner", {1, 1, 1, 1}, {}, {1, 2, 4, 7}},
        {"far away", {100, 100, 101, 101}, {}, {7}},
        {"everything", {-kInf, -kInf, kInf, kInf}, {1, 2, 3, 4, 7, 8}, {1, 2, 3, 4, 7, 8}},
        {"an inverted query", {1, 1, 0, 0}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.inside(c.r), c.inside) << c.what;
        EXPECT_EQ(grid.meeting(c.r), c.meeting) << c.what;
    }
    EXPECT_EQ(grid.crossing_fence({{-1, 0.5}, {0.25, 0.5}}), (std::vector<SelGrid::Id>{1, 7}));
    EXPECT_EQ(grid.meeting_polygon({{0.4, 0.4}, {0.6, 0.4}, {0.5, 0.6}}), (std::vector<SelGrid::Id>{1, 3, 7}));
    EXPECT_TRUE(grid.crossing_fence({{0, 0}}).empty());
    EXPECT_TRUE(grid.meeting_polygon({{0, 0}, {1, 1}}).empty());
}

TEST(SelGrid, EmptyAndDegenerateGrids) {
    SelGrid empty;
    EXPECT_TRUE(empty.meeting({0, 0, 1, 1}).empty());
    EXPECT_TRUE(empty.crossing_fence({{0, 0}, {1, 1}}).empty());
    EXPECT_FALSE(empty.erase(1));
    // Every box at one point, and every box on one line: grids of a single row or cell.
    SelGrid one({{3, {2, 2, 2, 2}}, {1, {2, 2, 2, 2}}, {2, {2, 2, 2, 2}}});
    EXPECT_EQ(one.meeting({1, 1, 3, 3}), (std::vector<SelGrid::Id>{1, 2, 3}));
    EXPECT_TRUE(one.meeting({2.5, 2.5, 3, 3}).empty());
    std::vector<SelGrid::Item> row;
    for (SelGrid::Id id = 0; id < 1000; ++id) row.emplace_back(id, Rect{double(id), 5, double(id), 5});
    SelGrid line(row);
    EXPECT_EQ(line.inside({10, 0, 12, 10}), (std::vector<SelGrid::Id>{10, 11, 12}));
    EXPECT_EQ(line.crossing_fence({{500.5, 0}, {500.5, 10}}), (std::vector<SelGrid::Id>{}));
    EXPECT_EQ(line.crossing_fence({{-5, 0}, {2, 7}}), (std::vector<SelGrid::Id>{0}));
    // A later box for an id replaces the earlier one.
    SelGrid twice({{1, {0, 0, 1, 1}}, {1, {5, 5, 6, 6}}});
    EXPECT_EQ(twice.size(), 1u);
    EXPECT_TRUE(twice.meeting({0, 0, 1, 1}).empty());
    EXPECT_EQ(twice.meeting({5, 5, 6, 6}), (std::vector<SelGrid::Id>{1}));
}

}  // namespace
