/*
 * Checks the settings table through its three ways in: the Lisp calls that read and write a
 * setting, the lines of a preference file, and the fields that settings() exposes. The fixture
 * fills the unit table, applies the defaults and frees everything afterwards. Lisp arguments are
 * handed to the simulated host, the entry function is called, and its answer is fetched with
 * th::last_result(). Some settings feed others: the base unit decides metric, and the fuzz
 * exponents decide the tolerances. The two ways of writing differ in the names and ranges they
 * accept, so each has a table of its own.
 */
#include "core/settings.h"

#include "support/test_host.h"

#include <gtest/gtest.h>

#include <string>

using planx::settings;
using planx::dirs;

namespace {

// The units of the shipped baseunit.dfl.
void builtin_units() {
    const struct {
        const char* name;
        const char* abbrev;
        int format, is_metric;
    } units[] = {{"millimeters", "mm", 2, 1}, {"centimeters", "cm", 2, 1}, {"meters", "m", 2, 1},
                 {"inches", "in", -1, 0},     {"feet", "ft", 2, 0}};
    int i = 0;
    for (const auto& u : units) {
        // The metric flag goes in before the format, the reverse of their order in the struct
        // above. They end up in INT1 and INT2, so inches have 0 and -1.
        nlist* n = nlist_new(u.name, u.abbrev, nullptr, u.is_metric, u.format, 0.0, nullptr, nullptr);
        // Numbers the units from 0 in table order, which adding at the end preserves.
        n->INDEX = i++;
        nlist_insert(slot_of(settings().baseunits), n, NLIST_LAST);
    }
}

// The units have to be there before settings_defaults(), which leaves baseunit on the inch entry.
// TearDown frees the table, or the next SetUp would add the five units a second time.
struct Settings : ::testing::Test {
    void SetUp() override {
        th::reset();
        builtin_units();
        settings_defaults();
    }
    void TearDown() override { settings_free(); }

    // The entry function answers RTNORM even for a refused name; success or refusal shows only in
    // the result. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    static th::result getvar(const char* name) {
        th::set_args(ads_buildlist(RTSTR, name, 0));
        EXPECT_EQ(nrv_planx_getvar(), RTNORM);
        return th::last_result();
    }
    // The argument list passes to the call, so callers build a new one each time and do not
    // release it. Null stands for a call without arguments.
    static void setvar(resbuf* args) {
        th::set_args(args);
        EXPECT_EQ(nrv_planx_setvar(), RTNORM);
        th::last_result();  // the call is over
    }
    // Works only for an existing integer setting, since neither the look-up nor the pointer is
    // checked. It also reaches settings that the Lisp read refuses, such as tssize.
    static int int_of(const char* name) { return *settings_find(name)->i; }
};

// The host has a short and a long integer type, and the tests do not care which one carries a
// small value.
bool is_int(const th::result& r) { return r.type == RTSHORT || r.type == RTLONG; }

}  // namespace

TEST_F(Settings, BuiltInDefaults) {
    const struct {
        const char* name;
        int value;
    } cases[] = {
        {"multilvl", 0},   {"autolayer", 1},   {"al_freeze_auto", 1}, {"hide_freeze", 1},   {"draw_3d", 1},
        {"simple_2d", 0},  {"timer", 0},       {"stdtbls", 1},        {"cmdecho", 0},       {"spy", 0},
        {"verbose", 1},    {"pushpop", 0},     {"multilvl_msg", 1},   {"dbtrans", 1},       {"tssize", 22},
        {"fuzzpt", 4},     {"fuzzreal", 8},    {"materials", 0},      {"record_pl", 1},     {"attribstyle", 2},
        {"textpspace", 1}, {"wallpface", 1},   {"wallauto", 1},       {"wallpouche", 0},    {"wallres", 48},
        {"casingres", 24}, {"line_caps", 1},   {"save_in_dwg", 1},    {"clone_props", 1},   {"clone_look_thru", 1},
        {"entsel_snap", 0}, {"sldshow_bail", 50}, {"user_i1", 0},     {"user_i5", 0},
    };
    for (const auto& c : cases) {
        const setting_def* d = settings_find(c.name);
        ASSERT_NE(d, nullptr) << c.name;
        // The type is asserted before the integer pointer is read, because settings of other kinds
        // are in the same table.
        ASSERT_EQ(d->type, setting_type::integer) << c.name;
        EXPECT_EQ(*d->i, c.value) << c.name;
    }
    EXPECT_EQ(settings_all().size(), 48u);
    ASSERT_NE(settings().baseunit, nullptr);
    EXPECT_STREQ(settings().baseunit->STR2, "in");
    EXPECT_EQ(settings().metric, 0);
    // The tolerance is ten to the minus fuzzpt, so 4 gives 1e-4; the 8 of fuzzreal gives 1e-8 in
    // the same way.
    EXPECT_DOUBLE_EQ(settings().fuzzpt_tol, 1e-4);
    EXPECT_DOUBLE_EQ(settings().fuzzreal_tol, 1e-8);
    EXPECT_EQ(settings().user_r3, 0.0);
    EXPECT_EQ(settings().user_s2, "");
    EXPECT_TRUE(th::alerts().empty());
}

TEST_F(Settings, GetvarAnswersByNameInAnyCase) {
    settings().user_r2 = 2.5;
    settings().user_s4 = "note";
    // Too large for a 16-bit integer, so the answer has to come back as a long without being cut.
    settings().user_i3 = 70000;
    settings().baseunit = find_baseunit("ft", 0);
    const struct {
        const char* name;
        int type;  // RTLONG stands for any integer
        long i;
        double r;
        const char* s;
    } cases[] = {
        {"WALLRES", RTLONG, 48, 0, nullptr},  {"wallres", RTLONG, 48, 0, nullptr},
        {"Timer", RTLONG, 0, 0, nullptr},     {"sldshow_bail", RTLONG, 50, 0, nullptr},
        {"user_i3", RTLONG, 70000, 0, nullptr}, {"user_r2", RTREAL, 0, 2.5, nullptr},
        {"USER_S4", RTSTR, 0, 0, "note"},     {"user_s1", RTSTR, 0, 0, ""},
        {"baseunit", RTSTR, 0, 0, "ft"},      {"dbtrans", RTLONG, 1, 0, nullptr},
    };
    for (const auto& c : cases) {
        th::result r = getvar(c.name);
        if (c.type == RTLONG) {
            EXPECT_TRUE(is_int(r)) << c.name;
            EXPECT_EQ(r.i, c.i) << c.name;
        } else {
            EXPECT_EQ(r.type, c.type) << c.name;
            if (c.type == RTREAL) {
                EXPECT_EQ(r.r, c.r) << c.name;
            }
            if (c.type == RTSTR) {
                EXPECT_EQ(r.s, c.s) << c.name;
            }
        }
    }
    // A successful read stays silent.
    EXPECT_EQ(th::printed(), "");
}

TEST_F(Settings, GetvarRefusesWhatIsNoSetting) {
    // tssize is in the table but cannot be read from Lisp, and metric is a derived field, not a
    // setting. Both are refused like a name that does not exist.
    for (const char* name : {"tssize", "nosuch", "metric", ""}) {
        th::reset();
        th::result r = getvar(name);
        EXPECT_EQ(r.type, RTNIL) << name;
        EXPECT_EQ(th::printed(), std::string("\nERROR: Unrecongnized variable \"") + name + "\".\n");
    }
    th::reset();
    // A very long name must be refused as well; only the nil answer is checked here, not the
    // message.
    std::string longname(150, 'w');
    EXPECT_EQ(getvar(longname.c_str()).type, RTNIL);
    th::reset();
    th::set_args(nullptr);
    nrv_planx_getvar();
    EXPECT_EQ(th::last_result().type, RTNIL);
    EXPECT_EQ(th::printed(), "\nU_ERROR: (LISP) Not enough arguments passed to function.");
    th::reset();
    // A number in place of the name gives a different message from a missing argument.
    th::set_args(ads_buildlist(RTSHORT, 3, 0));
    nrv_planx_getvar();
    EXPECT_EQ(th::last_result().type, RTNIL);
    EXPECT_EQ(th::printed(), "\nU_ERROR: (LISP) Incorrect arguments passed to function.");
}

TEST_F(Settings, GetvarOfDirectories) {
    dirs().dir = "/OPT/PLANX";
    // The list must come back in this order, first entry first.
    nlist_add(slot_of(dirs().blk_dirs), "/HOME/U/BLKS", NLIST_LAST);
    nlist_add(slot_of(dirs().blk_dirs), "/OPT/PLANX/BLKS", NLIST_LAST);
    EXPECT_EQ(getvar("DIR").s, "/OPT/PLANX");
    EXPECT_EQ(getvar("tmp_dir").type, RTSTR);
    th::result r = getvar("Blk_Dirs");
    EXPECT_EQ(r.type, RTLB);
    EXPECT_EQ(r.list, (std::vector<std::string>{"/HOME/U/BLKS", "/OPT/PLANX/BLKS"}));
    EXPECT_EQ(getvar("sld_dirs").type, RTNIL);  // an empty list
    planx::reset_settings();
}

TEST_F(Settings, SetvarEdgeCases) {
    const struct {
        const char* name;
        // A function instead of a finished list, because the call uses up its arguments and each
        // row needs a fresh one.
        resbuf* (*value)();
        const char* check;
        int expected;
    } cases[] = {
        {"wallres", [] { return ads_buildlist(RTSHORT, 5000, 0); }, "wallres", 48},
        {"WALLRES", [] { return ads_buildlist(RTSHORT, 100, 0); }, "wallres", 100},
        {"wallres", [] { return ads_buildlist(RTSHORT, 2, 0); }, "wallres", 48},
        {"draw_3d", [] { return ads_buildlist(RTSHORT, 7, 0); }, "draw_3d", 1},
        {"autolayer", [] { return ads_buildlist(RTSHORT, 0, 0); }, "autolayer", 0},
        {"spy", [] { return ads_buildlist(RTSHORT, -1, 0); }, "spy", 1},
        {"dbtrans", [] { return ads_buildlist(RTSHORT, -1, 0); }, "dbtrans", -1},
        {"dbtrans", [] { return ads_buildlist(RTSHORT, -2, 0); }, "dbtrans", 1},
        {"wallauto", [] { return ads_buildlist(RTSHORT, 3, 0); }, "wallauto", 1},
        {"casingres", [] { return ads_buildlist(RTSHORT, 129, 0); }, "casingres", 24},
        {"clone_props", [] { return ads_buildlist(RTSHORT, 2, 0); }, "clone_props", 2},
        {"attribstyle", [] { return ads_buildlist(RTSHORT, 5, 0); }, "attribstyle", 2},
        {"sldshow_bail", [] { return ads_buildlist(RTSHORT, 0, 0); }, "sldshow_bail", 0},
        {"timer", [] { return ads_buildlist(RTSHORT, 9, 0); }, "timer", 9},
        {"user_i2", [] { return ads_buildlist(RTSHORT, -7, 0); }, "user_i2", -7},
        {"user_i2", [] { return ads_buildlist(RTLONG, 100000, 0); }, "user_i2", 100000},
        {"tssize", [] { return ads_buildlist(RTSHORT, 5, 0); }, "tssize", 22},
        {"wallres", [] { return ads_buildlist(RTREAL, 60.0, 0); }, "wallres", 48},
        {"wallres", [] { return ads_buildlist(RTSTR, "60", 0); }, "wallres", 48},
        {"fuzzpt", [] { return ads_buildlist(RTSHORT, 20, 0); }, "fuzzpt", 4},
        {"fuzzreal", [] { return ads_buildlist(RTSHORT, 0, 0); }, "fuzzreal", 8},
    };
    for (const auto& c : cases) {
        // Each row starts from the defaults; otherwise the 100 stored by the second row could
        // still be there when a later wallres row runs.
        TearDown();
        SetUp();
        resbuf* args = ads_buildlist(RTSTR, c.name, 0);
        // Joins the name and the value into one list of two elements, which setvar then takes
        // over.
        args->rbnext = c.value();
        setvar(args);
        EXPECT_EQ(int_of(c.check), c.expected) << c.name;
        EXPECT_EQ(th::printed(), "") << c.name;
        // A refused value is no error for the caller: nothing is printed and the answer is not
        // nil.
        EXPECT_NE(th::last_result().type, RTNIL) << c.name;
    }
}

TEST_F(Settings, SetvarDerivedValues) {
    // 20 is out of range, so the tolerance stays at 1e-4. The next call sets 2 and it must follow
    // to 1e-2.
    resbuf* args = ads_buildlist(RTSTR, "fuzzpt", RTSHORT, 20, 0);
    setvar(args);
    EXPECT_DOUBLE_EQ(settings().fuzzpt_tol, 1e-4);
    setvar(ads_buildlist(RTSTR, "fuzzpt", RTSHORT, 2, 0));
    EXPECT_DOUBLE_EQ(settings().fuzzpt_tol, 1e-2);
    setvar(ads_buildlist(RTSTR, "fuzzreal", RTSHORT, 15, 0));
    EXPECT_DOUBLE_EQ(settings().fuzzreal_tol, 1e-15);

    // Name and unit are matched in any case. Choosing millimeters also turns metric on.
    setvar(ads_buildlist(RTSTR, "BASEUNIT", RTSTR, "MM", 0));
    EXPECT_STREQ(settings().baseunit->STR2, "mm");
    EXPECT_EQ(settings().metric, 1);
    EXPECT_TRUE(th::alerts().empty());
    // An unknown unit does not keep the millimeters chosen before: it raises an alert, falls back
    // to inches and so turns metric off again.
    setvar(ads_buildlist(RTSTR, "baseunit", RTSTR, "furlong", 0));
    ASSERT_EQ(th::alerts().size(), 1u);
    EXPECT_EQ(th::alerts()[0], "Could not find baseunit \"furlong\",\nswitching to \"in\" (inches).");
    EXPECT_STREQ(settings().baseunit->STR2, "in");
    EXPECT_EQ(settings().metric, 0);
}

TEST_F(Settings, SetvarUserValuesNeedTheirType) {
    // An integer is not turned into a real, so the value stays 0.0 until an RTREAL arrives. The
    // string setting below likewise ignores a number and keeps "hello".
    setvar(ads_buildlist(RTSTR, "user_r1", RTSHORT, 3, 0));
    EXPECT_EQ(settings().user_r1, 0.0);
    setvar(ads_buildlist(RTSTR, "user_r1", RTREAL, 2.25, 0));
    EXPECT_EQ(settings().user_r1, 2.25);
    setvar(ads_buildlist(RTSTR, "user_s5", RTSTR, "hello", 0));
    EXPECT_EQ(settings().user_s5, "hello");
    setvar(ads_buildlist(RTSTR, "user_s5", RTSHORT, 1, 0));
    EXPECT_EQ(settings().user_s5, "hello");
    // Unknown names and directories are ignored without a message when written, while reading an
    // unknown name prints one.
    setvar(ads_buildlist(RTSTR, "nosuch", RTSHORT, 1, 0));
    setvar(ads_buildlist(RTSTR, "dir", RTSTR, "/tmp", 0));
    EXPECT_EQ(th::printed(), "");
}

TEST_F(Settings, SetvarArgumentErrors) {
    // A name without a value counts as too few arguments, the same as no arguments at all; a name
    // that is no string is reported as incorrect.
    setvar(ads_buildlist(RTSTR, "wallres", 0));
    EXPECT_EQ(th::last_result().type, RTNIL);
    EXPECT_EQ(th::printed(), "\nU_ERROR: (LISP) Not enough arguments passed to function.");
    th::reset();
    setvar(nullptr);
    EXPECT_EQ(th::printed(), "\nU_ERROR: (LISP) Not enough arguments passed to function.");
    th::reset();
    setvar(ads_buildlist(RTSHORT, 1, RTSHORT, 60, 0));
    EXPECT_EQ(th::last_result().type, RTNIL);
    EXPECT_EQ(th::printed(), "\nU_ERROR: (LISP) Incorrect arguments passed to function.");
    EXPECT_EQ(settings().wallres, 48);
}

TEST_F(Settings, PreferenceLinesAreMatchedExactly) {
    // Here the key must match in case, so "Wallres" changes nothing. The number is read up to the
    // first other character: "+60x" gives 60, while "  -12abc" gives -12, which is out of range
    // and leaves 48. A number too large for an int stops at 2147483647.
    const struct {
        const char* key;
        const char* value;
        const char* check;
        int expected;
    } cases[] = {
        {"wallres", "100", "wallres", 100},     {"Wallres", "100", "wallres", 48},
        {"wallres", "  -12abc", "wallres", 48}, {"wallres", "+60x", "wallres", 60},
        {"wallres", "abc", "wallres", 48},      {"autolayer", "7", "autolayer", 7},
        {"tssize", "-1", "tssize", 22},         {"tssize", "0", "tssize", 0},
        {"casingres", "6", "casingres", 6},     {"dbtrans", "2", "dbtrans", 1},
        {"clone_props", "3", "clone_props", 1}, {"attribstyle", "-1", "attribstyle", 2},
        {"wallauto", "2", "wallauto", 2},       {"timer", "5", "timer", 0},
        {"fuzzpt", "16", "fuzzpt", 4},          {"sldshow_bail", "99999999999", "sldshow_bail", 2147483647},
        {"user_i1", "-3", "user_i1", -3},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        pref_apply(c.key, c.value);
        EXPECT_EQ(int_of(c.check), c.expected) << c.key << ": " << c.value;
    }
    pref_apply("fuzzreal", "3");
    EXPECT_DOUBLE_EQ(settings().fuzzreal_tol, 1e-3);
    pref_apply("user_r2", "1.25");
    EXPECT_EQ(settings().user_r2, 1.25);
    // The blank at the end belongs to the value and must not be trimmed.
    pref_apply("user_s3", "two words ");
    EXPECT_EQ(settings().user_s3, "two words ");
    pref_apply("baseunit", "ft");
    EXPECT_STREQ(settings().baseunit->STR1, "feet");
    EXPECT_EQ(settings().metric, 0);
    // Feet left metric at 0, so centimeters are needed to see it change.
    pref_apply("baseunit", "cm");
    EXPECT_EQ(settings().metric, 1);
    EXPECT_TRUE(th::alerts().empty());
    pref_apply("baseunit", "yd");
    EXPECT_EQ(th::alerts().size(), 1u);
    EXPECT_STREQ(settings().baseunit->STR2, "in");
}

TEST_F(Settings, InchesAreAddedInNameOrderWhenTheTableLacksThem) {
    // Empties the table filled by SetUp, so that the fallback has no inch entry to find.
    settings().baseunits.reset();
    for (const char* u : {"centimeters", "meters"})
        nlist_insert(slot_of(settings().baseunits), nlist_new(u, u, nullptr, 1, 2, 0, nullptr, nullptr), NLIST_LAST);
    // The 1 asks for inches when the unit is unknown. As there are none, an entry is made and put
    // in by name, between centimeters and meters.
    nlist* in = find_baseunit("zz", 1);
    ASSERT_NE(in, nullptr);
    EXPECT_STREQ(in->STR1, "inches");
    EXPECT_STREQ(in->STR2, "in");
    EXPECT_EQ(in->INT1, 0);
    EXPECT_EQ(in->INT2, -1);
    EXPECT_STREQ(settings().baseunits->STR1, "centimeters");
    EXPECT_EQ(settings().baseunits->NEXT, in);
    // Finds the entry just made, in any case, and does not add another.
    EXPECT_EQ(find_baseunit("IN", 0), in);
    // With 0 an unknown unit gives null and no alert, so the count below stays at the one from the
    // first call.
    EXPECT_EQ(find_baseunit("zz", 0), nullptr);
    EXPECT_EQ(th::alerts().size(), 1u);
    // 7 is neither of the possible answers, so the 0 below proves that the value was written.
    int m = 7;
    metric_from_unit(in, &m);
    EXPECT_EQ(m, 0);
    metric_from_unit(settings().baseunits.get(), &m);
    EXPECT_EQ(m, 1);
    // No unit counts as not metric; the 1 left by the call before makes the change visible.
    metric_from_unit(nullptr, &m);
    EXPECT_EQ(m, 0);
}
