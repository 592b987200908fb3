// Where an opening goes: the location asked on the command line (a pick near a wall, a base point
// and an offset, the offset mode, Array, Undo, two parallel LINEs) and the placement groups of a
// LISP argument list, on a plan of one wall along y = 0, a wall on a locked layer along y = 100,
// two LINEs at y = 300 and 306, a LINE on a locked layer at y = 400 with a free one at y = 406, and
// a circle.
#include "core/context.h"
#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "doors_windows/test_window_plan.h"
#include "drawing/ent.h"
#include "drawing/xtag.h"
#include "opening_model/opening_location.h"
#include "support/drawing_builder.h"
#include "wall_engine/wall_baseline.h"

#include <gmock/gmock.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace core_test;
using testing::HasSubstr;
using testing::Not;
using windows_test::P;

// Checks how the place of an opening is found in three ways: from answers typed at the command
// line, from placement groups in a LISP argument list, and from the layer lock test on the
// entities chosen. The fixture draws the plan anew for each test and records its entity names
// under the enum values, so tables can say which entity must come back. Typed answers are queued
// with actions() before the call under test; what it printed and warned about is then read through
// output() and alerts(). Tables hold both the input and the expected results of a case, with
// SCOPED_TRACE naming the row that failed.
enum which { none, wall, locked_wall, line1, line2, locked_line, free_line, circle };

// The plan shared by the tests. Entities are found by name, so one added here needs an enum value
// and a record in the map before a table can refer to it.
class OpeningLocation : public DlgSession {
protected:
    // An ads_name is a bare array of two longs, which a map cannot hold by value, so its two parts
    // are copied into a std::array.
    std::map<which, std::array<long, 2>> names;

    void SetUp() override {
        DlgSession::SetUp();
        // Extended data can only be attached under a registered application name, so both names
        // are registered before any baseline is made.
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        ASSERT_EQ(ads_regapp(wall_baseline_app), RTNORM);
        planx::test::add_layer("LOCKED", 7, 4);
        baseline(wall, {0, 0, 0}, {200, 0, 0}, "A-WALL_BLINE");
        baseline(locked_wall, {0, 100, 0}, {200, 100, 0}, "LOCKED");
        line(line1, {0, 300, 0}, {200, 300, 0}, "0");
        line(line2, {0, 306, 0}, {200, 306, 0}, "0");
        line(locked_line, {0, 400, 0}, {200, 400, 0}, "LOCKED");
        line(free_line, {0, 406, 0}, {200, 406, 0}, "0");
        planx::test::add_circle({50, 500, 0}, 10);
        remember(circle);
        clear_output();
    }

    // Reads the newest entity in the drawing, so it must be called straight after the entity is
    // made. A failed assertion here returns from this helper only; w then has no entry and name_of
    // throws when asked for it.
    void remember(which w) {
        ads_name e;
        ASSERT_EQ(ads_entlast(e), RTNORM);
        names[w] = {e[0], e[1]};
    }
    // Takes the name that make_baseline hands back instead of asking for the last entity, so it
    // does not depend on what else the builder may add.
    void baseline(which w, P from, P to, const char* layer) {
        ads_name e;
        windows_test::make_baseline(from, to, layer, e);
        names[w] = {e[0], e[1]};
    }
    // Nothing may be drawn between add_line and remember, or w would stand for the wrong entity.
    void line(which w, P from, P to, const char* layer) {
        planx::test::add_line({from[0], from[1], from[2]}, {to[0], to[1], to[2]}, layer);
        remember(w);
    }
    // The entity a name stands for; none for another.
    which named(const ads_name e) const {
        for (const auto& [w, n] : names)
            if (n[0] == e[0] && n[1] == e[1]) return w;
        return none;
    }
    // The reverse of named. at() throws for none or for an entity that was not recorded, so a
    // wrong table row cannot pass on a made-up name.
    void name_of(which w, ads_name out) const {
        out[0] = names.at(w)[0];
        out[1] = names.at(w)[1];
    }
};

// Arrays decay to pointers under ==, so a point is copied into a P to be compared by its
// coordinates.
P p(const ads_point a) { return {a[0], a[1], a[2]}; }

// One conversation at the command line: the arguments that go in, the answers typed, then what
// must come out. The entities, flags and points are compared only when the result is 1.
struct pick_case {
    const char* name;
    int offset_mode;
    // Openings already placed, as the caller would count them. Above 0 the first prompt offers
    // Undo.
    int count;
    bool array;  // an array flag is given
    std::vector<std::string> answers;
    int result;
    // On 1:
    which wall_out, second_out;
    int is_wall, near_given, array_flag, count_out;
    P near_point, base_point;
    // Compared for rows that end with 0 as well: a cancelled base point must leave the 10 that
    // went in.
    double offset;
    // The prompt the first question shows, and what the transcript or the alerts must hold.
    const char* first_prompt;
    const char* printed;
    // Looked for among all alerts so far, and only when the text is not empty.
    const char* alert;
};

// offset goes in as 10, the base point as (-1, -1, -1).
const pick_case pick_cases[] = {
    {"wall picked", 0, 0, false, {"50,0"}, 1, wall, none, 1, 0, 0, 0, {50, 0, 0}, {-1, -1, -1}, 10,
     "Basepoint/Pick point NEAR wall: ", "", ""},
    {"wall picked, snapped", 0, 0, false, {"70,0.05"}, 1, wall, none, 1, 0, 0, 0, {70, 0, 0}, {-1, -1, -1}, 10,
     "Basepoint/Pick point NEAR wall: ", "", ""},
    {"after a first one", 0, 2, false, {"50,0"}, 1, wall, none, 1, 0, 0, 2, {50, 0, 0}, {-1, -1, -1}, 10,
     "Basepoint/Undo/Pick point NEAR wall: ", "", ""},
    {"array offered", 0, 0, true, {"50,0"}, 1, wall, none, 1, 0, 0, 0, {50, 0, 0}, {-1, -1, -1}, 10,
     "Array/Basepoint/Pick point NEAR wall: ", "", ""},
    {"array offered after a first one", 0, 1, true, {"50,0"}, 1, wall, none, 1, 0, 0, 1, {50, 0, 0}, {-1, -1, -1},
     10, "Array/Basepoint/Undo/Pick point NEAR wall: ", "", ""},
    {"array chosen", 0, 0, true, {"A", "60,0"}, 1, wall, none, 1, 0, 1, 0, {60, 0, 0}, {-1, -1, -1}, 10,
     "Array/Basepoint/Pick point NEAR wall: ", "Pick point NEAR wall: ", ""},
    {"base point and offset", 0, 0, false, {"B", "20,0", "30", "100,0"}, 1, wall, none, 1, 1, 0, 0, {100, 0, 0},
     {20, 0, 0}, 30, "Basepoint/Pick point NEAR wall: ", "Offset distance from basepoint <10", ""},
    {"base point, offset kept", 0, 0, false, {"B", "20,0", "", "100,0"}, 1, wall, none, 1, 1, 0, 0, {100, 0, 0},
     {20, 0, 0}, 10, "Basepoint/Pick point NEAR wall: ", "", ""},
    {"base point, negative offset refused", 0, 0, false, {"B", "20,0", "-5", "5", "100,0"}, 1, wall, none, 1, 1, 0,
     0, {100, 0, 0}, {20, 0, 0}, 5, "Basepoint/Pick point NEAR wall: ", "", ""},
    {"base point cancelled", 0, 0, false, {"B", ""}, 0, none, none, 0, 0, 0, 0, {}, {}, 10,
     "Basepoint/Pick point NEAR wall: ", "", ""},
    {"offset mode", 1, 0, false, {"20,0", "100,0"}, 1, wall, none, 1, 1, 0, 0, {100, 0, 0}, {20, 0, 0}, 10,
     "\nBasepoint: ", "Pick point NEAR wall: ", ""},
    {"offset mode after a first one", 1, 3, true, {"20,0", "100,0"}, 1, wall, none, 1, 1, 0, 3, {100, 0, 0},
     {20, 0, 0}, 10, "\nUndo/Basepoint: ", "", ""},
    {"offset mode, nothing picked", 1, 0, false, {"20,0", ""}, 0, none, none, 0, 0, 0, 0, {}, {}, 10, "\nBasepoint: ",
     "", ""},
    {"empty answer", 0, 0, false, {""}, 0, none, none, 0, 0, 0, 0, {}, {}, 10, "Basepoint/Pick point NEAR wall: ", "",
     ""},
    {"no undo before the first", 0, 0, false, {"U", ""}, 0, none, none, 0, 0, 0, 0, {}, {}, 10,
     "Basepoint/Pick point NEAR wall: ", "", ""},
    {"undo, then asked without it", 0, 1, false, {"U", ""}, 0, none, none, 0, 0, 0, 0, {}, {}, 10,
     "Basepoint/Undo/Pick point NEAR wall: ", "\nBasepoint/Pick point NEAR wall: ", ""},
    {"undo in offset mode", 1, 1, false, {"U", "20,0", "100,0"}, 1, wall, none, 1, 1, 0, 0, {100, 0, 0}, {20, 0, 0},
     10, "\nUndo/Basepoint: ", "\nBasepoint: ", ""},
    {"parallel lines", 0, 0, false, {"50,300", "80,306"}, 1, line1, line2, 0, 0, 0, 0, {50, 300, 0}, {-1, -1, -1}, 10,
     "Basepoint/Pick point NEAR wall: ",
     "\nA Wall was not selected. A Window will be inserted into parallel lines.\nPick point on opposite parallel line: ",
     ""},
    {"the same line twice", 0, 0, false, {"50,300", "60,300", "80,306"}, 1, line1, line2, 0, 0, 0, 0, {50, 300, 0},
     {-1, -1, -1}, 10, "Basepoint/Pick point NEAR wall: ", "", "The same line cannot be used twice."},
    {"opposite line must be a LINE", 0, 0, false, {"50,300", "60,500", "80,306"}, 1, line1, line2, 0, 0, 0, 0,
     {50, 300, 0}, {-1, -1, -1}, 10, "Basepoint/Pick point NEAR wall: ", "Selected entity is type CIRCLE, must be LINE",
     ""},
    {"locked wall", 0, 0, false, {"50,100", "50,0"}, 1, wall, none, 1, 0, 0, 0, {50, 0, 0}, {-1, -1, -1}, 10,
     "Basepoint/Pick point NEAR wall: ", "", "Selected wall is on layer \"LOCKED\" which is locked."},
    {"locked line, asked again from the start", 0, 0, false, {"50,406", "50,400", ""}, 0, none, none, 0, 0, 0, 0, {},
     {}, 10, "Basepoint/Pick point NEAR wall: ", "", "Selected line is on layer \"LOCKED\" which is locked."},
    {"neither wall nor line", 0, 0, false, {"60,500", "50,0"}, 1, wall, none, 1, 0, 0, 0, {50, 0, 0}, {-1, -1, -1}, 10,
     "Basepoint/Pick point NEAR wall: ", "\nThe entity selected is not part of a Wall or a line segment.", ""},
};

// Plays the rows through one drawing. In the row with the refused negative offset, 10 goes in, -5
// is turned down and asked again, 5 is taken, and the offset comes back as 5 with near_given 1.
TEST_F(OpeningLocation, PickedLocations) {
    for (const pick_case& c : pick_cases) {
        SCOPED_TRACE(c.name);
        actions(c.answers);
        // Cleared right before the call, because the first prompt is looked for at the very start
        // of the transcript.
        clear_output();
        // The base point starts at a place no row answers with, so rows that never ask for one can
        // show that it was left alone.
        ads_point base = {-1, -1, -1}, near = {0, 0, 0};
        ads_name wall_out = {0, 0}, second_out = {0, 0};
        double offset = 10;
        // near_given and is_wall start at -1, which no row expects, so a 0 or 1 found afterwards
        // was written by the call. The count goes in and comes out through the same variable.
        int near_given = -1, count = c.count, is_wall = -1, array_flag = 0;
        // A null array flag means that Array is not offered. With a flag it is offered in the
        // plain mode, but the offset mode prompt does not list it.
        int rc = opening_pick_location(c.offset_mode, base, &offset, near, &near_given, wall_out, second_out, &count,
                                       &is_wall, "Window", c.array ? &array_flag : nullptr);
        ASSERT_EQ(rc, c.result);
        const std::string shown = output();
        // rfind with position 0 matches at the start only, so this is a prefix test; one newline
        // before the prompt is allowed.
        EXPECT_EQ(shown.rfind(c.first_prompt, 0) == 0 || shown.rfind(std::string("\n") + c.first_prompt, 0) == 0, true)
            << shown;
        EXPECT_THAT(shown, HasSubstr(c.printed));
        // Nothing is taken back before the first opening.
        if (c.count == 0) {
            EXPECT_THAT(shown, Not(HasSubstr("_.U")));
        }
        if (c.alert[0]) {
            EXPECT_THAT(alerts(), testing::Contains(std::string(c.alert)));
        }
        EXPECT_EQ(offset, c.offset);
        // After a 0 the remaining columns are only placeholders, so they are not compared.
        if (rc != 1) continue;
        EXPECT_EQ(named(wall_out), c.wall_out);
        // A wall has no second entity; only the parallel line rows name one.
        if (c.second_out != none) {
            EXPECT_EQ(named(second_out), c.second_out);
        }
        EXPECT_EQ(is_wall, c.is_wall);
        EXPECT_EQ(near_given, c.near_given);
        EXPECT_EQ(array_flag, c.array_flag);
        EXPECT_EQ(count, c.count_out);
        // The near point comes back on the wall's line: the pick at 70,0.05 must return as 70,0,
        // which the tolerance of 1e-9 would not let through unsnapped.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(near[i], c.near_point[i], 1e-9) << i;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(base[i], c.base_point[i], 1e-9) << i;
    }
}

// Undo takes back the last UNDO group, and only that one; the count goes down by one.
TEST_F(OpeningLocation, UndoTakesBackTheLastOpening) {
    // Each circle is drawn between its own pair of marks, which gives two groups to undo. The
    // radii 1 and 2 tell the circles apart later.
    ASSERT_EQ(undo_mark(0), 1);
    planx::test::add_circle({0, 700, 0}, 1);
    ASSERT_EQ(undo_mark(1), 1);
    ASSERT_EQ(undo_mark(0), 1);
    planx::test::add_circle({0, 800, 0}, 2);
    ads_name second;
    ASSERT_EQ(ads_entlast(second), RTNORM);
    ASSERT_EQ(undo_mark(1), 1);
    ads_name first_kept;
    ASSERT_EQ(ads_entlast(first_kept), RTNORM);

    // After the undo the question is asked again, so a pick must follow for the call to end with
    // 1.
    actions({"U", "50,0"});
    ads_point base = {0, 0, 0}, near;
    ads_name wall_out, second_out;
    double offset = 0;
    // The count of 2 matches the two groups drawn above; one Undo must bring it to 1.
    int near_given = 0, count = 2, is_wall = 0;
    ASSERT_EQ(opening_pick_location(0, base, &offset, near, &near_given, wall_out, second_out, &count, &is_wall,
                                    "Door", nullptr),
              1);
    EXPECT_EQ(count, 1);
    // ads_entget gives null for an erased entity, which shows that the second circle is gone.
    const rb_ptr gone{ads_entget(second)};
    EXPECT_EQ(gone.get(), nullptr);
    ads_name last;
    ASSERT_EQ(ads_entlast(last), RTNORM);
    const rb_ptr kept{ads_entget(last)};
    ASSERT_NE(kept.get(), nullptr);
    double radius = 0;
    // Group 40 holds a circle's radius. 1 means that the first circle is now last; 2 would mean
    // nothing was undone, and 10, the radius of the plan's own circle, that both groups were.
    for (resbuf* rb = kept.get(); rb; rb = rb->rbnext)
        if (rb->restype == 40) radius = rb->resval.rreal;
    EXPECT_EQ(radius, 1);
}

// One placement group and what reading it must give. An is_wall of -1 means that the call must
// leave the variable as the test set it.
struct api_case {
    const char* name;
    which entity;
    int point_kind;  // RT3DPOINT, or RTPOINT for a group of the wrong shape
    // Without the offset, the string that follows the group stands where the real should be.
    bool with_offset;
    int result;
    bool moved;  // the cursor went past the group
    int is_wall;
    const char* printed;
    const char* alert;
};

// Two kinds of refusal differ in the cursor: a group of the wrong shape leaves it at the group's
// start, while a well-formed group with an unusable entity is still passed over.
const api_case api_cases[] = {
    {"a wall", wall, RT3DPOINT, true, 1, true, 1, "", ""},
    {"two-dimensional points", wall, RTPOINT, true, 0, false, -1,
     "\nPLANX_API_ERROR: A placement group's base point is missing or of another type; no more openings are placed.",
     ""},
    {"no offset", wall, RT3DPOINT, false, 0, false, -1,
     "\nPLANX_API_ERROR: A placement group's offset from the base point (a real) is missing or of another type; no "
     "more openings are placed.",
     ""},
    {"a plain line", line1, RT3DPOINT, true, 0, true, 0, "\nPLANX_API_ERROR: Invalid wall entity passed!", ""},
    {"a circle", circle, RT3DPOINT, true, 0, true, 0, "\nPLANX_API_ERROR: Invalid wall entity passed!", ""},
    {"a wall on a locked layer", locked_wall, RT3DPOINT, true, 0, true, -1, "",
     "Selected wall is on layer \"LOCKED\" which is locked."},
};

TEST_F(OpeningLocation, LispPlacementGroups) {
    for (const api_case& c : api_cases) {
        SCOPED_TRACE(c.name);
        clear_output();
        ads_name e;
        name_of(c.entity, e);
        // The near point lies 0.01 off the wall and must come back at y = 0.
        ads_point base = {20, 0, 0}, near = {90, 0.01, 0};
        // The group, and a string that follows it.
        const rb_ptr args{c.with_offset
                              ? ads_buildlist(RTENAME, e, c.point_kind, base, c.point_kind, near, RTREAL, 12.5, RTSTR,
                                              "next", 0)
                              : ads_buildlist(RTENAME, e, c.point_kind, base, c.point_kind, near, RTSTR, "next", 0)};
        // The cursor only points into the list, which args owns and frees, so args must outlive
        // it.
        const resbuf* cursor = args.get();
        ads_point base_out = {0, 0, 0}, near_out = {0, 0, 0};
        ads_name wall_out = {0, 0};
        int near_given = -1, is_wall = -1;
        double offset = 0;
        EXPECT_EQ(opening_api_location(base_out, near_out, &near_given, wall_out, &is_wall, &offset, &cursor),
                  c.result);
        if (c.moved) {
            // Checked for null before it is read; it must stand on the string right after the four
            // items of the group.
            ASSERT_NE(cursor, nullptr);
            EXPECT_EQ(cursor->restype, RTSTR);
        } else {
            EXPECT_EQ(cursor, args.get());
        }
        EXPECT_EQ(is_wall, c.is_wall);
        EXPECT_THAT(output(), HasSubstr(c.printed));
        if (c.alert[0]) {
            EXPECT_THAT(alerts(), testing::Contains(std::string(c.alert)));
        }
        if (c.result == 1) {
            EXPECT_EQ(named(wall_out), wall);
            EXPECT_EQ(near_given, 1);
            EXPECT_EQ(offset, 12.5);
            // The base point must come back exactly as given, whereas the near point is compared
            // with a tolerance because it is brought onto the wall.
            EXPECT_EQ(p(base_out), (P{20, 0, 0}));
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(near_out[i], (P{90, 0, 0})[i], 1e-9);
        }
    }
}

// Two groups one after the other; the cursor ends past both.
TEST_F(OpeningLocation, LispGroupsInARow) {
    ads_name e;
    name_of(wall, e);
    ads_point a = {0, 0, 0}, b = {40, 0, 0}, c = {150, 0, 0};
    const rb_ptr args{ads_buildlist(RTENAME, e, RT3DPOINT, a, RT3DPOINT, b, RTREAL, 1.0, RTENAME, e, RT3DPOINT, a,
                                    RT3DPOINT, c, RTREAL, 2.0, 0)};
    const resbuf* cursor = args.get();
    std::vector<double> offsets, nears;
    ads_point base_out, near_out;
    ads_name wall_out;
    int near_given = 0, is_wall = 0;
    double offset = 0;
    // The call returns 0 once no group is left, which ends the loop. With two groups it succeeds
    // twice, and the third call finds the list used up.
    while (opening_api_location(base_out, near_out, &near_given, wall_out, &is_wall, &offset, &cursor)) {
        offsets.push_back(offset);
        nears.push_back(near_out[0]);
    }
    EXPECT_EQ(offsets, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(nears, (std::vector<double>{40.0, 150.0}));
    // Null here means that all eight items were read, not that the loop stopped early at a refused
    // group.
    EXPECT_EQ(cursor, nullptr);
}

// opening_check_locked returns 1 with one alert when either entity is on a locked layer, and 0
// silently otherwise. The alert speaks of a wall when one entity is given and of a line when two
// are.
TEST_F(OpeningLocation, LockedLayers) {
    struct row {
        const char* name;
        which entity, second;
        int result;
        const char* alert;
    };
    const row rows[] = {
        {"free wall", wall, none, 0, ""},
        {"locked wall", locked_wall, none, 1, "Selected wall is on layer \"LOCKED\" which is locked."},
        {"free lines", line1, line2, 0, ""},
        {"first line locked", locked_line, free_line, 1, "Selected line is on layer \"LOCKED\" which is locked."},
        {"second line locked", free_line, locked_line, 1, "Selected line is on layer \"LOCKED\" which is locked."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Alerts pile up over the rows, so a row is judged by how many it adds.
        const std::size_t before = alerts().size();
        ads_name e, s;
        name_of(r.entity, e);
        if (r.second != none) name_of(r.second, s);
        // s is filled only when the row has a second entity; otherwise null is passed and s is not
        // read.
        EXPECT_EQ(opening_check_locked(e, r.second != none ? s : nullptr), r.result);
        const std::vector<std::string> all = alerts();
        if (r.alert[0]) {
            // Exactly one alert, even for a pair of lines. The assertion also guards back()
            // against an empty list.
            ASSERT_EQ(all.size(), before + 1);
            EXPECT_EQ(all.back(), r.alert);
        } else {
            EXPECT_EQ(all.size(), before);
        }
    }
}

}  // namespace
