// End matching at joints: what meets each wall (meeting flags and the other's end there), where
// each component line ends after its joints are resolved, and which ends butt into another
// component's middle. Worked out by hand on the plan: "standard" has one component on the
// baseline; "layered" a stud on the baseline (rank 10) and a finish whose centre line lies 5.5 to
// the left (rank 50).
#include "walls/wall_engine_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/xtag.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_session.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace walls_test;

struct cline_want {
    double sx, sy, ex, ey;
    int start_butt = 0, end_butt = 0;
};

struct wall_want {
    P from, to;
    const char* style;
    std::vector<std::pair<int, int>> meets;  // flags and other-end value, in any order
    std::vector<cline_want> clines;          // ascending by rank
};

struct ends_case {
    const char* name;
    std::vector<wall_want> walls;
    friend void PrintTo(const ends_case& c, std::ostream* os) { *os << c.name; }
};

// Nine walls of three components, all on the baseline, from one point 40 degrees apart: each end
// list holds 27 ends (more than a list makes room for at first). Every component line passes
// through the point, so each stays as drawn; each wall has four on its left and four on its right.
ends_case star() {
    ends_case c{"a star of nine walls of three components", {}};
    constexpr double pi = 3.14159265358979323846;
    for (int k = 0; k < 9; ++k) {
        const double x = 100 * std::cos(k * pi * 2 / 9), y = 100 * std::sin(k * pi * 2 / 9);
        wall_want w{{0, 0, 0}, {x, y, 0}, "triple", {}, {}};
        for (int i = 0; i < 4; ++i) {
            w.meets.emplace_back(5, 4);
            w.meets.emplace_back(6, 4);
        }
        for (int i = 0; i < 3; ++i) w.clines.push_back({0, 0, x, y});
        c.walls.push_back(w);
    }
    return c;
}

const ends_case ends_cases[] = {
    {"L",
     {{{0, 0, 0}, {100, 0, 0}, "standard", {{17, 4}}, {{0, 0, 100, 0}}},
      {{100, 0, 0}, {100, 100, 0}, "standard", {{5, 16}}, {{100, 0, 100, 100}}}}},
    {"T",
     {{{0, 0, 0}, {200, 0, 0}, "standard", {{9, 4}}, {{0, 0, 200, 0}}},
      {{100, 0, 0}, {100, 100, 0}, "standard", {{7, 8}}, {{100, 0, 100, 100, 1, 0}}}}},
    {"T of a stem ending on the wall",
     {{{0, 0, 0}, {200, 0, 0}, "standard", {{9, 16}}, {{0, 0, 200, 0}}},
      {{100, 100, 0}, {100, 0, 0}, "standard", {{19, 8}}, {{100, 100, 100, 0, 0, 1}}}}},
    {"X",
     {{{0, 0, 0}, {200, 0, 0}, "standard", {{11, 8}}, {{0, 0, 200, 0}}},
      {{100, -100, 0}, {100, 100, 0}, "standard", {{11, 8}}, {{100, -100, 100, 100}}}}},
    {"collinear",
     {{{0, 0, 0}, {100, 0, 0}, "standard", {{19, 8}}, {{0, 0, 100, 0}}},
      {{100, 0, 0}, {200, 0, 0}, "standard", {{6, 16}}, {{100, 0, 200, 0}}}}},
    // The finishes mitre inside the corner, 5.5 in from each baseline.
    {"layered L inside",
     {{{0, 0, 0}, {100, 0, 0}, "layered", {{17, 4}}, {{0, 0, 100, 0}, {0, 5.5, 94.5, 5.5}}},
      {{100, 0, 0}, {100, 100, 0}, "layered", {{5, 16}}, {{100, 0, 100, 100}, {94.5, 5.5, 94.5, 100}}}}},
    {"layered L outside",
     {{{0, 0, 0}, {100, 0, 0}, "layered", {{18, 4}}, {{0, 0, 100, 0}, {0, 5.5, 105.5, 5.5}}},
      {{100, 0, 0}, {100, -100, 0}, "layered", {{6, 16}}, {{100, 0, 100, -100}, {105.5, 5.5, 105.5, -100}}}}},
    // The stem's stud butts into the through stud, its finish into the through finish.
    {"layered T",
     {{{0, 0, 0}, {200, 0, 0}, "layered", {{9, 4}}, {{0, 0, 200, 0}, {0, 5.5, 200, 5.5}}},
      {{100, 0, 0}, {100, 100, 0}, "layered", {{7, 8}}, {{100, 0, 100, 100, 1, 0}, {94.5, 5.5, 94.5, 100, 1, 0}}}}},
    star(),
};

class WallEnds : public WallEngineTest, public testing::WithParamInterface<ends_case> {};

TEST_P(WallEnds, JointsTrimTheComponentLines) {
    const ends_case& c = GetParam();
    style("standard", {{"wall", -5, 10}});
    style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F"}});
    style("triple", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"},
                     {"core", -5, 10, 0, 0, 1, 0, 20, "C"},
                     {"finish", -5, 10, 0, 0, 1, 0, 30, "F"}});
    for (const wall_want& w : c.walls) wall(w.from, w.to, w.style);
    session_scope session(rec);
    ASSERT_NE(session.group, nullptr);
    // As the regeneration does: the walls met are built, the stems of T joints resolved first.
    for (const std::string& h : baselines) {
        wall_line* w = session.line(h);
        ASSERT_NE(w, nullptr);
        for (wall_intersection& x : w->intersections)
            if (x.kind == WALL_MEETS_WALL && !x.line) x.line = wall_line_get(x.entity, session.group->set);
        ASSERT_EQ(wall_ends_resolve_abutting(*w, session.group->set), 1);
        ASSERT_EQ(wall_ends_resolve(w), 1);
    }
    for (std::size_t i = 0; i < c.walls.size(); ++i) {
        SCOPED_TRACE(i);
        const wall_line& w = *session.line(baselines[i]);
        std::vector<std::pair<int, int>> meets;
        for (const wall_intersection& x : w.intersections) meets.emplace_back(x.flags, x.other_end);
        EXPECT_THAT(meets, testing::UnorderedElementsAreArray(c.walls[i].meets));
        ASSERT_EQ(w.clines.size(), c.walls[i].clines.size());
        std::size_t k = 0;
        for (const cline& got : w.clines) {
            const cline_want& want = c.walls[i].clines[k++];
            EXPECT_NEAR(got.start[0], want.sx, 1e-9);
            EXPECT_NEAR(got.start[1], want.sy, 1e-9);
            EXPECT_NEAR(got.end[0], want.ex, 1e-9);
            EXPECT_NEAR(got.end[1], want.ey, 1e-9);
            EXPECT_EQ(got.start_butt, want.start_butt);
            EXPECT_EQ(got.end_butt, want.end_butt);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WallEnds, testing::ValuesIn(ends_cases), case_name<ends_case>);

// Many walls ending at one point: each is matched with the walls beside it. A star of N "layered"
// walls at equal angles φ (turned 0.3 rad off the axes): the studs, whose centre lines all pass
// through the point, stay there; each finish, 5.5 to the left of its wall, ends where it meets
// the centre line of the stud of the next wall counter-clockwise, 5.5 cot φ along its wall, and
// butts into it. The same all round the star, whichever wall is resolved first.
TEST_F(WallEngineTest, AStarOfManyWallsJoinsEachWithTheWallsBesideIt) {
    style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F"}});
    constexpr double pi = 3.14159265358979323846;
    // 32 walls have 64 ends at the point, 33 more: kept on heaps, not bits.
    for (int n : {7, 8, 12, 16, 32, 33}) {
        SCOPED_TRACE(n);
        clear_walls();
        const double phi = 2 * pi / n, turn = 0.3;
        for (int k = 0; k < n; ++k) {
            const double a = turn + k * phi;
            wall({0, 0, 0}, {200 * std::cos(a), 200 * std::sin(a), 0}, "layered");
        }
        session_scope session(rec);
        ASSERT_NE(session.group, nullptr);
        for (const std::string& h : baselines) {
            wall_line* w = session.line(h);
            ASSERT_NE(w, nullptr);
            for (wall_intersection& x : w->intersections)
                if (x.kind == WALL_MEETS_WALL && !x.line) x.line = wall_line_get(x.entity, session.group->set);
            wall_ends_resolve_oldest_first(*w);
            ASSERT_EQ(wall_ends_resolve(w), 1);
        }
        const double along = 5.5 / std::tan(phi);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            const wall_line& w = *session.line(baselines[static_cast<std::size_t>(k)]);
            ASSERT_EQ(w.clines.size(), 2u);
            const double a = turn + k * phi, c = std::cos(a), s = std::sin(a);
            const cline& stud = w.clines.front();
            const cline& finish = w.clines.back();
            EXPECT_NEAR(stud.start[0], 0, 1e-9);
            EXPECT_NEAR(stud.start[1], 0, 1e-9);
            EXPECT_EQ(stud.start_butt, 0);
            EXPECT_NEAR(finish.start[0], along * c - 5.5 * s, 1e-9);
            EXPECT_NEAR(finish.start[1], along * s + 5.5 * c, 1e-9);
            EXPECT_EQ(finish.start_butt, 1);
        }
    }
}

// The grid of the group's boxes only narrows what each scan reads: what meets every wall of a plan
// of rooms (L, T and X joints, walls of two lengths, one wall a storey up) is the same, in the
// same order, with and without it.
TEST_F(WallEngineTest, TheBoxGridFindsWhatTheWholeScanFinds) {
    style("standard", {{"wall", -5, 10}});
    for (int i = 0; i <= 4; ++i) {
        wall({0, 100.0 * i, 0}, {400, 100.0 * i, 0});
        for (int j = 0; j < 4; ++j) wall({100.0 * j, 100.0 * i, 0}, {100.0 * j, 100.0 * i + (i < 4 ? 100 : 0.5), 0});
    }
    wall({50, 50, 96}, {350, 50, 96});
    auto scan = [&](int grid) {
        std::vector<std::string> out;
        session_scope session(rec);
        wall_current_session->index.enabled = grid;
        for (const std::string& h : baselines) {
            const wall_line* w = session.line(h);
            if (!w) {
                ADD_FAILURE() << h;
                continue;
            }
            for (const wall_intersection& x : w->intersections)
                out.push_back(h + " " + handle_of(x.entity) + " " + std::to_string(x.flags) + " " +
                              std::to_string(x.other_end));
        }
        return out;
    };
    const std::vector<std::string> whole = scan(0);
    EXPECT_GT(whole.size(), 60u);
    EXPECT_EQ(scan(1), whole);
}

// The index built of lists a command read already is the index read afresh: the baselines handed
// as the selection reads them (with the program's other data too), the markers as the grouping
// reads them. A list handed and then forgotten is read again; one handed and not forgotten is
// what the index takes, whatever the entity holds by then (the route is the one taken).
struct handed_case {
    const char* name;
    bool hand_baselines, hand_markers;
    int moved;   // the baseline (by position) moved after handing, -1 none
    bool forget;  // the moved one forgotten before the read
    bool same;    // the index equals the fresh read after the move
};

class HandedIndex : public WallEngineTest, public testing::WithParamInterface<handed_case> {};

// An entry as text: what the scans and the regeneration use of it.
std::string entry_text(const wall_index_entry& x) {
    std::ostringstream o;
    o.precision(17);
    o << x.kind << " " << x.entity[0] << " " << x.a[0] << "," << x.a[1] << "," << x.a[2] << " " << x.b[0] << ","
      << x.b[1] << "," << x.b[2] << " h " << x.has_start_height << x.has_end_height << " " << x.start_height << " "
      << x.end_height << " r " << x.rotation << " w " << x.width << " box " << x.box[0] << " " << x.box[1] << " "
      << x.box[2] << " " << x.box[3] << " j " << x.joint[0] << " " << x.joint[1] << " link " << x.link_kept
      << x.has_link << " " << x.insert_link;
    if (x.record) {
        const baseline_kept& k = *x.record;
        o << " rec " << k.line_handle << " " << k.start[0] << "," << k.start[1] << " " << k.end[0] << "," << k.end[1]
          << " len " << k.plan_length << " " << k.has_kind << k.kind << " " << k.style << " " << k.has_layer << k.layer
          << " " << k.handle << " h " << k.has_start_height << k.has_end_height << " " << k.start_height << " "
          << k.end_height << " lists " << k.lists_any;
    }
    return o.str();
}

TEST_P(HandedIndex, IsTheIndexReadAfresh) {
    const handed_case& c = GetParam();
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    for (int i = 0; i <= 2; ++i) {
        wall({0, 100.0 * i, 0}, {200, 100.0 * i, 0});
        for (int j = 0; j <= 2 && i < 2; ++j) wall({100.0 * j, 100.0 * i, 0}, {100.0 * j, 100.0 * i + 100, 0});
    }
    for (double x : {50.0, 150.0}) {
        opening_insert o;
        o.kind = "DOOR";
        o.width = 36;
        o.baseline = baselines[0];
        opening_marker m;
        m.kind = "S_DOOR";
        m.baseline = baselines[0];
        m.insert = opening({x, 0, 0}, o);
        marker({x, 0, 0}, 0.25, 36, m);
    }
    // One baseline carries the program's own data beside its baseline data.
    ads_name first;
    ASSERT_EQ(ads_handent(baselines[1].c_str(), first), RTNORM);
    ASSERT_EQ(xdata_update(first, xtag_default_app, [](resbuf** x) { xtag_set_string(x, 12000, "TAG", xtag_default_app); }), 1);
    auto read_index = [&](bool hand) {
        std::vector<std::string> out;
        session_scope session(rec);
        wall_session& s = *wall_current_session;
        wall_index_handing handing;
        int32_t n = 0;
        ss_length(session.group->set, &n);
        for (int32_t i = 0; hand && i < n; ++i) {
            ads_name e;
            EXPECT_EQ(ads_ssname(session.group->set, i, e), RTNORM);
            const std::string h = handle_of(e);
            const bool baseline = std::find(baselines.begin(), baselines.end(), h) != baselines.end();
            resbuf apps[2]{};
            apps[0].restype = apps[1].restype = RTSTR;
            apps[0].resval.rstring = const_cast<char*>(wall_baseline_app);
            apps[1].resval.rstring = const_cast<char*>(xtag_default_app);
            apps[0].rbnext = &apps[1];
            if (baseline && c.hand_baselines) s.index.hand(e, rb_ptr(ads_entgetx(e, apps)));
            resbuf* list = nullptr;
            if (!baseline && c.hand_markers && ent_get_list(e, wall_baseline_app, &list)) s.index.hand(e, rb_ptr(list));
        }
        if (hand && c.moved >= 0) {
            ads_name e;
            EXPECT_EQ(ads_handent(baselines[static_cast<std::size_t>(c.moved)].c_str(), e), RTNORM);
            rb_ptr list(ads_entget(e));
            ent_assoc(list.get(), 10)->resval.rpoint[0] += 1;
            EXPECT_EQ(ads_entmod(list.get()), RTNORM);
            if (c.forget) s.index.forget(e);
        }
        s.regenerating = true;
        s.worlducs = 1;
        s.index.use(session.group->set);
        s.regenerating = false;
        for (const wall_index_entry& x : s.index.entries) out.push_back(entry_text(x));
        return out;
    };
    const std::vector<std::string> handed = read_index(true);
    const std::vector<std::string> fresh = read_index(false);
    ASSERT_EQ(fresh.size(), baselines.size() + 2);
    if (c.same) {
        EXPECT_EQ(handed, fresh);
    } else {
        EXPECT_NE(handed, fresh);
    }
}

const handed_case handed_cases[] = {
    {"nothing handed", false, false, -1, false, true},
    {"baselines handed", true, false, -1, false, true},
    {"markers handed", false, true, -1, false, true},
    {"all handed", true, true, -1, false, true},
    {"all handed, the one with other data moved and forgotten", true, true, 1, true, true},
    {"all handed, one moved and forgotten", true, true, 3, true, true},
    {"all handed, one moved and not forgotten", true, true, 3, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandedIndex, testing::ValuesIn(handed_cases), case_name<handed_case>);

// Opening markers on a wall are found with what meets it (flags 11; other end 8 on the baseline,
// 16 beyond it, where the opening's span still crosses the wall); until openings are cut the wall
// is drawn whole.
TEST_F(WallEngineTest, MarkersOnTheWallAreFoundAndNothingIsCutYet) {
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    const std::string w = wall({0, 0, 0}, {100, 0, 0});
    std::vector<std::pair<int, int>> want;
    for (double x : {50.0, 110.0}) {
        opening_insert o;
        o.kind = "DOOR";
        o.width = 36;
        o.baseline = w;
        const std::string door = opening({x, 0, 0}, o);
        opening_marker m;
        m.kind = "S_DOOR";
        m.baseline = w;
        m.insert = door;
        marker({x, 0, 0}, 0, 36, m);
    }
    {
        session_scope session(rec);
        const wall_line* line = session.line(w);
        ASSERT_NE(line, nullptr);
        std::vector<std::pair<int, int>> markers;
        for (const wall_intersection& x : line->intersections)
            if (x.kind == WALL_MEETS_OPENING) markers.emplace_back(x.flags, x.other_end);
        EXPECT_THAT(markers, testing::UnorderedElementsAre(std::pair{11, 8}, std::pair{11, 16}));
    }
    regenerate();
    EXPECT_EQ(made_by(w).size(), 4u);
}

// A marker whose opening was erased is stale: the scan erases it with a notice.
TEST_F(WallEngineTest, AStaleMarkerIsRemoved) {
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    const std::string w = wall({0, 0, 0}, {100, 0, 0});
    opening_insert o;
    o.kind = "DOOR";
    o.width = 36;
    o.baseline = w;
    ads_name door;
    opening({50, 0, 0}, o, door);
    opening_marker m;
    m.kind = "S_DOOR";
    m.baseline = w;
    m.insert = handle_of(door);
    const std::string mark = marker({50, 0, 0}, 0, 36, m);
    ASSERT_EQ(ads_entdel(door), RTNORM);
    clear_output();
    regenerate();
    EXPECT_THAT(output(), testing::HasSubstr("\nStale opening found, removing ..."));
    ads_name again;
    EXPECT_NE(ads_handent(mark.c_str(), again), RTNORM);
    EXPECT_EQ(made_by(w).size(), 4u);
}

}  // namespace
