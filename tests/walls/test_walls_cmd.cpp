// New walls from LINEs, ARCs and CIRCLEs and drawn point by point: the pieces an arc becomes, the
// heights they share, what cannot be converted, and the Undo and Close of the drawing.
#include "core/owned.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/ent_read.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "support/hooks_double.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_select.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "walls/wall_add.h"
#include "walls/wall_break.h"
#include "walls/wall_command.h"
#include "walls/wall_copy.h"
#include "walls/wall_engine_fixture.h"
#include "walls/wall_modify.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;

// Runs the wall tools on small drawings and judges them by the baselines and messages they leave.
// The first fixture opens a session and loads the styles; its tests then make walls with wall() or
// from LINEs, ARCs and CIRCLEs, call one tool and read the baselines back from the drawing. The
// second fixture goes through cmd_walls, with the whole dialogue queued beforehand by actions().
// The handles in baselines are shared state: tests whose tool adds or removes walls fill it again
// from the drawing before it is next used. Output gathers until clear_output, so tests clear it
// just before the call whose messages they check.
class WallsAdd : public WallEngineTest {
protected:
    // The session must be open before the styles are loaded, because their table belongs to
    // wall_current_session. The heights start equal, so a test that wants a sloped wall top sets
    // its own.
    void SetUp() override {
        WallEngineTest::SetUp();
        ASSERT_EQ(wall_session_begin(), 1);
        int none = 0;
        ASSERT_EQ(baselines_scan(&none), 1);
        ASSERT_EQ(style_load(rec), 1);
        wall_styles_load(rec, wall_current_session->styles);
        heights(96, 96);
    }
    // The reverse of the set-up: the styles are freed while wall_current_session still leads to
    // them, then the session is ended, and the base fixture comes last.
    void TearDown() override {
        wall_styles_free(wall_current_session->styles);
        wall_session_end();
        WallEngineTest::TearDown();
    }
    // Sets the heights through the same edit box values that the tools read for new walls, so
    // tests need no dialog.
    void heights(double start, double end) {
        rec.add_eb[WALL_EB_START_HT].value = start;
        rec.add_eb[WALL_EB_END_HT].value = end;
    }
    // Every complete baseline of the drawing, in drawing order.
    static std::vector<wall_baseline*> all_baselines(std::vector<std::unique_ptr<wall_baseline>>& keep) {
        // The pointers returned are owned by keep, which must outlive them. Entities that do not
        // read as baseline data, or whose kind is another one, are passed over; an empty drawing
        // gives an empty list.
        std::vector<wall_baseline*> out;
        ads_name e;
        if (ads_entnext(nullptr, e) != RTNORM) return out;
        do {
            auto b = std::make_unique<wall_baseline>();
            if (wall_baseline_read(e, *b, COORD_WCS) && b->kind == wall_kind_baseline) {
                out.push_back(b.get());
                keep.push_back(std::move(b));
            }
        } while (ads_entnext(e, e) == RTNORM);
        return out;
    }
    static void make(resbuf* list) {
        // Takes over the list, so it is freed even when the assertion below leaves the function
        // early. Callers must not free or reuse what they pass in.
        const rb_ptr owned(list);
        ASSERT_EQ(ads_entmake(list), RTNORM);
    }
    // Every wall of the drawing drawn in this session.
    static void draw_all() {
        // The scan comes first, so that the session's groups include baselines made since the last
        // one; walls_update_groups then draws from those groups.
        int none = 0;
        ASSERT_EQ(baselines_scan(&none), 1);
        walls_update_groups(wall_current_session->groups, 1);
    }
    // The baselines of the walls, grouped as a selection gives them.
    void select(const std::vector<std::string>& handles, baseline_groups& groups) {
        ads_name set;
        baseline_set(handles, set);
        baseline_groups_add(set, groups);
        // The set serves just to build the groups and is freed at once; callers go on using the
        // groups after this.
        ads_ssfree(set);
    }
    // Each baseline's plan end points, in drawing order.
    static std::vector<std::array<double, 4>> spans() {
        // The baselines live just as long as this function, so their numbers are copied out and no
        // pointer leaves it.
        std::vector<std::unique_ptr<wall_baseline>> keep;
        std::vector<std::array<double, 4>> out;
        for (const wall_baseline* b : all_baselines(keep))
            out.push_back({b->line.r.start[0], b->line.r.start[1], b->line.r.end[0], b->line.r.end[1]});
        return out;
    }
    static void last_into(ads_name set) {
        // Adds the newest entity to a set that must exist already. It has to be called straight
        // after the entity is made, before anything else is added to the drawing.
        ads_name e;
        ads_entlast(e);
        ads_ssadd(e, set, set);
    }
};

// A selection finds the baselines of what it holds in the order a read of each entity finds them,
// though it does not read the entities that a baseline found before lists as its wall's: a plan
// of rooms drawn once or again, with a copy of a baseline and its data (which names the
// original, so that its list is not taken for its own), drawn or not.
struct selection_row {
    const char* name;
    int drawn;        // updates of the plan before the copy
    bool copy;        // a copy of the first baseline with all its data
    bool copy_drawn;  // the plan drawn once more after the copy
};

class WallSelection : public WallsAdd, public testing::WithParamInterface<selection_row> {};

TEST_P(WallSelection, FindsWhatReadingEachEntityFinds) {
    const selection_row& c = GetParam();
    planx::settings().draw_3d = 0;
    // Nine walls: three of length 200 at y = 0, 100 and 200, and three uprights of length 100 in
    // each of the two rows between them. That makes a plan of four rooms with shared corners and T
    // joints.
    for (int i = 0; i <= 2; ++i) {
        wall({0, 100.0 * i, 0}, {200, 100.0 * i, 0});
        for (int j = 0; j <= 2 && i < 2; ++j) wall({100.0 * j, 100.0 * i, 0}, {100.0 * j, 100.0 * i + 100, 0});
    }
    for (int k = 0; k < c.drawn; ++k) draw_all();
    if (c.copy) {
        ads_name first;
        ASSERT_EQ(ads_handent(baselines[0].c_str(), first), RTNORM);
        // A filter of "*" asks ads_entgetx for the extended data of all applications, so the copy
        // carries both the wall data and the list of generated handles.
        resbuf all{};
        all.restype = RTSTR;
        all.resval.rstring = const_cast<char*>("*");
        rb_ptr list(ads_entgetx(first, &all));
        // The copy without the original's name and handle, a storey up.
        resbuf* keep = nullptr;
        // link is the address of the pointer that the next kept item goes into, first keep itself
        // and then the rbnext of the last one kept. The first item therefore needs no special
        // case.
        resbuf** link = &keep;
        for (resbuf* rb = list.get(); rb;) {
            // The next item is remembered and the current one cut loose before it is freed,
            // because ads_relrb releases a whole chain and would take the rest of the list along.
            resbuf* next = rb->rbnext;
            rb->rbnext = nullptr;
            if (rb->restype == -1 || rb->restype == 5 || rb->restype == 330) {
                ads_relrb(rb);
            } else {
                // Both end points go up by 200, so the copy keeps its direction and length but
                // does not lie on the original.
                if (rb->restype == 10 || rb->restype == 11) rb->resval.rpoint[2] += 200;
                *link = rb;
                link = &rb->rbnext;
            }
            rb = next;
        }
        (void)list.release();
        // By now the items of the list read have been either freed or moved to keep, which is why
        // its owner had to let go of them first; otherwise they would be freed twice. make becomes
        // the owner of the new chain.
        make(keep);
    }
    if (c.copy_drawn) draw_all();
    // The general route: each entity read, in the drawing's order.
    std::vector<std::string> want;
    ads_name e;
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    do {
        ads_name b;
        if (!wall_get_baseline(e, b)) continue;
        const std::string h = handle_of(b);
        // A linear search in a plain vector keeps the order in which baselines are first met, and
        // that order is part of what is compared at the end.
        if (std::find(want.begin(), want.end(), h) == want.end()) want.push_back(h);
    } while (ads_entnext(e, e) == RTNORM);
    // Guards against an empty comparison: the general route must find at least the nine walls, and
    // in the rows with a copy there is one baseline more in the drawing.
    ASSERT_GE(want.size(), baselines.size());
    actions({"ALL", ""});
    baseline_groups groups;
    ASSERT_EQ(walls_select(groups), 1);
    // All the baselines must fall into one group, since just the front group's set is compared
    // below.
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::string> got;
    int32_t n = 0;
    ss_length(groups.front().set, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name b;
        ASSERT_EQ(ads_ssname(groups.front().set, i, b), RTNORM);
        got.push_back(handle_of(b));
    }
    // Compares content and order together: a baseline that is missing, repeated or found in
    // another place fails alike.
    EXPECT_EQ(got, want);
}

// The rows vary whether the generated lists exist, whether they were written anew, and whether the
// copied baseline still carries the original's list or has had an update of its own.
const selection_row selection_rows[] = {
    {"not drawn yet", 0, false, false},
    {"drawn once", 1, false, false},
    {"drawn twice", 2, false, false},
    {"drawn, with a copy of a baseline", 1, true, false},
    {"drawn, with a copy of a baseline drawn too", 1, true, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, WallSelection, testing::ValuesIn(selection_rows), case_name<selection_row>);

struct piece_row {
    const char* name;
    const char* type;
    double start_deg, end_deg;
    long pieces;
};

// 48 pieces to a turn make 7.5 degrees each. A sweep of 90 degrees gives 90 / 7.5 = 12, also from
// 315 to 45, where the end angle is less than the start. A sweep of 8 degrees is 1.07 pieces and
// rounds up to 2.
TEST_F(WallsAdd, ArcsAndCirclesBecomeWallresPiecesPerTurn) {
    const piece_row rows[] = {
        {"quarter arc", "ARC", 0, 90, 12},
        {"arc across 0 degrees", "ARC", 315, 45, 12},
        {"a little more than a piece", "ARC", 0, 8, 2},
        {"circle", "CIRCLE", 0, 0, 48},
    };
    for (const piece_row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        ads_point c = {10, 20, 0};
        if (std::string(r.type) == "ARC")
            make(ads_buildlist(RTDXF0, "ARC", 10, c, 40, 50.0, 50, r.start_deg * M_PI / 180, 51,
                               r.end_deg * M_PI / 180, 0));
        else
            make(ads_buildlist(RTDXF0, "CIRCLE", 10, c, 40, 50.0, 0));
        ads_name sel;
        ads_ssadd(nullptr, nullptr, sel);
        last_into(sel);
        ASSERT_EQ(walls_generate(sel), 1);
        ads_ssfree(sel);
        std::vector<std::unique_ptr<wall_baseline>> keep;
        auto found = all_baselines(keep);
        EXPECT_EQ(static_cast<long>(found.size()), r.pieces);
        // Every piece is a chord of the circle, end to end.
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Both ends must be 50 from the centre (10, 20). The pieces are chords, so their
            // middles lie inside the circle and just the ends can be tested like this.
            for (const ads_real* p : {found[i]->line.r.start, found[i]->line.r.end})
                EXPECT_NEAR(std::hypot(p[0] - 10, p[1] - 20), 50.0, 1e-9);
            if (i + 1 < found.size()) {
                EXPECT_NEAR(std::hypot(found[i]->line.r.end[0] - found[i + 1]->line.r.start[0],
                                       found[i]->line.r.end[1] - found[i + 1]->line.r.start[1]),
                            0.0, 1e-9);
            }
        }
        // wall() enters its handles in baselines by itself; these baselines come from
        // walls_generate, so they are entered here before the next row clears the walls.
        for (const wall_baseline* b : found) baselines.push_back(b->handle);
        wall_lines_clear();
    }
}

TEST_F(WallsAdd, ArcHeightsRiseEvenlyPieceByPiece) {
    // The rise of 24 is shared by the 12 pieces of a quarter turn, 2 each: piece 0 goes from 96 to
    // 98, piece 1 from 98 to 100, and piece 11 from 118 to 120. Neighbours thus have the same
    // height where they meet.
    heights(96, 120);
    ads_point c = {0, 0, 0};
    make(ads_buildlist(RTDXF0, "ARC", 10, c, 40, 100.0, 50, 0.0, 51, M_PI / 2, 0));
    ads_name sel;
    ads_ssadd(nullptr, nullptr, sel);
    last_into(sel);
    ASSERT_EQ(walls_generate(sel), 1);
    ads_ssfree(sel);
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    ASSERT_EQ(found.size(), 12u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i]->start_height, 96 + 2.0 * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(found[i]->end_height, 98 + 2.0 * static_cast<double>(i), 1e-9);
    }
}

TEST_F(WallsAdd, WhatCannotBeConvertedIsCounted) {
    wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    ads_name sel, e;
    ads_ssadd(nullptr, nullptr, sel);
    ASSERT_EQ(ads_handent(baselines[0].c_str(), e), RTNORM);
    ads_ssadd(e, sel, sel);
    // A LINE whose two ends coincide is counted in the second message together with the POINT,
    // which gives the 2 there. The baseline is counted apart, and the two messages also cover the
    // singular and the plural wording.
    planx::test::add_line({5, 5, 0}, {5, 5, 0});
    last_into(sel);
    ads_point c = {0, 0, 0};
    make(ads_buildlist(RTDXF0, "POINT", 10, c, 0));
    last_into(sel);
    clear_output();
    ASSERT_EQ(walls_generate(sel), 1);
    ads_ssfree(sel);
    EXPECT_THAT(out(), HasSubstr("\n1 entity selected is already a wall."));
    EXPECT_THAT(out(), HasSubstr("\n2 entities selected are not of type LINE, CIRCLE, or ARC."));
}

// An arc or circle too small for baselines (its chords shorter than the point tolerance) is kept
// as it was, and the failure said once.
TEST_F(WallsAdd, AnArcTooSmallForBaselinesIsKept) {
    const struct {
        const char* what;
        const char* type;
        const char* failure;
    } cases[] = {
        {"arc", "ARC", "\nERROR: Could not convert an ARC to baselines."},
        {"circle", "CIRCLE", "\nERROR: Could not convert a CIRCLE to baselines."},
    };
    for (const auto& c : cases) {
        ads_point centre = {10, 10, 0};
        // With a radius of 1e-9 no chord can be longer than 2e-9, far below the tolerance for
        // points, so not one piece can become a baseline.
        if (std::string(c.type) == "ARC") make(ads_buildlist(RTDXF0, c.type, 10, centre, 40, 1e-9, 50, 0.0, 51, M_PI, 0));
        else make(ads_buildlist(RTDXF0, c.type, 10, centre, 40, 1e-9, 0));
        ads_name sel, e;
        ASSERT_EQ(ads_entlast(e), RTNORM);
        ads_ssadd(nullptr, nullptr, sel);
        ads_ssadd(e, sel, sel);
        clear_output();
        // The call still answers 1: a source that cannot be converted is reported but does not
        // make the whole run fail.
        ASSERT_EQ(walls_generate(sel), 1) << c.what;
        ads_ssfree(sel);
        std::string text = out();
        std::size_t first = text.find(c.failure);
        EXPECT_NE(first, std::string::npos) << c.what << text;
        // A half circle comes to many pieces and all of them fail, yet the message is given once
        // for the source. The check below it makes sure that the refusal of the single pieces is
        // not printed either.
        EXPECT_EQ(text.find(c.failure, first + 1), std::string::npos) << c.what << ": said once\n" << text;
        EXPECT_EQ(text.find("zero length"), std::string::npos) << c.what << text;
        // ads_entget gives no list for an erased entity, so a list here shows that the source is
        // still in the drawing.
        rb_ptr kept(ads_entget(e));
        EXPECT_NE(kept.get(), nullptr) << c.what << ": the source is kept";
        std::vector<std::unique_ptr<wall_baseline>> keep;
        EXPECT_TRUE(all_baselines(keep).empty()) << c.what;
    }
}

// A wall along an existing one, in either direction or overlapping it in part, would lose both
// walls' faces or draw them over each other: it is refused and its LINE kept. Walls meeting it
// end to end, beside it, across it or above it are made.
TEST_F(WallsAdd, AWallAlongAnExistingOneIsRefused) {
    // The rows build on each other, as nothing is cleared between them: the first one makes the
    // wall that the refused ones lie along. A row moved or removed can change the result of those
    // after it.
    const struct {
        const char* what;
        planx::db::Point3 from, to;
        bool made;
    } cases[] = {
        {"the first wall", {0, 0, 0}, {100, 0, 0}, true},
        {"the same again", {0, 0, 0}, {100, 0, 0}, false},
        {"the opposite way", {100, 0, 0}, {0, 0, 0}, false},
        {"overlapping in part", {50, 0, 0}, {150, 0, 0}, false},
        {"inside it", {20, 0, 0}, {80, 0, 0}, false},
        {"over it at both ends", {-50, 0, 0}, {150, 0, 0}, false},
        {"end to end", {100, 0, 0}, {200, 0, 0}, true},
        {"beside it", {0, 10, 0}, {100, 10, 0}, true},
        {"across it", {50, -50, 0}, {50, 50, 0}, true},
        {"above it", {0, 0, 120}, {100, 0, 120}, true},
    };
    std::size_t walls = 0;
    for (const auto& c : cases) {
        planx::test::add_line(c.from, c.to);
        ads_name line, sel;
        ASSERT_EQ(ads_entlast(line), RTNORM);
        ads_ssadd(nullptr, nullptr, sel);
        ads_ssadd(line, sel, sel);
        clear_output();
        ASSERT_EQ(walls_generate(sel), 1) << c.what;
        ads_ssfree(sel);
        wall_lines_clear();
        if (c.made) ++walls;
        std::vector<std::unique_ptr<wall_baseline>> keep;
        // walls counts the baselines expected so far. A refused row must leave the number as it
        // was, and the rows expected to succeed bring it to five in the end.
        EXPECT_EQ(all_baselines(keep).size(), walls) << c.what;
        rb_ptr kept(ads_entget(line));
        // A LINE that became a wall is erased, so ads_entget finds nothing. Exactly the refused
        // ones remain for the user.
        EXPECT_EQ(kept != nullptr, !c.made) << c.what << ": the LINE stays when no wall is made of it";
        EXPECT_EQ(out().find("walls cannot overlap") != std::string::npos, !c.made) << c.what << out();
    }
}

// A wall copied or moved onto another (or a copy along its own source) is refused as a new wall
// along another is: the two would lose or cover each other's faces. The wall stays where it was.
TEST_F(WallsAdd, CopiesAndMovesOntoAnotherWallAreRefused) {
    using span = std::array<double, 4>;
    // Listed in sorted order, because the spans read back are sorted before the comparison. A copy
    // is added last to the drawing but can sort between the others, as the one at y = 25 does.
    const std::vector<span> standing = {{0, 0, 100, 0}, {0, 50, 100, 50}, {200, 0, 300, 0}};
    // A move is not measured against its own old place: shifted by 50, the wall goes from 0-100 to
    // 50-150 and is accepted. The same shift as a copy is refused, since the source remains at
    // 0-100. A shift of 150 gives 150-250, which runs into the wall at 200-300.
    const struct {
        const char* what;
        bool move;
        std::vector<std::string> input;
        std::vector<span> spans;
        bool refused;
    } rows[] = {
        {"copy onto the wall beside", false, {"N", "0,0", "0,50"}, standing, true},
        {"copy along its source", false, {"N", "0,0", "50,0"}, standing, true},
        {"copy into the wall in line", false, {"N", "0,0", "150,0"}, standing, true},
        {"copy clear of all", false, {"N", "0,0", "0,25"}, {{0, 0, 100, 0}, {0, 25, 100, 25}, {0, 50, 100, 50},
                                                           {200, 0, 300, 0}}, false},
        {"move onto the wall beside", true, {"0,0", "0,50"}, standing, true},
        {"move into the wall in line", true, {"0,0", "150,0"}, standing, true},
        {"move along itself", true, {"0,0", "50,0"}, {{0, 50, 100, 50}, {50, 0, 150, 0}, {200, 0, 300, 0}}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        clear_walls();
        const std::string a = wall({0, 0, 0}, {100, 0, 0});
        wall({0, 50, 0}, {100, 50, 0});
        wall({200, 0, 0}, {300, 0, 0});
        draw_all();
        baseline_groups groups;
        select({a}, groups);
        actions(r.input);
        clear_output();
        // Both tools answer 1 whether or not the wall was refused, so the refusal is judged by the
        // spans and the message.
        EXPECT_EQ(r.move ? walls_move(groups) : walls_copy(groups), 1);
        auto got = spans();
        // Rounded to six decimals before sorting. A difference in the last digit could otherwise
        // change the sort order, and it would fail the exact comparison of the spans.
        for (span& s : got)
            for (double& v : s) v = std::round(v * 1e6) / 1e6;
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, r.spans);
        EXPECT_EQ(out().find("walls cannot overlap") != std::string::npos, r.refused) << out();
        std::vector<std::unique_ptr<wall_baseline>> keep;
        baselines.clear();
        for (const wall_baseline* b : all_baselines(keep)) baselines.push_back(b->handle);
    }
}

// A break while the walls are drawn leaves the new baselines complete, without walls yet, and
// says what an update draws (the whole run, with the update and U, is scenario.walls_cancel).
TEST_F(WallsAdd, ABreakDuringGenerationSaysWhatUpdateDraws) {
    ads_name sel;
    ads_ssadd(nullptr, nullptr, sel);
    // The LINES are 50 apart, so none is refused for lying along another and the count of three
    // depends on the break alone.
    for (double y : {0.0, 50.0, 100.0}) {
        planx::test::add_line({0, y, 0}, {100, y, 0});
        last_into(sel);
    }
    actions({"#break"});
    clear_output();
    ASSERT_EQ(walls_generate(sel), 1);
    ads_ssfree(sel);
    wall_lines_clear();
    EXPECT_THAT(out(), HasSubstr("\nWall generation canceled.\n3 new baselines have no walls yet: Update draws them."));
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    // The three baselines are made before any wall is drawn, so the break costs their walls and
    // not the baselines. Their empty lists are the mark of a baseline that is still to be drawn.
    ASSERT_EQ(found.size(), 3u);
    for (const wall_baseline* b : found) EXPECT_TRUE(b->generated.empty());
}

TEST_F(WallsAdd, DrawnWallsUndoAndClose) {
    // Three segments, the third taken back, then two more and Close: a closed square of four.
    actions({"0,0", "100,0", "100,100", "50,50", "U", "0,100", "C"});
    clear_output();
    ASSERT_EQ(walls_draw_interactive(), 1);
    // The prompt offers what is possible so far: Height alone at first, then Undo as well, and
    // Close once there are enough segments to close.
    EXPECT_THAT(out(), HasSubstr("\nHeight/<Endpoint of wall>: "));
    EXPECT_THAT(out(), HasSubstr("\nHeight/Undo/<Endpoint of wall>: "));
    EXPECT_THAT(out(), HasSubstr("\nClose/Height/Undo/<Endpoint of wall>: "));
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    ASSERT_EQ(found.size(), 4u);
    // U takes back the segment to (50,50), so drawing goes on from (100,100) to (0,100), and C
    // adds the last wall back to (0,0). The point (50,50) must not turn up in any baseline.
    const double corners[][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(found[i]->line.r.start[0], corners[i][0], 1e-9);
        EXPECT_NEAR(found[i]->line.r.start[1], corners[i][1], 1e-9);
        // The index wraps round, so wall 3 must end at corner 0, which is the wall made by Close.
        EXPECT_NEAR(found[i]->line.r.end[0], corners[(i + 1) % 4][0], 1e-9);
        EXPECT_NEAR(found[i]->line.r.end[1], corners[(i + 1) % 4][1], 1e-9);
        EXPECT_FALSE(found[i]->generated.empty()) << i;
    }
}

// New walls of a T of two walls in line and a stem, all ending at the joint, from selected LINEs
// or drawn point by point among walls already drawn: they come out as one update of all the
// walls draws them, and in 2D every line ends on another.
struct new_walls_row {
    const char* name;
    std::vector<std::pair<P, P>> before;  // walls there and drawn first
    std::vector<std::pair<P, P>> lines;   // LINEs selected, in order
    std::vector<std::string> points;      // drawn instead, point by point
};

TEST_F(WallsAdd, NewWallsOfATComeOutAsOneUpdate) {
    // The three walls share the point (100,0). The rows vary the order of making, the side the
    // stem comes from and the direction of the walls in line, as none of these may change the
    // result.
    const std::pair<P, P> left = {{0, 0, 0}, {100, 0, 0}}, right = {{100, 0, 0}, {200, 0, 0}},
                          stem = {{100, 100, 0}, {100, 0, 0}};
    const new_walls_row rows[] = {
        {"stem from a LINE", {left, right}, {stem}, {}},
        {"stem from below from a LINE", {left, right}, {{{100, -100, 0}, {100, 0, 0}}}, {}},
        {"all from LINEs, stem last", {}, {left, right, stem}, {}},
        {"all from LINEs, stem first", {}, {stem, left, right}, {}},
        {"stem drawn", {left, right}, {}, {"100,100", "100,0", ""}},
        {"stem drawn from below", {left, right}, {}, {"100,-100", "100,0", ""}},
        {"stem and second wall drawn", {left}, {}, {"100,100", "100,0", "200,0", ""}},
        {"reversed, stem drawn", {{{200, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {0, 0, 0}}}, {}, {"100,100", "100,0", ""}},
    };
    // This defines "standard" anew after SetUp has loaded the styles, so the session's table is
    // freed and loaded again below. Without that the walls would be drawn with the earlier
    // definition.
    style("standard", {{"stud", -5, 10, 0, 0, 1, 0, 10}, {"finish", 5, 1, 0, 0, 1, 0, 50}});
    ASSERT_EQ(style_load(rec), 1);
    wall_styles_free(wall_current_session->styles);
    wall_styles_load(rec, wall_current_session->styles);
    for (int draw_3d : {0, 1}) {
        planx::settings().draw_3d = draw_3d;
        for (const new_walls_row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (draw_3d ? " in 3D" : " in 2D"));
            clear_walls();
            // On the layer the tool puts its new baselines on, so that all are one group.
            for (const auto& [from, to] : r.before) wall(from, to, "standard", 96.0, "0_BLINE");
            draw_all();
            if (!r.lines.empty()) {
                ads_name sel;
                ads_ssadd(nullptr, nullptr, sel);
                for (const auto& [from, to] : r.lines) {
                    planx::test::add_line(from, to);
                    last_into(sel);
                }
                ASSERT_EQ(walls_add_from_set(sel), 1);
                ads_ssfree(sel);
            } else {
                actions(r.points);
                ASSERT_EQ(walls_draw_interactive(), 1);
                wall_lines_clear();
            }
            // Collected from the drawing, because the walls come from different makers: wall(),
            // the selected LINEs or the points. The same list serves both calls of world_shapes,
            // so the two results are in the same order.
            baselines.clear();
            ads_name e;
            for (int more = ads_entnext(nullptr, e); more == RTNORM; more = ads_entnext(e, e)) {
                wall_baseline b;
                if (wall_baseline_read(e, b, COORD_WCS) && b.kind == wall_kind_baseline) baselines.push_back(handle_of(e));
            }
            ASSERT_EQ(baselines.size(), 3u);
            const std::vector<std::string> drawn = world_shapes(baselines);
            // Loose ends are looked for in 2D alone, over the lines of all three walls together,
            // because a line of one wall may end on a line of another.
            if (!draw_3d) {
                std::vector<made_entity> all;
                for (const std::string& b : baselines)
                    for (const made_entity& m : made_by(b)) all.push_back(m);
                EXPECT_EQ(loose_ends(all), 0);
            }
            draw_all();
            // Two empty results would be equal as well, so this check makes the comparison below
            // mean something.
            EXPECT_FALSE(drawn.empty());
            // drawn was taken before the full update. Equality means that adding the new walls had
            // already redrawn the older ones at the joint just as an update of everything does.
            EXPECT_EQ(drawn, world_shapes(baselines));
        }
    }
}

TEST_F(WallsAdd, HeightsCarryOnFromSegmentToSegment) {
    // H after the first point sets 120 for the start and 96 for the end, so the first wall falls
    // from 120 to 96. The next one starts at 96, where the first ended, and not at 120 again.
    actions({"0,0", "H", "120", "96", "100,0", "100,100", ""});
    ASSERT_EQ(walls_draw_interactive(), 1);
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_DOUBLE_EQ(found[0]->start_height, 120);
    EXPECT_DOUBLE_EQ(found[0]->end_height, 96);
    EXPECT_DOUBLE_EQ(found[1]->start_height, 96);
}

struct break_row {
    const char* name;
    P p1, p2;
    int result;
    std::vector<std::array<double, 4>> spans;
};

TEST_F(WallsAdd, BreakSplitsTrimsOrRefuses) {
    // Points beside the wall count by their foot on it: (60,3) and (30,-3) stand for 60 and 30,
    // and may come in either order. A point beyond an end trims the wall up to the other point, so
    // -10 and 30 leave 30 to 100. With both points beyond the ends, or when a remaining piece
    // would have no length, the wall stays whole and the result is 0.
    const break_row rows[] = {
        {"one point: two walls end to end", {40, 0, 0}, {40, 0, 0}, 1, {{0, 0, 40, 0}, {40, 0, 100, 0}}},
        {"two points: the part between goes", {60, 3, 0}, {30, -3, 0}, 1, {{0, 0, 30, 0}, {60, 0, 100, 0}}},
        {"one point before the start: trimmed there", {-10, 5, 0}, {30, 0, 0}, 1, {{30, 0, 100, 0}}},
        {"one point beyond the end: trimmed there", {130, 0, 0}, {70, 0, 0}, 1, {{0, 0, 70, 0}}},
        {"neither point on the wall", {-10, 0, 0}, {130, 0, 0}, 0, {{0, 0, 100, 0}}},
        {"at the start: no piece of no length", {0, 0, 0}, {0, 0, 0}, 0, {{0, 0, 100, 0}}},
        {"up to the end: no piece of no length", {50, 0, 0}, {100, 0, 0}, 0, {{0, 0, 100, 0}}},
        {"trimmed at its own end: unchanged", {100, 0, 0}, {130, 0, 0}, 1, {{0, 0, 100, 0}}},
        {"trimmed to nothing", {0, 0, 0}, {130, 0, 0}, 0, {{0, 0, 100, 0}}},
    };
    for (const break_row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        wall({0, 0, 0}, {100, 0, 0});
        draw_all();
        baseline_groups groups;
        select(baselines, groups);
        ads_name one, two;
        EXPECT_EQ(walls_break(groups.front(), r.p1.data(), r.p2.data(), one, two), r.result);
        // Read in drawing order and not sorted, so the rows also fix which piece comes first.
        const auto got = spans();
        ASSERT_EQ(got.size(), r.spans.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], r.spans[i][k], 1e-9) << i << " " << k;
        // Whatever was broken is drawn again: every baseline lists its wall lines.
        std::vector<std::unique_ptr<wall_baseline>> keep;
        baselines.clear();
        // This also holds for the refused rows: their wall was drawn before the break and must
        // still have its lines afterwards.
        for (const wall_baseline* b : all_baselines(keep)) {
            EXPECT_FALSE(b->generated.empty());
            baselines.push_back(b->handle);
        }
    }
}

struct modify_row {
    const char* name;
    int various;               // the walls differ in style and no style was chosen
    // Runs parallel to values: boxes[i] is an index into modify_eb and values[i] the number given
    // in it, so the two must have the same length.
    std::vector<int> boxes;    // the modify boxes given, the others varying
    std::vector<double> values;
    const char* style0;        // the styles and end X the two walls then have
    const char* style1;
    double end_x0;
};

TEST_F(WallsAdd, ModifyLeavesWhatVariesAndRefusesEndsThatMeet) {
    style("brick", {{"brick", -2, 4}});
    wall_styles_free(wall_current_session->styles);
    wall_styles_load(rec, wall_current_session->styles);
    const modify_row rows[] = {
        {"various styles kept", 1, {0}, {50}, "standard", "brick", 100},
        {"the chosen style for both", 0, {0}, {50}, "brick", "brick", 100},
        {"an end moved", 1, {5}, {80}, "standard", "brick", 80},
        {"the end onto the start: refused", 1, {5, 6}, {0, 0}, "standard", "brick", 100},
    };
    for (const modify_row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        wall({0, 0, 0}, {100, 0, 0});
        wall({0, 50, 0}, {100, 50, 0}, "brick");
        draw_all();
        // Both walls get the style current here when no various styles are reported; with various
        // set, each keeps its own. That is the whole difference between the first two rows.
        wall_current_style = "brick";
        ASSERT_EQ(wall_tool_prepare(rec, WALL_DLG_MODIFY), 1);
        // All boxes are marked as varying after wall_tool_prepare, and the ones a row names are
        // then opened again. A varying box leaves that value of each wall alone, so just the given
        // boxes take effect.
        for (eb_dist& box : rec.modify_eb) box.varies = 1;
        for (std::size_t i = 0; i < r.boxes.size(); ++i) {
            rec.modify_eb[r.boxes[i]].varies = 0;
            rec.modify_eb[r.boxes[i]].value = r.values[i];
        }
        rec.various_styles() = r.various;
        baseline_groups groups;
        select(baselines, groups);
        walls_modify(groups);
        std::vector<std::unique_ptr<wall_baseline>> keep;
        const auto found = all_baselines(keep);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0]->style, r.style0);
        EXPECT_EQ(found[1]->style, r.style1);
        // Box 5 changes the end's X, here to 80. In the last row boxes 5 and 6 together put the
        // first wall's end at (0,0), which is its start; that would leave no length, so the end
        // stays at 100.
        EXPECT_NEAR(found[0]->line.r.end[0], r.end_x0, 1e-9);
        const bool heights_given = r.boxes == std::vector<int>{0};
        EXPECT_DOUBLE_EQ(found[0]->start_height, heights_given ? 50 : 96);
        EXPECT_FALSE(found[0]->generated.empty());
        // The current style is global and outlives the row, so it is put back for the code that
        // runs next.
        wall_current_style = "standard";
    }
}

struct glue_row {
    const char* name;
    P s2, e2;
    // replace_start tells which end of the first wall gives way: 0 for its end, 1 for its start.
    // point is where that end goes, and the other end stays as it is.
    int result, replace_start;
    P point;
};

TEST_F(WallsAdd, GlueChecksAlignmentAndPicksTheEnd) {
    const P s1 = {0, 0, 0}, e1 = {100, 0, 0};
    // The joined wall reaches to the far end of the second one, whichever way that runs. With the
    // first at 0-100, a second at 50-150 moves the end to 150, and one drawn from 200 to 100 moves
    // it to 200, its own start. One at -100 to 0 moves the start to -100.
    const glue_row rows[] = {
        {"same direction, after", {100, 0, 0}, {200, 0, 0}, 1, 0, {200, 0, 0}},
        {"same direction, overlapping", {50, 0, 0}, {150, 0, 0}, 1, 0, {150, 0, 0}},
        {"same direction, before", {-100, 0, 0}, {0, 0, 0}, 1, 1, {-100, 0, 0}},
        {"opposite, after", {200, 0, 0}, {100, 0, 0}, 1, 0, {200, 0, 0}},
        {"opposite, before", {0, 0, 0}, {-100, 0, 0}, 1, 1, {-100, 0, 0}},
        {"parallel beside", {100, 10, 0}, {200, 10, 0}, 0, 0, {0, 0, 0}},
        {"at an angle", {100, 0, 0}, {200, 50, 0}, 0, 0, {0, 0, 0}},
    };
    for (const glue_row& r : rows) {
        SCOPED_TRACE(r.name);
        glue_plan plan;
        ASSERT_EQ(baselines_glue_check(s1.data(), e1.data(), r.s2.data(), r.e2.data(), 96, 120, plan), r.result);
        // A refused pair has no plan worth checking; the point in those rows is a filler.
        if (!r.result) continue;
        EXPECT_EQ(plan.replace_start, r.replace_start);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(plan.point[k], r.point[k], 1e-9);
    }
}

TEST_F(WallsAdd, GluedWallsBecomeOne) {
    wall({0, 0, 0}, {100, 0, 0});
    // Drawn towards the first wall, so its start is the far end. The result must still run from 0
    // to 200 in the first wall's direction, as a single baseline.
    wall({200, 0, 0}, {100, 0, 0});
    draw_all();
    int none = 0;
    baseline_groups first, second;
    select({baselines[0]}, first);
    select({baselines[1]}, second);
    ads_name one, two;
    const P at = {50, 0, 0};
    ASSERT_EQ(walls_glue(first.front(), at.data(), &second.front(), at.data(), one, two, 1), 1);
    const auto got = spans();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0][0], 0, 1e-9);
    EXPECT_NEAR(got[0][2], 200, 1e-9);
    // A wall glued to itself is refused.
    baselines_scan(&none);
    // The first baseline must still be found by its handle after the glue, since it is selected by
    // it here. Both arguments then name the same group, and the refusal is checked by the result
    // and the message.
    baseline_groups again;
    select({baselines[0]}, again);
    EXPECT_EQ(walls_glue(again.front(), at.data(), &again.front(), at.data(), one, two, 1), 0);
    EXPECT_THAT(out(), HasSubstr("Cannot glue a wall to itself."));
}

}  // namespace

namespace {

using namespace walls_test;
using ::testing::HasSubstr;

// Drives the whole command with a queued dialogue. The answers have to match the prompts one for
// one, including the empty answers that end a selection, or the later ones reach the wrong prompt.
class WallsMenu : public WallEngineTest {
protected:
    static long count_of(const std::string& text, const std::string& what) {
        long n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(WallsMenu, OptionsThatNeedWallsSaySoInAnEmptyDrawing) {
    // All twelve are typed at the first prompt, also those that are listed just in the second one,
    // such as Copy and Layer. "V" tests the short form of moVe.
    const std::vector<std::string> options = {"Modify", "Remove", "Update", "Copy",    "moVe",    "V",
                                              "Break",  "Glue",   "Dim",    "resOlve", "Project", "Layer"};
    std::vector<std::string> lines = options;
    // "O" is Options at the first prompt and resOlve at the second; Exit there goes back.
    for (const char* more : {"Options", "O", "Options", "X", ""}) lines.push_back(more);
    actions(lines);
    clear_output();
    cmd_walls();
    // The twelve options give the message once each, and the "O" typed at the second prompt,
    // meaning resOlve there, adds the thirteenth. The second prompt appears twice, once for each
    // "Options".
    EXPECT_EQ(count_of(out(), "At least one Wall must exist to use this option."),
              static_cast<long>(options.size()) + 1);
    EXPECT_EQ(count_of(out(), "\nCopy/moVe/Break/Glue/Dim/resOlve/Project/Layer/<Exit>: "), 2);
    EXPECT_THAT(out(), HasSubstr("\nAdd/Modify/Remove/Update/Styles/Options/<Exit>: "));
}

TEST_F(WallsMenu, RemoveKeepsTheBaselineAsALineAndRedrawsTheRest) {
    const std::string kept = wall({0, 0, 0}, {0, 100, 0});
    const std::string gone = wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    // Noted before the command runs, because the list of what a wall consists of goes when its
    // baseline is erased.
    const auto gone_made = made_by(gone);
    ASSERT_FALSE(gone_made.empty());
    // The pick at (50,0) lies on the second wall and away from the first, although the two meet at
    // (0,0).
    actions({"Remove", "50,0", "", "Y", "", "X"});
    cmd_walls();
    ads_name e;
    // ads_handent does not succeed for an erased entity, so this shows that the old baseline went.
    // The LINE that is kept is a new entity with its own handle.
    EXPECT_NE(ads_handent(gone.c_str(), e), RTNORM);
    for (const made_entity& m : gone_made) EXPECT_NE(ads_handent(m.handle.c_str(), e), RTNORM) << m.handle;
    EXPECT_FALSE(made_by(kept).empty());
    // The kept LINE: on the current layer, with no wall data.
    long plain = 0;
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    do {
        rb_ptr list(ads_entgetx(e, nullptr));
        std::string type, layer;
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 0) type = rb->resval.rstring;
            if (rb->restype == 8) layer = rb->resval.rstring;
            // Extended data turns the type into "LINE+xdata", which fails the comparison below.
            // Baselines and other LINEs with data are thus not counted as the plain one.
            if (rb->restype == -3) type += "+xdata";
        }
        if (type == "LINE" && layer == "0") ++plain;
    } while (ads_entnext(e, e) == RTNORM);
    EXPECT_EQ(plain, 1);
}

TEST_F(WallsMenu, LayerMovesTheBaselineToTheNewLayersBaselineLayer) {
    planx::settings().wallauto = 1;
    const std::string b = wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    // The new layer is made when asked; then the selection again, none.
    actions({"Layer", "50,0", "", "NewWall", "Y", "", "X"});
    cmd_walls();
    ads_name e;
    // The handle from before the command still leads to the baseline: it is changed in place and
    // not made anew, so links to it hold.
    ASSERT_EQ(ads_handent(b.c_str(), e), RTNORM);
    char layer[64] = "";
    ent_get_layer(e, layer);
    // The name was typed as "NewWall" and is stored in capitals. The LINE itself goes to that
    // layer with _BLINE added, while its data names the wall layer without the ending.
    EXPECT_STREQ(layer, "NEWWALL_BLINE");
    wall_baseline read;
    ASSERT_EQ(wall_baseline_read(e, read, COORD_WCS), 1);
    EXPECT_EQ(read.layer, "NEWWALL");
    EXPECT_FALSE(made_by(b).empty());
}

TEST_F(WallsMenu, ResolveBindsAnOpeningToTheWallItStandsOn) {
    // The opening stands at (50,0) on the first wall, but its insert and its marker both name the
    // other one, 50 away. Resolving has to go by position and correct both links.
    const std::string first = wall({0, 0, 0}, {100, 0, 0});
    const std::string other = wall({0, 50, 0}, {100, 50, 0});
    opening_insert in;
    in.kind = "WINDOW";
    in.width = 30;
    in.display_mode = 4;
    in.baseline = other;
    const std::string insert = opening({50, 0, 0}, in);
    opening_marker m;
    m.kind = "S_WINDOW";
    m.baseline = other;
    m.insert = insert;
    ads_name marked;
    marker({50, 0, 0}, 0.0, 30, m, marked);
    actions({"resOlve", "X"});
    cmd_walls();
    // The same tag is looked up under two applications: the marker keeps its link in the baseline
    // data, the insert in the program's own. Correcting just one of them would leave the opening
    // split between two walls.
    EXPECT_EQ(link_of(marked, wall_baseline_app, 13000), first);
    ads_name e;
    ASSERT_EQ(ads_handent(insert.c_str(), e), RTNORM);
    EXPECT_EQ(link_of(e, xtag_default_app, 13000), first);
}

// The roof tool's projection stood in for: it sees one node per group with the selected
// baselines, and its answer decides whether the walls are regenerated.
struct projected {
    // Static, because project is a static function with no object of its own to count in. The
    // values last from one row to the next, so the test sets them before each run.
    static inline int answer = 1;
    static inline long groups = 0, baselines = 0;
    static int project(nlist* list) {
        // The list is read and not changed or freed here; the counts add up over all its nodes.
        for (nlist* n = list; n; n = n->NEXT) {
            ++groups;
            int32_t count = 0;
            ads_sslength(n->ENAME, &count);
            baselines += count;
        }
        return answer;
    }
};

TEST_F(WallsMenu, ProjectUpdatesTheWallsOnlyWhenAPlaneWasPicked) {
    struct row {
        const char* name;
        int answer;
        bool drawn;
    };
    const row rows[] = {{"a plane picked", 1, true}, {"nothing picked", 0, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        // The walls are made but not drawn, so any wall lines found at the end must come from the
        // command.
        const std::string a = wall({0, 0, 0}, {100, 0, 0});
        const std::string b = wall({0, 50, 0}, {100, 50, 0});
        projected::answer = r.answer;
        projected::groups = projected::baselines = 0;
        {
            planx::test::hooks_double roofs([](tool_hooks& t) { t.walls_project = projected::project; });
            // Two picks, one on each wall, and an empty answer to end the selection.
            actions({"Project", "50,0", "50,50", "", "", "X"});
            cmd_walls();
        }
        // Both walls have the same layer and style, so they reach the hook as one group of two
        // baselines. This holds for both rows: the answer decides just what happens afterwards.
        EXPECT_EQ(projected::groups, 1);
        EXPECT_EQ(projected::baselines, 2);
        EXPECT_EQ(!made_by(a).empty(), r.drawn);
        EXPECT_EQ(!made_by(b).empty(), r.drawn);
    }
}

}  // namespace
