/*
 * Checks the host's system variables by both ways in: ads_getvar and ads_setvar with result
 * buffers, and the sv_ functions that host modules call. The fixture resets the host before a
 * test, and its helpers pack a value into a resbuf, make the call and turn an answer into an
 * SvValue that can be compared whole. Written values are also looked up where they are stored, in
 * a header variable's group or in the *ACTIVE VPORT entry, while session values must stay out of
 * the header. Refusals are judged by status and often by errno, which tests clear first where an
 * older code could pass for the new one. The host is shared state, so the steps within a test
 * depend on their order.
 */
#include "host/host_setup.h"
#include "host/include/ads.h"
#include "host/db/db_viewport.h"
#include "host/session/host_state.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace planx::host {
// Readable values in failure messages.
void PrintTo(const SvValue& v, std::ostream* os) {
    *os << "{type " << v.type << ", i " << v.i << ", r " << v.r << ", s \"" << v.s << "\", p (" << v.p[0] << ", "
        << v.p[1] << ", " << v.p[2] << ")}";
}
}  // namespace planx::host

namespace {

using planx::db::Point3;
using planx::host::SvValue;
using namespace planx::host;

// There is no teardown: what a test leaves behind lasts until the next SetUp.
class SysVars : public ::testing::Test {
protected:
    void SetUp() override {
        reset_host();
        // One test installs a hook that refers to a local of its own. Left in place, it would be
        // called after that local is gone.
        sv_set_cmdactive_hook({});
    }

    // Puts an entry into a symbol table, which is what layer, linetype and style names are checked
    // against. The table is ensured before the entry is placed, so a drawing that lacks it will do
    // too.
    static void add_entry(const char* table, const char* name, planx::db::GroupList groups = {}) {
        auto& dwg = drawing();
        auto e = std::make_unique<planx::db::TableEntry>();
        e->type = table;
        e->name = name;
        e->groups() = std::move(groups);
        auto id = dwg.add(std::move(e));
        dwg.ensure_table(table);
        dwg.place(id);
    }

    // ads_getvar's value, strings freed.
    static SvValue get(const char* name) {
        resbuf rb{};
        SvValue v;
        // A failed read gives a default SvValue, so a caller sees the failure as a wrong type or
        // value and not as a separate status.
        if (ads_getvar(name, &rb) != RTNORM) return v;
        v.type = rb.restype;
        switch (rb.restype) {
        case RTSHORT: v.i = rb.resval.rint; break;
        case RTLONG: v.i = rb.resval.rlong; break;
        case RTREAL: v.r = rb.resval.rreal; break;
        case RTSTR:
            v.s = rb.resval.rstring;
            // The string belongs to the caller once ads_getvar returns, so it is copied first and
            // then released.
            std::free(rb.resval.rstring);
            break;
        // Whatever is left is taken for a point. All three coordinates are copied for a 2D point
        // too, so the tests also see that its z is 0.
        default: v.p = {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
        }
        return v;
    }

    // The cast would wrap a number beyond a short, so tests of such numbers use an RTLONG buffer
    // or sv_set_int.
    static int set_short(const char* name, int v) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(v);
        return ads_setvar(name, &rb);
    }
    static int set_real(const char* name, double v) {
        resbuf rb{};
        rb.restype = RTREAL;
        rb.resval.rreal = v;
        return ads_setvar(name, &rb);
    }
    // The buffer's string pointer is not const, hence the copy. It lives only until this function
    // returns.
    static int set_str(const char* name, const char* v) {
        std::string copy = v;
        resbuf rb{};
        rb.restype = RTSTR;
        rb.resval.rstring = copy.data();
        return ads_setvar(name, &rb);
    }
    // The type says whether the point goes in as RTPOINT or RT3DPOINT. z is filled either way, so
    // a test can check that a 2D point's z is dropped.
    static int set_point(const char* name, short type, Point3 p) {
        resbuf rb{};
        rb.restype = type;
        for (int k = 0; k < 3; ++k) rb.resval.rpoint[k] = p[k];
        return ads_setvar(name, &rb);
    }

    // Gives null when the header lacks the variable and also when the variable lacks the group.
    // The result points into the live drawing, so look at it before the next change.
    static const planx::db::Group* header_group(const char* dxf, int code) {
        const auto* hv = drawing().header_var(dxf);
        return hv ? planx::db::find_group(hv->groups, code) : nullptr;
    }
};

TEST_F(SysVars, DefaultsAndTypes) {
    // The expected values carry their type as well, so of_point and of_point3 keep 2D and 3D
    // variables apart. The extents of an empty drawing are inside out, with the minimum at 1e20
    // and the maximum at -1e20.
    struct Case {
        const char* name;
        SvValue v;
    } cases[] = {
        {"lunits", SvValue::of_short(2)},
        {"luprec", SvValue::of_short(4)},
        {"aunits", SvValue::of_short(0)},
        {"auprec", SvValue::of_short(0)},
        {"angbase", SvValue::of_real(0)},
        {"angdir", SvValue::of_short(0)},
        {"unitmode", SvValue::of_short(0)},
        {"clayer", SvValue::of_str("0")},
        {"cecolor", SvValue::of_str("BYLAYER")},
        {"celtype", SvValue::of_str("BYLAYER")},
        {"textstyle", SvValue::of_str("STANDARD")},
        {"dimstyle", SvValue::of_str("STANDARD")},
        {"textsize", SvValue::of_real(0.2)},
        {"thickness", SvValue::of_real(0)},
        {"elevation", SvValue::of_real(0)},
        {"dimscale", SvValue::of_real(1)},
        {"dimasz", SvValue::of_real(0.18)},
        {"errno", SvValue::of_short(0)},
        {"cmdactive", SvValue::of_short(0)},
        {"cmdecho", SvValue::of_short(1)},
        {"expert", SvValue::of_short(0)},
        {"osmode", SvValue::of_short(0)},
        {"tilemode", SvValue::of_short(1)},
        {"cvport", SvValue::of_short(2)},
        {"worlducs", SvValue::of_short(1)},
        {"handles", SvValue::of_short(1)},
        {"dwgname", SvValue::of_str("UNNAMED")},
        {"ucsname", SvValue::of_str("")},
        {"ucsorg", SvValue::of_point3({0, 0, 0})},
        {"ucsxdir", SvValue::of_point3({1, 0, 0})},
        {"ucsydir", SvValue::of_point3({0, 1, 0})},
        {"viewctr", SvValue::of_point3({6.5, 4.5, 0})},
        {"viewdir", SvValue::of_point3({0, 0, 1})},
        {"viewsize", SvValue::of_real(9)},
        {"lenslength", SvValue::of_real(50)},
        {"snapbase", SvValue::of_point({0, 0, 0})},
        {"snapunit", SvValue::of_point({1, 1, 0})},
        {"limmax", SvValue::of_point({12, 9, 0})},
        {"extmin", SvValue::of_point3({1e20, 1e20, 1e20})},
        {"extmax", SvValue::of_point3({-1e20, -1e20, -1e20})},
        {"screensize", SvValue::of_point({640, 480, 0})},
        {"lastpoint", SvValue::of_point3({0, 0, 0})},
        {"area", SvValue::of_real(0)},
        {"hpname", SvValue::of_str("ANSI31")},
        {"screenboxes", SvValue::of_short(0)},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.name), c.v) << c.name;
    // A running timer has no fixed value to compare with, so only its type and sign are checked.
    SvValue t = get("tdusrtimer");
    EXPECT_EQ(t.type, RTREAL);
    EXPECT_GE(t.r, 0.0);
}

// MENUNAME names the host's base menu, without its extension, until another is set.
TEST_F(SysVars, MenuNameIsTheBaseMenu) {
    std::string menu = get("menuname").s;
    EXPECT_EQ(menu, std::string(PLANX_HOST_DATA) + "/acad");
    // The value has no extension, so the menu file is found by adding one.
    EXPECT_TRUE(std::filesystem::is_regular_file(menu + ".mnu")) << menu;
    // sv_set refuses menuname as read-only; sv_set_str is the host modules' way past that.
    ASSERT_EQ(sv_set_str("menuname", "other"), RTNORM);
    EXPECT_EQ(get("menuname").s, "other");
}

TEST_F(SysVars, TableNamesAreLowerCaseUniqueAndInOrder) {
    std::string_view prev;
    for (const auto& d : sv_table()) {
        std::string_view n = d.name;
        // The strict comparison covers order and uniqueness at once, as two equal names in a row
        // would fail. Starting from an empty view also rules out an empty first name.
        EXPECT_LT(prev, n) << n;
        for (char c : n) EXPECT_FALSE(c >= 'A' && c <= 'Z') << n;
        // The two must agree both ways: a header variable needs a $ name, and a variable kept
        // elsewhere must not have one.
        EXPECT_EQ(d.store == SvStore::Header, std::string_view(d.dxf).starts_with("$")) << n;
        // Compares addresses: the lookup has to return this very row, which is why the loop takes
        // the rows by reference.
        EXPECT_EQ(sv_find(n), &d);
        prev = n;
    }
}

// Every variable reads with its own type, and a writable one takes its own value back.
TEST_F(SysVars, EveryVariableReadsAndTakesItsValueBack) {
    for (const auto& d : sv_table()) {
        SvValue v = get(d.name);
        // Stops at a failed read as well, since get then returns a default value.
        ASSERT_EQ(v.type, d.type) << d.name;
        if (d.flags & kSvReadOnly || d.store == SvStore::Computed) continue;
        // The value written is the one just read, so a default that the variable's own check would
        // refuse shows up here.
        EXPECT_EQ(sv_set(d.name, v), RTNORM) << d.name << " errno " << get_errno();
        EXPECT_EQ(get(d.name), v) << d.name;
    }
}

// A name asked again from the same place finds what its text there names now: one buffer
// changed in place between the asks (same length, other case, unknown names) answers as a copy.
TEST_F(SysVars, ANameAskedFromOneBufferChangedInPlaceFindsItsOwnVariable) {
    // Neighbours such as "snapmode" and "tilemode" have eight letters each, so in the buffer they
    // share both address and length. A lookup that remembered only those two would answer the
    // second name with the first one's variable.
    const char* const names[] = {"snapmode", "tilemode", "SNAPMODE", "tilemodf", "cvport", "osmode",
                                 "cvport",   "nosuch",   "lunits",   "LUNITS",   "",       "snapmode"};
    std::string buffer;
    buffer.reserve(32);  // the text stays where it is
    // The second pass asks names that have all been looked up before, and it starts with
    // "snapmode" right after the same name ended the first.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* n : names) {
            buffer.assign(n);
            // The copy has storage of its own, so its answer does not depend on what the buffer
            // held before.
            const std::string copy(n);
            EXPECT_EQ(sv_find(buffer), sv_find(copy)) << n;
            // For an unknown name such as "nosuch" there is no variable whose name could be
            // compared.
            if (const SvDef* d = sv_find(buffer)) {
                EXPECT_TRUE(planx::db::same_name(d->name, n)) << n;
            }
        }
}

// What reads keep between them (the current viewport, the *ACTIVE entry) follows every change of
// what it comes from: a change made to the header, the *ACTIVE entry or a layout viewport straight
// in the drawing, its undo, a write of the session's and another drawing each read as they stand
// after it (every variable read before each step).
TEST_F(SysVars, ValuesReadFollowChangesMadeStraightInTheDrawing) {
    namespace db = planx::db;
    auto short_of = [](const char* name) { return get(name).i; };
    // Looked up anew on each use, so no id is carried over from one step to the next.
    auto active = [] { return drawing().find_entry("VPORT", "*ACTIVE")->id; };
    // Brackets the edit as one journal step, so that steps(1) in the following row takes back just
    // that edit.
    auto step = [](const std::function<void()>& f) {
        drawing().journal().begin_step("STEP");
        f();
        drawing().journal().end_step();
    };
    drawing().journal().set_enabled(true);
    // The rows build on each other. $LUNITS goes to 4 and its undo brings back the default 2. Snap
    // mode is 1 in the layout viewport but reads 0 once tiled, because the *ACTIVE entry's own
    // change was undone earlier. Pickbox keeps 7 in another drawing, as a session value, and falls
    // back to 3 only at the reset.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* name;
        int expected;
    } steps[] = {
        {"the header's $LUNITS edited",
         [&] { step([] { drawing().edit_header_var("$LUNITS").groups = {{70, std::int16_t{4}}}; }); }, "lunits", 4},
        {"that undone", [] { drawing().journal().steps(1); }, "lunits", 2},
        {"*ACTIVE's snap mode edited",
         [&] { step([&] { db::set_group(drawing().edit_entry(active())->groups(), {75, std::int16_t{1}}); }); },
         "snapmode", 1},
        {"that undone", [] { drawing().journal().steps(1); }, "snapmode", 0},
        {"a session value set", [] { ASSERT_EQ(sv_set_int("pickbox", 7), RTNORM); }, "pickbox", 7},
        {"the layout's model viewport current",
         [] {
             auto e = std::make_unique<db::Entity>();
             e->type = "VIEWPORT";
             e->groups() = {{67, std::int16_t{1}}, {8, std::string("0")}, {10, Point3{5, 5, 0}}, {40, 4.0},
                            {41, 4.0}, {68, std::int16_t{2}}, {69, std::int16_t{2}}};
             // add takes the entity over and gives its id, and place then puts it into the
             // drawing. Both come before cvport is set, which needs a viewport numbered 2 to make
             // current.
             const db::ObjId id = drawing().add(std::move(e));
             drawing().place(id);
             ASSERT_EQ(sv_set_int("tilemode", 0), RTNORM);
             ASSERT_EQ(sv_set_int("cvport", 2), RTNORM);
         },
         "cvport", 2},
        {"that viewport's snap mode set in its view",
         [] {
             const db::ObjId vp = layout_current();
             ASSERT_NE(vp, 0u);
             // The group is set in a local view first; the drawing changes only when
             // set_viewport_view writes that view back.
             db::ViewportView v = layout_view(vp);
             db::set_viewport_view_group(v, {75, std::int16_t{1}});
             db::set_viewport_view(drawing(), vp, v);
         },
         "snapmode", 1},
        {"tiled again", [] { ASSERT_EQ(sv_set_int("tilemode", 1), RTNORM); }, "snapmode", 0},
        {"another drawing", [] { set_drawing(db::Drawing::new_drawing()); }, "pickbox", 7},
        {"the session reset", [] { reset_host(); }, "pickbox", 3},
    };
    for (const auto& s : steps) {
        // The values are thrown away. The reads are there so that anything kept from them is in
        // place before the change and would give a stale answer after it.
        for (const auto& d : sv_table()) get(d.name);
        s.change();
        EXPECT_EQ(short_of(s.name), s.expected) << s.what;
    }
}

TEST_F(SysVars, NamesIgnoreCaseAndUnknownNamesFail) {
    ASSERT_EQ(set_short("LUNITS", 4), RTNORM);
    EXPECT_EQ(get("lunits").i, 4);
    EXPECT_EQ(get("LuNiTs").i, 4);
    resbuf rb{};
    EXPECT_EQ(ads_getvar("nosuchvar", &rb), RTERROR);
    EXPECT_EQ(get_errno(), 83);
    // Cleared so that the second 83 can only come from ads_setvar.
    set_errno(0);
    EXPECT_EQ(set_short("nosuchvar", 1), RTERROR);
    EXPECT_EQ(get_errno(), 83);
    // A null name or buffer has to give an error status and not a crash.
    EXPECT_EQ(ads_getvar(nullptr, &rb), RTERROR);
    EXPECT_EQ(ads_getvar("lunits", nullptr), RTERROR);
    EXPECT_EQ(ads_setvar("lunits", nullptr), RTERROR);
}

TEST_F(SysVars, ReadOnlyVariablesRefuseSetvar) {
    const char* names[] = {"extmin", "extmax", "ucsorg", "ucsxdir", "ucsydir", "ucsname", "viewctr",
                           "viewdir", "viewsize", "target", "cmdactive", "worlducs", "dwgname", "dwgprefix",
                           "savename", "savefile", "cmdnames", "handles", "area", "perimeter", "dimstyle",
                           "screensize", "undoctl", "menuname"};
    for (const char* n : names) {
        // The value offered is the variable's own current one, so neither type nor range can be
        // the reason for the refusal. Errno 20 marks it as read-only.
        SvValue before = get(n);
        set_errno(0);
        EXPECT_EQ(sv_set(n, before), RTERROR) << n;
        EXPECT_EQ(get_errno(), 20) << n;
        EXPECT_EQ(get(n), before) << n;
    }
    // Host modules keep them current; the extents follow the entities only.
    ASSERT_EQ(sv_set_point("ucsorg", {1, 2, 3}), RTNORM);
    // sv_set_point has changed a variable that sv_set refused in the loop above.
    EXPECT_EQ(get("ucsorg"), SvValue::of_point3({1, 2, 3}));
    EXPECT_EQ(sv_set_point("extmin", {1, 2, 3}), RTERROR);
    ASSERT_EQ(sv_set_str("dwgname", "PLAN.DWG"), RTNORM);
    EXPECT_EQ(get("dwgname").s, "PLAN.DWG");
    EXPECT_EQ(sv_set_int("cmdactive", 1), RTERROR);  // follows the hook only
}

TEST_F(SysVars, ValuesOfTheWrongTypeAreRefused) {
    // It is the type that counts, not whether the value could be converted: "2" and 2.0 are
    // refused for lunits although 2 is a valid setting. NaN is a real by type, yet it gets the
    // same errno 84 and not a range error.
    struct Case {
        const char* name;
        std::function<int()> set;
    } cases[] = {
        {"lunits text", [] { return set_str("lunits", "2"); }},
        {"lunits real", [] { return set_real("lunits", 2.0); }},
        {"clayer integer", [] { return set_short("clayer", 0); }},
        {"textsize text", [] { return set_str("textsize", "1"); }},
        {"limmax real", [] { return set_real("limmax", 1.0); }},
        {"ucsfollow point", [] { return set_point("ucsfollow", RT3DPOINT, {1, 0, 0}); }},
        {"textsize NaN", [] { return set_real("textsize", std::numeric_limits<double>::quiet_NaN()); }},
    };
    for (const auto& c : cases) {
        set_errno(0);
        EXPECT_EQ(c.set(), RTERROR) << c.name;
        EXPECT_EQ(get_errno(), 84) << c.name;
    }
    // A string buffer without a string is refused, and so is a type that no variable takes, here
    // an entity name.
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = nullptr;
    EXPECT_EQ(ads_setvar("clayer", &rb), RTERROR);
    rb.restype = RTENAME;
    EXPECT_EQ(ads_setvar("clayer", &rb), RTERROR);
    EXPECT_EQ(get("lunits").i, 2);
}

TEST_F(SysVars, NearTypesAreTaken) {
    ASSERT_EQ(set_short("textsize", 3), RTNORM);  // an integer for a real
    EXPECT_EQ(get("textsize"), SvValue::of_real(3.0));
    resbuf rb{};
    // A long is accepted for a short variable as long as the number fits.
    rb.restype = RTLONG;
    rb.resval.rlong = 3;
    ASSERT_EQ(ads_setvar("lunits", &rb), RTNORM);
    EXPECT_EQ(get("lunits"), SvValue::of_short(3));
    // The buffer is still an RTLONG. 70000 is more than a short can hold, so it fails as out of
    // range with 22 and not as a wrong type with 84.
    rb.resval.rlong = 70000;
    EXPECT_EQ(ads_setvar("osmode", &rb), RTERROR);
    EXPECT_EQ(get_errno(), 22);
    ASSERT_EQ(set_point("snapbase", RT3DPOINT, {1, 2, 3}), RTNORM);  // a 2D variable drops z
    EXPECT_EQ(get("snapbase"), SvValue::of_point({1, 2, 0}));
    ASSERT_EQ(set_point("insbase", RTPOINT, {4, 5, 6}), RTNORM);  // a 2D point lies at z 0
    EXPECT_EQ(get("insbase"), SvValue::of_point3({4, 5, 0}));
    ASSERT_EQ(set_point("lastpoint", RT3DPOINT, {4, 5, 6}), RTNORM);
    EXPECT_EQ(get("lastpoint"), SvValue::of_point3({4, 5, 6}));
}

TEST_F(SysVars, LimitsAreChecked) {
    // Two codes are told apart: 21 where zero is not allowed, as for textsize 0 or an x spacing of
    // 0 in snapunit, and 22 for a number outside the limits, as for lunits 6 or ltscale -1.
    struct Case {
        const char* what;
        std::function<int()> set;
        int err;
    } cases[] = {
        {"lunits 0", [] { return set_short("lunits", 0); }, 22},
        {"lunits 6", [] { return set_short("lunits", 6); }, 22},
        {"luprec 9", [] { return set_short("luprec", 9); }, 22},
        {"aunits 5", [] { return set_short("aunits", 5); }, 22},
        {"angdir 2", [] { return set_short("angdir", 2); }, 22},
        {"expert 6", [] { return set_short("expert", 6); }, 22},
        {"textsize 0", [] { return set_real("textsize", 0); }, 21},
        {"ltscale -1", [] { return set_real("ltscale", -1); }, 22},
        {"filletrad -1", [] { return set_real("filletrad", -1); }, 22},
        {"snapunit 0", [] { return set_point("snapunit", RTPOINT, {0, 1, 0}); }, 21},
    };
    for (const auto& c : cases) {
        set_errno(0);
        EXPECT_EQ(c.set(), RTERROR) << c.what;
        EXPECT_EQ(get_errno(), c.err) << c.what;
    }
    // The refused 0 and 6 have left the default alone. The calls below take the highest allowed
    // values, 5 and 8, one below the refused 6 and 9, and an angle base that may be negative.
    EXPECT_EQ(get("lunits").i, 2);
    EXPECT_EQ(set_short("lunits", 5), RTNORM);
    EXPECT_EQ(set_short("luprec", 8), RTNORM);
    EXPECT_EQ(set_real("angbase", -1.5), RTNORM);
}

TEST_F(SysVars, ClayerRefusesMissingAndFrozenLayers) {
    // Group 70 holds the layer's flags: 1 is frozen and 4 is locked. A locked layer can be made
    // current, a frozen one cannot.
    add_entry("LAYER", "Walls", {{70, std::int16_t{0}}, {62, std::int16_t{1}}});
    add_entry("LAYER", "Frozen", {{70, std::int16_t{1}}, {62, std::int16_t{1}}});
    add_entry("LAYER", "Locked", {{70, std::int16_t{4}}, {62, std::int16_t{1}}});
    struct Case {
        const char* layer;
        int status;
        const char* shown;
    } cases[] = {
        {"walls", RTNORM, "WALLS"}, {"LOCKED", RTNORM, "LOCKED"}, {"0", RTNORM, "0"},
        {"Nowhere", RTERROR, "0"},  {"Frozen", RTERROR, "0"},     {"", RTERROR, "0"},
    };
    for (const auto& c : cases) {
        // Each row starts from layer 0, so a refused name must leave "0" showing.
        set_str("clayer", "0");
        set_errno(0);
        EXPECT_EQ(set_str("clayer", c.layer), c.status) << c.layer;
        if (c.status != RTNORM) {
            EXPECT_EQ(get_errno(), 25) << c.layer;
        }
        EXPECT_EQ(get("clayer").s, c.shown) << c.layer;
    }
    // Set again because the last row left layer 0 current. One layer now has three spellings:
    // "walls" as given, "WALLS" as read back and "Walls" in the header.
    set_str("clayer", "walls");
    const auto* g = header_group("$CLAYER", 8);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(*g->str(), "Walls");  // the entry's own spelling goes to the file
}

TEST_F(SysVars, CecolorIsText) {
    // The header stores a number, with 256 for BYLAYER and 0 for BYBLOCK. As text, "0" and "256"
    // are refused all the same, so these two are reached by name only. Colour names work too:
    // "red" is stored as 1 and reads back as "1".
    struct Case {
        const char* text;
        int status;
        const char* shown;
        int stored;
    } cases[] = {
        {"BYLAYER", RTNORM, "BYLAYER", 256}, {"bylayer", RTNORM, "BYLAYER", 256},
        {"ByBlock", RTNORM, "BYBLOCK", 0},   {"1", RTNORM, "1", 1},
        {"255", RTNORM, "255", 255},         {"red", RTNORM, "1", 1},
        {"Blue", RTNORM, "5", 5},            {"0", RTERROR, "", 0},
        {"256", RTERROR, "", 0},             {"abc", RTERROR, "", 0},
        {"", RTERROR, "", 0},                {"1.5", RTERROR, "", 0},
        {"-1", RTERROR, "", 0},
    };
    for (const auto& c : cases) {
        set_errno(0);
        EXPECT_EQ(set_str("cecolor", c.text), c.status) << c.text;
        if (c.status != RTNORM) {
            EXPECT_EQ(get_errno(), 27) << c.text;
            // The last two columns mean nothing for a refused text, so they are not checked.
            continue;
        }
        EXPECT_EQ(get("cecolor").s, c.shown) << c.text;
        const auto* g = header_group("$CECOLOR", 62);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->value, planx::db::Value{static_cast<std::int16_t>(c.stored)}) << c.text;
    }
}

TEST_F(SysVars, CeltypeAndTextstyleMustExist) {
    EXPECT_EQ(set_str("celtype", "DASHED"), RTERROR);
    EXPECT_EQ(get_errno(), 26);
    // The same linetype is accepted once its entry exists, whatever the case: stored as "Dashed",
    // asked for as "dashed", read as "DASHED".
    add_entry("LTYPE", "Dashed");
    EXPECT_EQ(set_str("celtype", "dashed"), RTNORM);
    EXPECT_EQ(get("celtype").s, "DASHED");
    // BYLAYER and BYBLOCK are accepted although the test adds no entry for either.
    EXPECT_EQ(set_str("celtype", "bylayer"), RTNORM);
    EXPECT_EQ(get("celtype").s, "BYLAYER");
    EXPECT_EQ(set_str("celtype", "byblock"), RTNORM);
    EXPECT_EQ(set_str("textstyle", "ROMANS"), RTERROR);
    EXPECT_EQ(get_errno(), 28);
    // Text styles follow the same rule as linetypes but have their own error, 28 where a linetype
    // gives 26.
    add_entry("STYLE", "romans");
    EXPECT_EQ(set_str("textstyle", "ROMANS"), RTNORM);
    EXPECT_EQ(get("textstyle").s, "ROMANS");
}

TEST_F(SysVars, DrawingVariablesLiveInTheHeader) {
    struct Case {
        const char* name;
        SvValue v;
        const char* dxf;
        int code;
        planx::db::Value stored;
    } cases[] = {
        {"lunits", SvValue::of_short(4), "$LUNITS", 70, std::int16_t{4}},
        {"textsize", SvValue::of_real(0.5), "$TEXTSIZE", 40, 0.5},
        {"angbase", SvValue::of_real(0.25), "$ANGBASE", 50, 0.25},
        {"clayer", SvValue::of_str("0"), "$CLAYER", 8, std::string("0")},
        {"textstyle", SvValue::of_str("standard"), "$TEXTSTYLE", 7, std::string("STANDARD")},
        {"insbase", SvValue::of_point3({1, 2, 3}), "$INSBASE", 10, Point3{1, 2, 3}},
        {"limmax", SvValue::of_point({24, 18, 0}), "$LIMMAX", 10, Point3{24, 18, 0}},
        {"elevation", SvValue::of_real(2.5), "$ELEVATION", 40, 2.5},
        {"dimblk", SvValue::of_str("DOT"), "$DIMBLK", 1, std::string("DOT")},
        {"osmode", SvValue::of_short(33), "$OSMODE", 70, std::int16_t{33}},
    };
    for (const auto& c : cases) {
        // The stored form can differ from the one given: "standard" goes to the header as
        // "STANDARD", and the 2D limmax as a 3D point with z 0.
        ASSERT_EQ(sv_set_internal(c.name, c.v), RTNORM) << c.name;
        const auto* g = header_group(c.dxf, c.code);
        ASSERT_NE(g, nullptr) << c.name;
        EXPECT_EQ(g->value, c.stored) << c.name;
    }
    // Session variables stay out of the drawing.
    ASSERT_EQ(set_short("cmdecho", 0), RTNORM);
    ASSERT_EQ(set_short("expert", 3), RTNORM);
    EXPECT_EQ(drawing().header_var("$CMDECHO"), nullptr);
    EXPECT_EQ(drawing().header_var("$EXPERT"), nullptr);
    // The ten rows name ten different header variables. The count matches only if the header
    // started empty, each row added one variable, and cmdecho and expert added none.
    EXPECT_EQ(drawing().header().size(), std::size(cases));
}

TEST_F(SysVars, HeaderReadFromAFileGivesTheValues) {
    // Edits the header directly, as reading a file would, so none of the checks made on setting a
    // variable apply.
    auto h = [](const char* name) -> planx::db::HeaderVar& { return drawing().edit_header_var(name); };
    h("$LUNITS").groups = {{70, std::int16_t{4}}};
    h("$CLAYER").groups = {{8, std::string("Walls")}};
    h("$CECOLOR").groups = {{62, std::int16_t{3}}};
    h("$INSBASE").groups = {{10, Point3{100, 50, 7}}};
    h("$LIMMAX").groups = {{10, Point3{24, 18, 0}}};
    h("$TEXTSIZE").groups = {{1, std::string("junk")}};  // a group of another type: default
    h("$LUPREC").groups = {{70, std::int16_t{99}}};         // out of range: default
    h("$AUNITS").groups = {{70, std::int16_t{-1}}};
    EXPECT_EQ(get("lunits").i, 4);
    // No layer of this name was added: existence is checked when clayer is set, not when it is
    // read.
    EXPECT_EQ(get("clayer").s, "WALLS");
    EXPECT_EQ(get("cecolor").s, "3");
    EXPECT_EQ(get("insbase"), SvValue::of_point3({100, 50, 7}));
    EXPECT_EQ(get("limmax"), SvValue::of_point({24, 18, 0}));
    EXPECT_EQ(get("textsize").r, 0.2);
    EXPECT_EQ(get("luprec").i, 4);
    EXPECT_EQ(get("aunits").i, 0);
    // The -1 arguments ask for the current units and precision, so both calls depend on the
    // defaults that replaced 99 and -1 above.
    char buf[ADS_MAXFMT + 1];
    EXPECT_EQ(ads_rtos(1.5, -1, -1, buf), RTNORM);  // current units stay usable
    EXPECT_EQ(ads_angtos(1.5, -1, -1, buf), RTNORM);
    // 300 is beyond the highest colour number, and the reading falls back to the default.
    drawing().edit_header_var("$CECOLOR").groups = {{62, std::int16_t{300}}};
    EXPECT_EQ(get("cecolor").s, "BYLAYER");
    // A new drawing brings its own values; session values stay.
    set_short("cmdecho", 0);
    set_drawing(planx::db::Drawing::new_drawing());
    EXPECT_EQ(get("lunits").i, 2);
    EXPECT_EQ(get("cmdecho").i, 0);
}

TEST_F(SysVars, ViewAndSnapLiveInTheActiveViewport) {
    ASSERT_EQ(set_short("snapmode", 1), RTNORM);
    ASSERT_EQ(set_real("snapang", 0.5), RTNORM);
    ASSERT_EQ(set_point("snapbase", RTPOINT, {2, 3, 0}), RTNORM);
    const auto* vp = drawing().find_entry("VPORT", "*ACTIVE");
    ASSERT_NE(vp, nullptr);
    // In a VPORT entry, group 75 is snap on or off, 50 the snap angle and 13 the snap base point.
    EXPECT_EQ(planx::db::group_int(vp->groups(), 75), 1);
    EXPECT_EQ(planx::db::group_real(vp->groups(), 50), 0.5);
    EXPECT_EQ(planx::db::group_point(vp->groups(), 13), (Point3{2, 3, 0}));
    // The view centre is kept in display terms and handed out in the UCS.
    sv_set_point("ucsorg", {1, 1, 0});
    // The stored centre is still (6.5, 4.5). With the UCS origin at (1, 1) it reads as (5.5, 3.5).
    EXPECT_EQ(get("viewctr"), SvValue::of_point3({5.5, 3.5, 0}));
    EXPECT_EQ(get("worlducs").i, 0);
    ASSERT_EQ(sv_set_point("viewctr", {0, 0, 0}), RTNORM);
    // The way back adds the origin, so (0, 0) in the UCS is stored as (1, 1). The pointer taken
    // earlier is used again, which relies on the entry being changed in place.
    EXPECT_EQ(planx::db::group_point(vp->groups(), 12), (Point3{1, 1, 0}));
}

TEST_F(SysVars, WithoutAViewportTheSessionKeepsThem) {
    // A bare Drawing, unlike one from new_drawing, has no *ACTIVE entry, so snapmode has to be
    // kept elsewhere.
    set_drawing(std::make_unique<planx::db::Drawing>());
    EXPECT_EQ(get("snapmode").i, 0);
    ASSERT_EQ(set_short("snapmode", 1), RTNORM);
    EXPECT_EQ(get("snapmode").i, 1);
    // Reading still gives the default name, while setting that same name fails because there is no
    // layer to find.
    EXPECT_EQ(get("clayer").s, "0");
    EXPECT_EQ(set_str("clayer", "0"), RTERROR);  // no layer table at all
}

TEST_F(SysVars, ErrnoAndCmdactiveFollowTheHost) {
    set_errno(35);
    EXPECT_EQ(get("errno").i, 35);
    // Setting the variable changes the host's errno itself and not a separate copy.
    ASSERT_EQ(set_short("errno", 0), RTNORM);
    EXPECT_EQ(get_errno(), 0);
    int state = 0;
    // The hook captures state by reference. The later changes show only because the hook is asked
    // at each read: 1 | 8 gives 9, and then 0.
    sv_set_cmdactive_hook([&state] { return state; });
    state = 1 | 8;
    EXPECT_EQ(get("cmdactive").i, 9);
    state = 0;
    EXPECT_EQ(get("cmdactive").i, 0);
}

TEST_F(SysVars, TypedShortcutsForHostModules) {
    EXPECT_EQ(sv_get_int("luprec"), 4);
    // A getter of the wrong type gives 0 and does not convert; textsize is 0.2 here.
    EXPECT_EQ(sv_get_int("textsize"), 0);  // not an integer variable
    EXPECT_EQ(sv_get_real("textsize"), 0.2);
    EXPECT_EQ(sv_get_str("clayer"), "0");
    EXPECT_EQ(sv_get_point("limmax"), (Point3{12, 9, 0}));
    // An unknown name gives 0 as well, so only errno tells it from a real zero.
    EXPECT_EQ(sv_get_int("nosuch"), 0);
    EXPECT_EQ(get_errno(), 83);
    EXPECT_EQ(sv_set_int("luprec", 2), RTNORM);
    EXPECT_EQ(sv_set_int("luprec", 40000), RTERROR);  // beyond a short
    // sv_set refuses viewsize as read-only, but the typed setter takes it.
    EXPECT_EQ(sv_set_real("viewsize", 12.0), RTNORM);
    EXPECT_EQ(sv_set_point("snapbase", {1, 2, 3}), RTNORM);
    EXPECT_EQ(get("snapbase"), SvValue::of_point({1, 2, 0}));
    EXPECT_EQ(sv_set_point("nosuch", {1, 2, 3}), RTERROR);
    EXPECT_EQ(sv_set_str("textstyle", "missing"), RTERROR);  // checks stay
    EXPECT_EQ(get_errno(), 28);
}

TEST_F(SysVars, WorlducsFollowsTheUcs) {
    EXPECT_EQ(get("worlducs").i, 1);
    // The two axes are set one at a time. In between, x and y are both (0, 1, 0), so worlducs is
    // read only after the second call has completed the quarter turn.
    sv_set_point("ucsxdir", {0, 1, 0});
    sv_set_point("ucsydir", {-1, 0, 0});
    EXPECT_EQ(get("worlducs").i, 0);
    sv_set_point("ucsxdir", {1, 0, 0});
    sv_set_point("ucsydir", {0, 1, 0});
    EXPECT_EQ(get("worlducs").i, 1);
}

TEST_F(SysVars, UndoPutsTheValueBackAndRedoSetsItAgain) {
    struct Case {
        const char* name;
        SvValue changed;
    } cases[] = {
        {"lunits", SvValue::of_short(4)},         // header, absent before
        {"snapmode", SvValue::of_short(1)},       // viewport group
        {"cmdecho", SvValue::of_short(0)},        // session
        {"clayer", SvValue::of_str("0")},
    };
    // Taken once for the whole test, which holds because the drawing is not replaced here.
    planx::db::Journal& journal = drawing().journal();
    for (const auto& c : cases) {
        SvValue before = get(c.name);
        // A header variable that was absent has to be gone after the undo, not just back at its
        // default. For clayer the value is "0" before and after, so the size is what shows the
        // undo.
        auto header_before = drawing().header().size();
        ASSERT_EQ(sv_set(c.name, c.changed), RTNORM) << c.name;
        SvValue after = get(c.name);
        journal.steps(1);
        EXPECT_EQ(get(c.name), before) << c.name;
        EXPECT_EQ(drawing().header().size(), header_before) << c.name;
        journal.redo();
        EXPECT_EQ(get(c.name), after) << c.name;
        // Again: a change undone and redone before keeps both values.
        journal.steps(1);
        EXPECT_EQ(get(c.name), before) << c.name;
        journal.redo();
        EXPECT_EQ(get(c.name), after) << c.name;
        // Leaves the variable as it was found, so the next row starts from an unchanged drawing.
        journal.steps(1);
    }
    // A header variable read from a file keeps its place.
    drawing().edit_header_var("$LUNITS").groups = {{70, std::int16_t{3}}};
    drawing().edit_header_var("$LUPREC").groups = {{70, std::int16_t{2}}};
    // Forgets the two edits above, so that steps(1) can only take back the change to lunits.
    journal.clear();
    sv_set_int("lunits", 5);
    journal.steps(1);
    // An undo that removed the variable and appended it again would leave $LUPREC first.
    EXPECT_EQ(drawing().header()[0].name, "$LUNITS");
    EXPECT_EQ(get("lunits").i, 3);
}

}  // namespace
