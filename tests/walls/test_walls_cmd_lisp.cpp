// The wall functions for LISP programs: their argument tables, good and bad, and predefined walls.
#include "core/settings.h"
#include "support/test_host.h"
#include "wall_engine/wall_baseline.h"
#include "walls/wall_engine_fixture.h"
#include "walls/wall_lisp.h"
#include "walls/wall_predefined.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;
using ::testing::Not;

// Calls the LISP functions as the host would: call() sets the argument list, runs the function and
// returns its last result. The tests compare that result with the messages printed and the
// baselines left in the drawing.
class WallsLisp : public WallEngineTest {
protected:
    static th::result call(int (*fn)(), resbuf* args) {
        th::set_args(args);
        // The functions return RTNORM for bad arguments as well; a refusal shows in the result
        // value or the message. EXPECT is used because a gtest ASSERT cannot return from a
        // function with a value.
        EXPECT_EQ(fn(), RTNORM);
        return th::last_result();
    }
    static void name_of(const std::string& handle, ads_name e) { ASSERT_EQ(ads_handent(handle.c_str(), e), RTNORM); }
    // A new set of one entity; the caller frees it.
    static void set_of(const ads_name e, ads_name set) {
        ads_ssadd(nullptr, nullptr, set);
        ads_ssadd(e, set, set);
    }
    static long baselines_in_drawing() {
        long n = 0;
        ads_name e;
        if (ads_entnext(nullptr, e) != RTNORM) return 0;
        do {
            wall_baseline b;
            if (wall_baseline_read(e, b, COORD_WCS) && b.kind == wall_kind_baseline) ++n;
        } while (ads_entnext(e, e) == RTNORM);
        return n;
    }
};

TEST_F(WallsLisp, UpdateArguments) {
    const std::string b = wall({0, 0, 0}, {100, 0, 0});
    ads_name e, set;
    name_of(b, e);
    set_of(e, set);
    // With wallauto at 0 an update draws nothing unless it is forced, which lets the rows see
    // whether the force argument was taken.
    planx::settings().wallauto = 0;
    struct row {
        const char* name;
        std::function<resbuf*()> args;
        int type;
        bool drawn;
    };
    // The rows share one wall and none of them clears it, so the row that draws has to come last.
    // There, nil ends the reading of the options: the 0 after it is ignored and the force stays 1.
    const row rows[] = {
        {"a string is refused", [] { return ads_buildlist(RTSTR, "walls", 0); }, RTNIL, false},
        {"no argument is refused", [] { return static_cast<resbuf*>(nullptr); }, RTNIL, false},
        {"undo 1, force 0: wallauto 0 keeps it", [&] { return ads_buildlist(RTPICKS, set, RTSHORT, 1, RTSHORT, 0, 0); },
         RTSHORT, false},
        {"nil then 0: the force is not read, 1", [&] { return ads_buildlist(RTPICKS, set, RTNIL, RTSHORT, 0, 0); },
         RTSHORT, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_output();
        const th::result got = call(nrv_planx_wallupdate, r.args());
        // The host may give an integer back as short or long; both count as RTSHORT here.
        EXPECT_EQ(got.type == RTSHORT || got.type == RTLONG ? RTSHORT : got.type, r.type);
        if (r.type == RTNIL) {
            EXPECT_THAT(out(), HasSubstr("(LISP) Invalid argument #1 passed to function."));
        }
        EXPECT_EQ(!made_by(b).empty(), r.drawn);
    }
    ads_ssfree(set);
}

TEST_F(WallsLisp, AddTakesRealHeightsAndRefusesNonPositiveOnes) {
    struct row {
        const char* name;
        resbuf* (*heights)();
        long baselines;
        double start, end;
        const char* message;
    };
    // The order matters: the second row's integer is not taken as a height, so its start is the
    // 120 left by the first row, while its end of 80 is a real and is used.
    const row rows[] = {
        {"reals", [] { return ads_buildlist(RTREAL, 120.0, RTREAL, 96.0, 0); }, 1, 120, 96, nullptr},
        // The heights of the row before are the running defaults now.
        {"an integer keeps the running default", [] { return ads_buildlist(RTSHORT, 50, RTREAL, 80.0, 0); }, 1, 120,
         80, nullptr},
        {"zero start", [] { return ads_buildlist(RTREAL, 0.0, RTREAL, 96.0, 0); }, 0, 0, 0,
         "(LISP) Invalid argument #2 passed to function."},
        {"negative end", [] { return ads_buildlist(RTREAL, 96.0, RTREAL, -1.0, 0); }, 0, 0, 0,
         "(LISP) Invalid argument #3 passed to function."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        planx::test::add_line({0, 0, 0}, {100, 0, 0});
        ads_name line, set;
        ads_entlast(line);
        set_of(line, set);
        // The arguments are style, start, end and set, so the heights are numbers 2 and 3 in the
        // messages. The style nosuch does not exist, and the walls are expected to come out as
        // standard.
        resbuf* args = ads_buildlist(RTSTR, "nosuch", 0);
        args->rbnext = r.heights();
        // Finds the last height so that the set can be linked on behind it, making one list of the
        // three that were built.
        resbuf* tail = args;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = ads_buildlist(RTPICKS, set, 0);
        clear_output();
        EXPECT_EQ(call(nrv_planx_walladd, args).type, RTVOID);
        ads_ssfree(set);
        if (r.message) {
            EXPECT_THAT(out(), HasSubstr(r.message));
        }
        EXPECT_EQ(baselines_in_drawing(), r.baselines);
        ads_name e;
        // A refused row leaves its LINE in the drawing. It is erased here, so that the next row
        // starts without it.
        if (r.baselines != 1 || ads_entnext(nullptr, e) != RTNORM) {
            if (ads_entnext(nullptr, e) == RTNORM) ads_entdel(e);
            continue;
        }
        do {
            wall_baseline b;
            // In a do-while loop continue goes on to the condition, so the walk still moves to the
            // next entity.
            if (!wall_baseline_read(e, b, COORD_WCS) || b.kind != wall_kind_baseline) continue;
            EXPECT_EQ(b.style, "standard");
            EXPECT_DOUBLE_EQ(b.start_height, r.start);
            EXPECT_DOUBLE_EQ(b.end_height, r.end);
            baselines.push_back(b.handle);
        } while (ads_entnext(e, e) == RTNORM);
    }
}

TEST_F(WallsLisp, BreakAndGlueArguments) {
    const std::string b = wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    ads_name e;
    name_of(b, e);
    ads_point at = {40, 0, 0};
    // Too few arguments: nil and nothing broken.
    EXPECT_EQ(call(nrv_planx_wallbreak, ads_buildlist(RTENAME, e, 0)).type, RTNIL);
    EXPECT_EQ(baselines_in_drawing(), 1);
    EXPECT_EQ(call(nrv_planx_wallbreak, ads_buildlist(RTSTR, "x", RT3DPOINT, at, 0)).type, RTNIL);
    // One point: split there, both baselines returned.
    th::result split = call(nrv_planx_wallbreak, ads_buildlist(RTENAME, e, RT3DPOINT, at, 0));
    EXPECT_EQ(split.type, RTLB);
    EXPECT_EQ(split.list.size(), 2u);
    EXPECT_EQ(baselines_in_drawing(), 2);
    // Glue with three arguments: nil, nothing changed; with four the two become one.
    ads_point left = {20, 0, 0}, right = {70, 0, 0};
    ads_name first, second;
    // The test relies on the new half being the last entity after the split, and on the old handle
    // still naming the first half. The points 20 and 70 then lie on the halves 0 to 40 and 40 to
    // 100.
    ads_entlast(second);
    name_of(b, first);
    EXPECT_EQ(call(nrv_planx_wallglue, ads_buildlist(RTENAME, first, RT3DPOINT, left, RTENAME, second, 0)).type, RTNIL);
    EXPECT_EQ(baselines_in_drawing(), 2);
    th::result glued = call(nrv_planx_wallglue, ads_buildlist(RTENAME, first, RT3DPOINT, left, RTENAME, second,
                                                              RT3DPOINT, right, 0));
    EXPECT_EQ(glued.type, RTLB);
    EXPECT_EQ(baselines_in_drawing(), 1);
}

TEST_F(WallsLisp, TrimmedBreakGivesNilAsItsSecond) {
    const std::string b = wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    ads_name e;
    name_of(b, e);
    ads_point on = {60, 0, 0}, beyond = {130, 0, 0};
    th::result r = call(nrv_planx_wallbreak, ads_buildlist(RTENAME, e, RT3DPOINT, on, RT3DPOINT, beyond, 0));
    ASSERT_EQ(r.type, RTLB);
    // The wall is trimmed to 0 to 60, so there is one baseline, but the list keeps its two places
    // and callers can read the second without checking the length.
    EXPECT_EQ(r.list.size(), 2u);
    EXPECT_EQ(baselines_in_drawing(), 1);
}

TEST_F(WallsLisp, QwallArguments) {
    struct row {
        const char* name;
        resbuf* (*args)();
        const char* message;
    };
    // An argument of the wrong type gets the same message as a missing one. Names holding a path
    // or a dot are refused as invalid: the function expects the bare name, without the .PDL.
    const row rows[] = {
        {"no argument", [] { return static_cast<resbuf*>(nullptr); },
         "(LISP) Not enough arguments passed to function."},
        {"not a string", [] { return ads_buildlist(RTSHORT, 1, 0); }, "(LISP) Not enough arguments passed to function."},
        {"a path", [] { return ads_buildlist(RTSTR, "..\\exterior", 0); },
         "(LISP) Invalid argument #1 passed to function."},
        {"a name with a dot", [] { return ads_buildlist(RTSTR, "ext.pdl", 0); },
         "(LISP) Invalid argument #1 passed to function."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_output();
        EXPECT_EQ(call(nrv_planx_qwall, r.args()).type, RTVOID);
        EXPECT_THAT(out(), HasSubstr(r.message));
    }
}

TEST_F(WallsLisp, PredefinedWallFiles) {
    const stdfs::path dir = install / "Template" / "Predfn";
    stdfs::create_directories(dir);
    // Covers what the reader passes over: a comment line and an unknown key. The blank inside the
    // style name is dropped, giving exterior.
    write_file(dir / "EXTERIOR.PDL", "# a comment\nSTYLE : ext erior\nSTART_HT : 108\nEND_HT : 120\nOTHER : 1\n");
    write_file(dir / "BARE.PDL", "STYLE :\nSTART_HT :\n");
    // Values that are not usable heights, nan and a negative one, count as not given. The file
    // still reads with result 1 and keeps its style.
    write_file(dir / "NOHEIGHT.PDL", "STYLE : x\nSTART_HT : nan\nEND_HT : -5\n");
    struct row {
        const char* name;
        int result;
        const char* style;
        int has_start;
        double start, end;
    };
    const row rows[] = {
        {"exterior", 1, "exterior", 1, 108, 120},
        {"bare", 1, "", 0, 0, 0},
        {"noheight", 1, "x", 0, 0, 0},
        {"missing", 0, "", 0, 0, 0},
        {"../exterior", 0, "", 0, 0, 0},
        {"", 0, "", 0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new record for each row, so that a failed read is seen to leave the style empty and
        // the heights 0, not the values of the row before.
        predefined_wall w;
        EXPECT_EQ(predefined_wall_read(r.name, w), r.result);
        EXPECT_EQ(w.style, r.style);
        EXPECT_EQ(w.has_start, r.has_start);
        EXPECT_DOUBLE_EQ(w.start_height, r.start);
        EXPECT_DOUBLE_EQ(w.end_height, r.end);
    }
}

}  // namespace
