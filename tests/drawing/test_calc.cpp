/*
 * Runs the calculator functions through their global argument slots and result. A test loads
 * points into calc_args, calls a function by name with a count, and reads calc_result. Since slots
 * and result are shared by all calls, each row resets both before it calls, and the registry must
 * be set up first. The table covers results and errors of the geometry; the later tests cover
 * argument types, the registry and the pending error.
 */
#include "drawing/calc.h"
#include "drawing_fixture.h"

#include <string>
#include <vector>

namespace {

// Three plain numbers, because an ads_point is an array and cannot be an element of a vector.
struct P {
    double x, y, z;
};

// In a row with an error the type, point and real are fillers that are not compared; in the others
// the type decides which of the two results is checked.
struct Case {
    const char* fn;
    std::vector<P> args;
    int count;             // -1: the number of points given
    const char* error;     // the alert text with report on, null on success
    int type;              // result type on success
    P point;               // point result
    double real;           // real result
};

// Stands for a wrong number of arguments as well as for an argument that is not a point.
const char* const illegal = "CALCULATOR ERROR:\nIllegal Usage.";
const char* const zero = "CALCULATOR ERROR:\nThe 2D vector is zero length.";
const char* const colinear = "CALCULATOR ERROR:\nThe points in function coincide or are colinear.";
const char* const in_plane = "CALCULATOR ERROR:\nThe line lies on the plane.";
const char* const parallel = "CALCULATOR ERROR:\nThe line is parallel to the plane.";

// With three points ANG turns counterclockwise about the first, from the second to the third, so
// swapping those two makes 270 of 90. A fourth point picks the side seen from: below the plane, 90
// becomes 270. NOR of a direction is its unit normal to the left, so (0,2) gives (-1,0). ILP
// treats its line as endless: from (1,1,4) through (2,2,2), z is 4-2t, which is zero at t=2, at
// (3,3,0), beyond the second point.
const Case cases[] = {
    {"ANG", {{0, 1, 5}}, -1, nullptr, CALC_REAL, {}, 90},
    {"ANG", {{0, 0, 7}}, -1, zero, 0, {}, 0},  // its z is ignored
    {"ANG", {{1, 1, 0}, {1, 1, 3}}, -1, colinear, 0, {}, 0},
    {"ANG", {{0, 0, 0}, {-1, 0, 0}}, -1, nullptr, CALC_REAL, {}, 180},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, nullptr, CALC_REAL, {}, 90},
    {"ANG", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, -1, nullptr, CALC_REAL, {}, 270},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, -1, colinear, 0, {}, 0},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, -1, nullptr, CALC_REAL, {}, 90},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, -1, nullptr, CALC_REAL, {}, 270},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}}, -1, colinear, 0, {}, 0},  // P4 in the plane
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}}, -1, nullptr, CALC_REAL, {}, 0},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {-2, 0, 0}, {0, 0, 1}}, -1, nullptr, CALC_REAL, {}, 180},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}}, -1, colinear, 0, {}, 0},
    {"ANG", {}, 0, illegal, 0, {}, 0},
    {"ANG", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}}, -1, illegal, 0, {}, 0},
    {"NOR", {{0, 0, 0}, {1, 0, 0}}, -1, nullptr, CALC_POINT, {0, 1, 0}, 0},
    {"NOR", {{0, 2, 9}}, -1, nullptr, CALC_POINT, {-1, 0, 0}, 0},
    {"NOR", {{0, 0, 3}}, -1, zero, 0, {}, 0},
    {"NOR", {{1, 1, 0}, {1, 1, 5}}, -1, colinear, 0, {}, 0},
    {"NOR", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, nullptr, CALC_POINT, {0, 0, 1}, 0},
    {"NOR", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, -1, colinear, 0, {}, 0},
    {"NOR", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, -1, illegal, 0, {}, 0},
    {"ILP", {{0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, nullptr, CALC_POINT, {0, 0, 0}, 0},
    {"ILP", {{1, 1, 4}, {2, 2, 2}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, nullptr, CALC_POINT, {3, 3, 0}, 0},
    {"ILP", {{0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, in_plane, 0, {}, 0},
    {"ILP", {{0, 0, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, parallel, 0, {}, 0},
    {"ILP", {{0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -1, colinear, 0, {}, 0},
    {"ILP", {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, -1, colinear, 0, {}, 0},
    {"ILP", {{0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {1, 0, 0}}, -1, illegal, 0, {}, 0},
    {"DPL", {{0, 5, 0}, {0, 0, 0}, {10, 0, 0}}, -1, nullptr, CALC_REAL, {}, 5},
    {"DPLP", {{0, 5, 0}, {0, 0, 0}, {10, 0, 0}}, -1, nullptr, CALC_POINT, {0, 0, 0}, 0},
    {"DPLP", {{3, 4, 7}, {0, 0, 0}, {0, 0, 10}}, -1, nullptr, CALC_POINT, {0, 0, 7}, 0},
    {"DPL", {{0, 5, 0}, {0, 0, 0}}, -1, illegal, 0, {}, 0},
    {"DPL", {{0, 5, 0}, {1, 1, 1}, {1, 1, 1}}, -1, colinear, 0, {}, 0},
};

class Calc : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // Fills the registry in which calc_call looks up its names, so it must run before the
        // first call.
        calc_init();
    }
    // Setting a point also makes its slot a point. Without the reset, a row with few points would
    // still find those of the row before it.
    static void load(const Case& c) {
        for (int i = 0; i < calc_max_args; ++i) calc_args[i].type = CALC_REAL;  // unused slots hold no point
        for (std::size_t i = 0; i < c.args.size(); ++i) {
            const ads_point p = {c.args[i].x, c.args[i].y, c.args[i].z};
            calc_set_arg(static_cast<int>(i), p);
        }
    }
};

TEST_F(Calc, FunctionsAndTheirErrors) {
    for (const auto& c : cases) {
        // The subtraction gives the row number, and works only because c refers to the array's own
        // element and not to a copy.
        std::string what = std::string(c.fn) + " #" + std::to_string(&c - cases);
        // Reporting may change only whether an alert appears; result and return value must be the
        // same both times.
        for (int report : {1, 0}) {
            dt::reset();
            load(c);
            // No row expects -99, so a result written by a failed call would show.
            calc_result = calc_value{CALC_REAL, {9, 9, 9}, -99};
            int count = c.count < 0 ? static_cast<int>(c.args.size()) : c.count;
            int ok = calc_call(c.fn, count, report);
            EXPECT_EQ(ok, c.error ? 0 : 1) << what;
            if (c.error) {
                EXPECT_EQ(calc_result.real, -99) << what;  // untouched
                if (report) {
                    ASSERT_EQ(dt::alerts().size(), 1u) << what;
                    EXPECT_EQ(dt::alerts()[0], c.error) << what;
                } else {
                    EXPECT_TRUE(dt::alerts().empty()) << what;
                }
                continue;
            }
            EXPECT_TRUE(dt::alerts().empty()) << what;
            EXPECT_EQ(calc_result.type, c.type) << what;
            if (c.type == CALC_REAL) {
                EXPECT_NEAR(calc_result.real, c.real, 1e-9) << what;
            } else {
                EXPECT_NEAR(calc_result.point[X], c.point.x, 1e-9) << what;
                EXPECT_NEAR(calc_result.point[Y], c.point.y, 1e-9) << what;
                EXPECT_NEAR(calc_result.point[Z], c.point.z, 1e-9) << what;
            }
        }
    }
}

// The table gets 5 from these same three points, so the changed type of the second slot alone
// causes the refusal.
TEST_F(Calc, ArgumentsMustBePoints) {
    const ads_point a = {0, 5, 0}, b = {0, 0, 0}, c = {10, 0, 0};
    calc_set_arg(0, a);
    calc_set_arg(1, b);
    calc_set_arg(2, c);
    calc_args[1].type = CALC_REAL;
    EXPECT_EQ(calc_call("DPL", 3, 1), 0);
    ASSERT_EQ(dt::alerts().size(), 1u);
    EXPECT_EQ(dt::alerts()[0], illegal);
}

TEST_F(Calc, Registry) {
    EXPECT_EQ(calc_call("dpl", 3, 1), 0);  // names are exact
    EXPECT_EQ(dt::printed(), "\nERROR: Could not find calculator function \"dpl\"");
    // The set-up already fills the registry, so one more function is refused. Functions take no
    // parameters and return nothing; they work through the global slots and result.
    EXPECT_EQ(calc_register("MORE", [] {}), 0);
    ASSERT_EQ(dt::alerts().size(), 1u);
    EXPECT_EQ(dt::alerts()[0], "ERROR: Too many calculator functions!");
    calc_init();  // a second set-up starts over rather than piling up
    EXPECT_EQ(calc_register("MORE", [] {}), 0);

    // A pending error refuses a run; a call starts clean, and a failed call leaves nothing behind.
    const ads_point v = {0, 1, 0};
    calc_set_arg(0, v);
    calc_error(7);
    EXPECT_EQ(calc_run("ANG"), 0);
    EXPECT_EQ(calc_call("ANG", 1, 0), 1);
    // ANG takes one to four points, so a count of 9 fails and raises an error that the next call
    // has to clear.
    EXPECT_EQ(calc_call("ANG", 9, 0), 0);
    EXPECT_EQ(calc_call("ANG", 1, 0), 1);
    EXPECT_NEAR(calc_result.real, 90, 1e-12);
    // The count is that of the last call, not the 9 of the failed one.
    EXPECT_EQ(calc_arg_count(), 1);
}

}  // namespace
