// Paper space and views over a layout with two model viewports: what each command and option
// sets, read back through getvar and through the viewports' "ACAD" data, kept by a save and a
// reload, and read the same by an outside reader; picks and windows in turned, perspective and
// clipped views; the viewports' frozen layers.
#include "cmd_fixture.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/dxf/dxf.h"
#include "host/files/sld_slide.h"
#include "support/dxf_out.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;

// A viewport's "ACAD" data as the program reads it (the MVIEW list of R12).
struct Mview {
    Point3 target{}, dir{};
    double twist = 0, height = 0, cx = 0, cy = 0, lens = 0, front = 0, back = 0;
    int mode = 0, hide_plot = 0;
    std::vector<std::string> frozen;
};

// getvar as the program calls it.
resbuf var(const char* name) {
    resbuf rb{};
    EXPECT_EQ(ads_getvar(name, &rb), RTNORM) << name;
    return rb;
}
double var_real(const char* name) { return var(name).resval.rreal; }
int var_int(const char* name) { return var(name).resval.rint; }
Point3 var_point(const char* name) {
    resbuf rb = var(name);
    return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
}

class ViewTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        send({S("_.LAYER"), S("_New"), S("A,B"), kEnter});
        // A floor line on A, a post on B standing at x 2, and a line far behind on A.
        send({S("_.LAYER"), S("_Set"), S("A"), kEnter});
        send({S("_.LINE"), P3(0, 0, 0), P3(10, 0, 0), kEnter});
        floor = last()->id;
        send({S("_.LAYER"), S("_Set"), S("B"), kEnter});
        send({S("_.LINE"), P3(2, 0, 0), P3(2, 0, 5), kEnter});
        post = last()->id;
        send({S("_.LAYER"), S("_Set"), S("0"), kEnter});
        sv_set_int("tilemode", 0);
        ASSERT_EQ(send({S("_.MVIEW"), P(1, 1), P(5, 4)}), RTNORM) << transcript().text();
        ASSERT_EQ(send({S("_.MVIEW"), P(6, 1), P(10, 4)}), RTNORM) << transcript().text();
        transcript().clear();
    }

    db::ObjId floor = 0, post = 0;

    bool name_of(int id, ads_name out) {
        db::ResbufPtr filter(ads_buildlist(RTDXF0, "VIEWPORT", 69, id, 0));
        ads_name ss;
        bool ok = ads_ssget("_X", nullptr, nullptr, filter.get(), ss) == RTNORM && ads_ssname(ss, 0, out) == RTNORM;
        if (ok) ads_ssfree(ss);
        return ok;
    }
    // Groups of the VIEWPORT as ads_entget gives them.
    std::map<int, resbuf> groups(int id) {
        std::map<int, resbuf> out;
        ads_name n;
        if (!name_of(id, n)) return out;
        db::ResbufPtr list(ads_entget(n));
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
            if (rb->restype != RTSTR && !out.count(rb->restype)) out[rb->restype] = *rb;
        return out;
    }
    Mview mview(int id) {
        Mview m;
        ads_name n;
        if (!name_of(id, n)) {
            ADD_FAILURE() << "no viewport " << id;
            return m;
        }
        db::ResbufPtr apps(ads_buildlist(RTSTR, "ACAD", 0));
        db::ResbufPtr list(ads_entgetx(n, apps.get()));
        std::vector<const resbuf*> x;
        const resbuf* rb = list.get();
        while (rb && !(rb->restype == 1000 && std::string(rb->resval.rstring) == "MVIEW")) rb = rb->rbnext;
        for (; rb; rb = rb->rbnext) x.push_back(rb);
        EXPECT_GE(x.size(), 31u) << "MVIEW data of viewport " << id;
        if (x.size() >= 31) {
            auto pt = [&](std::size_t i) {
                return Point3{x[i]->resval.rpoint[0], x[i]->resval.rpoint[1], x[i]->resval.rpoint[2]};
            };
            m.target = pt(3);
            m.dir = pt(4);
            m.twist = x[5]->resval.rreal;
            m.height = x[6]->resval.rreal;
            m.cx = x[7]->resval.rreal;
            m.cy = x[8]->resval.rreal;
            m.lens = x[9]->resval.rreal;
            m.front = x[10]->resval.rreal;
            m.back = x[11]->resval.rreal;
            m.mode = x[12]->resval.rint;
            m.hide_plot = x[27]->resval.rint;
            for (std::size_t i = 29; i < x.size() && x[i]->restype == 1003; ++i) m.frozen.push_back(x[i]->resval.rstring);
        }
        return m;
    }
    // The entity a pick at a UCS point finds in the current view (0 for none).
    db::ObjId pick(const Point3& at) {
        resbuf* filter = nullptr;
        ads_name ss;
        ads_point p = {at[0], at[1], at[2]};
        if (ads_ssget(nullptr, p, nullptr, filter, ss) != RTNORM) return 0;
        ads_name e;
        ads_ssname(ss, 0, e);
        ads_ssfree(ss);
        return static_cast<db::ObjId>(e[0]);
    }
    std::vector<db::ObjId> window(const Point3& a, const Point3& b) {
        ads_name ss;
        ads_point p = {a[0], a[1], a[2]}, q = {b[0], b[1], b[2]};
        std::vector<db::ObjId> out;
        if (ads_ssget("_W", p, q, nullptr, ss) != RTNORM) return out;
        int32_t n = 0;
        ads_sslength(ss, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(ss, i, e);
            out.push_back(static_cast<db::ObjId>(e[0]));
        }
        ads_ssfree(ss);
        return out;
    }
};

// ---- each option: the variables it sets, the viewport's data, a save and a reload ----

struct Want {
    const char* var;
    resbuf value;
};
resbuf real(double v) {
    resbuf r{};
    r.restype = RTREAL;
    r.resval.rreal = v;
    return r;
}
resbuf shrt(int v) {
    resbuf r{};
    r.restype = RTSHORT;
    r.resval.rint = static_cast<short>(v);
    return r;
}
resbuf pt(double x, double y, double z) {
    resbuf r{};
    r.restype = RT3DPOINT;
    r.resval.rpoint[0] = x;
    r.resval.rpoint[1] = y;
    r.resval.rpoint[2] = z;
    return r;
}

struct Option {
    const char* label;
    int cvport;                       // the viewport current while it runs
    std::function<void()> before;     // anything the row needs first
    std::vector<A> answers;
    std::vector<Want> want;
};

class Options : public ViewTest, public ::testing::WithParamInterface<Option> {};

void expect_value(const char* name, const resbuf& want) {
    resbuf got = var(name);
    if (want.restype == RTREAL) {
        EXPECT_NEAR(got.resval.rreal, want.resval.rreal, 1e-9) << name;
    } else if (want.restype == RTSHORT) {
        EXPECT_EQ(got.resval.rint, want.resval.rint) << name;
    } else {
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.resval.rpoint[i], want.resval.rpoint[i], 1e-9) << name << " " << i;
    }
}

// What ezdxf reads of the viewports of a file, one line each (tools/dxfviewports.py).
std::vector<std::string> outside_viewports(const std::string& path) {
    std::string cmd = "/usr/bin/python3 " PLANX_SOURCE_DIR "/tools/dxfviewports.py " + path;
    std::vector<std::string> lines;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return lines;
    char buf[1024];
    while (fgets(buf, sizeof buf, f)) {
        std::string l = buf;
        while (!l.empty() && l.back() == '\n') l.pop_back();
        lines.push_back(l);
    }
    pclose(f);
    return lines;
}

TEST_P(Options, SetTheViewOfTheCurrentViewportOnly) {
    const Option& o = GetParam();
    if (o.before) o.before();
    sv_set_int("cvport", o.cvport);
    ASSERT_EQ(sv_get_int("cvport"), o.cvport);
    std::map<int, Mview> others;
    for (int id : {1, 2, 3})
        if (id != o.cvport) others[id] = mview(id);
    ASSERT_EQ(send(o.answers), RTNORM) << transcript().text();
    EXPECT_FALSE(cmd_active());
    // The empty call the program sends after a view command changes nothing.
    EXPECT_EQ(send({}), RTNORM);
    for (const Want& w : o.want) expect_value(w.var, w.value);

    // The viewport's data shows the same view, in the WCS.
    Mview m = mview(o.cvport);
    SvValue dir, target, ctr;
    sv_get_stored("viewdir", dir);
    sv_get_stored("target", target);
    sv_get_stored("viewctr", ctr);
    expect_point(m.dir, dir.p);
    expect_point(m.target, target.p);
    EXPECT_NEAR(m.cx, ctr.p[0], 1e-9);
    EXPECT_NEAR(m.cy, ctr.p[1], 1e-9);
    EXPECT_NEAR(m.height, var_real("viewsize"), 1e-9);
    EXPECT_EQ(m.mode, var_int("viewmode"));
    EXPECT_NEAR(m.lens, var_real("lenslength"), 1e-9);
    EXPECT_NEAR(m.front, var_real("frontz"), 1e-9);
    EXPECT_NEAR(m.back, var_real("backz"), 1e-9);
    EXPECT_NEAR(m.twist, var_real("viewtwist") * 180 / kPi, 1e-9) << "degrees, as R12 wrote them";
    // The other viewports keep their views.
    for (auto& [id, before] : others) {
        Mview now = mview(id);
        expect_point(now.dir, before.dir);
        EXPECT_EQ(now.height, before.height) << id;
        EXPECT_EQ(now.mode, before.mode) << id;
    }

    // Saved and read again: the same viewports, the same variables.
    std::map<int, Mview> saved;
    for (int id : {1, 2, 3}) saved[id] = mview(id);
    std::string path = planx::test::dxf_out(std::string("views-") + o.label + ".dxf");
    ASSERT_FALSE(dxf::dxf_write(drawing(), path).has_value());
    auto back = dxf::dxf_read(path);
    ASSERT_TRUE(back.ok()) << back.error.text();
    set_drawing(std::move(back.drawing));
    sv_set_int("cvport", o.cvport);
    for (const Want& w : o.want) expect_value(w.var, w.value);
    for (int id : {1, 2, 3}) {
        Mview m2 = mview(id);
        expect_point(m2.dir, saved[id].dir);
        expect_point(m2.target, saved[id].target);
        EXPECT_EQ(m2.height, saved[id].height) << id;
        EXPECT_EQ(m2.cx, saved[id].cx) << id;
        EXPECT_EQ(m2.mode, saved[id].mode) << id;
        EXPECT_EQ(m2.frozen, saved[id].frozen) << id;
    }

    // Another program reads the same viewports.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ezdxf";
    std::vector<std::string> outside = outside_viewports(path);
    ASSERT_EQ(outside.size(), 3u);
    for (const std::string& line : outside) {
        std::istringstream in(line);
        int id;
        double cx, cy, w, h, dx, dy, dz, vh, vcx, vcy;
        std::string frozen;
        in >> id >> cx >> cy >> w >> h >> dx >> dy >> dz >> vh >> vcx >> vcy >> frozen;
        std::map<int, resbuf> g = groups(id);
        EXPECT_NEAR(cx, g[10].resval.rpoint[0], 1e-6) << line;
        EXPECT_NEAR(cy, g[10].resval.rpoint[1], 1e-6) << line;
        EXPECT_NEAR(w, g[40].resval.rreal, 1e-6) << line;
        EXPECT_NEAR(h, g[41].resval.rreal, 1e-6) << line;
        Mview m2 = mview(id);
        EXPECT_NEAR(dx, m2.dir[0], 1e-6) << line;
        EXPECT_NEAR(dy, m2.dir[1], 1e-6) << line;
        EXPECT_NEAR(dz, m2.dir[2], 1e-6) << line;
        EXPECT_NEAR(vh, m2.height, 1e-6) << line;
        EXPECT_NEAR(vcx, m2.cx, 1e-6) << line;
        EXPECT_NEAR(vcy, m2.cy, 1e-6) << line;
        std::string names;
        for (const auto& f : m2.frozen) names += (names.empty() ? "" : ",") + f;
        EXPECT_EQ(frozen, names.empty() ? "-" : names) << line;
    }
}

const double kEye = 15;  // |(-10, -10, 5)|

const Option kOptions[] = {
    // The view is the viewport's height (3) over the factor: one paper unit shows 50 units.
    {"zoom_xp", 2, nullptr, {S("_.ZOOM"), S("0.020000xp")}, {{"viewsize", real(150)}}},
    {"zoom_center", 2, nullptr, {S("_.ZOOM"), S("_Ce"), P(5, 5), kEnter}, {{"viewctr", pt(5, 5, 0)}}},
    // The viewport is 4 by 3: a window 8 wide needs a view 6 high.
    {"zoom_window", 3, nullptr, {S("_.ZOOM"), S("_Window"), P(0, 0), P(8, 2)},
     {{"viewctr", pt(4, 1, 0)}, {"viewsize", real(6)}}},
    // Seen from the front, the drawing is 10 wide and 5 high: 7.5 high at 4 by 3, centred at z 2.5.
    {"vpoint", 3, nullptr, {S("_.VPOINT"), S("0,-1,0")},
     {{"viewdir", pt(0, -1, 0)}, {"viewmode", shrt(0)}, {"viewctr", pt(5, 0, 2.5)}, {"viewsize", real(7.5)}}},
    // Typed in the UCS (turned 90 degrees) when WORLDVIEW is 0: the view looks along world Y.
    {"vpoint_ucs", 2,
     [] {
         sv_set_int("worldview", 0);
         ads_command(RTSTR, "_.UCS", RTSTR, "Z", RTREAL, 90.0, RTNONE);
     },
     {S("_.VPOINT"), S("1,0,0")},
     {{"viewdir", pt(1, 0, 0)}}},
    {"dview_perspective", 2, nullptr,
     {S("_.DVIEW"), S("_Last"), kEnter, S("_Points"), P3(10, 10, 0), P3(0, 0, 5), S("_Distance"), kEnter, S("_Zoom"),
      R(35), kEnter},
     {{"target", pt(10, 10, 0)}, {"viewdir", pt(-10, -10, 5)}, {"viewmode", shrt(1)}, {"lenslength", real(35)},
      {"viewctr", pt(10, 10, 0)}, {"viewsize", real(kEye * 24 / 35)}}},
    // A section: the camera on the line, the front plane at it, the back one 120 behind the target.
    {"dview_section", 3, nullptr,
     {S("_.DVIEW"), S("_Last"), kEnter, S("_Points"), P3(10, 0, 1), P3(0, 0, 1), S("_Clip"), S("_Back"), R(-120),
      S("_Clip"), S("_Front"), R(10), kEnter},
     {{"viewdir", pt(-10, 0, 0)}, {"viewmode", shrt(2 | 4 | 16)}, {"frontz", real(10)}, {"backz", real(-120)}}},
    {"dview_twist", 2, nullptr, {S("_.DVIEW"), kEnter, S("_TWist"), R(30), kEnter}, {{"viewtwist", real(kPi / 6)}}},
    {"dview_off", 2, nullptr, {S("_.DVIEW"), kEnter, S("_Distance"), R(20), S("_Off"), kEnter},
     {{"viewmode", shrt(0)}, {"viewdir", pt(0, 0, 20)}}},
    {"dview_clip_off", 3, nullptr, {S("_.DVIEW"), kEnter, S("_Clip"), S("_Back"), R(-5), S("_Clip"), S("_Off"), kEnter},
     {{"viewmode", shrt(0)}, {"backz", real(-5)}}},
    {"dview_undo", 2, nullptr, {S("_.DVIEW"), kEnter, S("_TWist"), R(30), S("_Undo"), kEnter}, {{"viewtwist", real(0)}}},
    // The paper view: 9 high at first, the overall viewport follows it.
    {"paper_zoom", 1, nullptr, {S("_.ZOOM"), S("2x")}, {{"viewsize", real(4.5)}}},
};

INSTANTIATE_TEST_SUITE_P(All, Options, ::testing::ValuesIn(kOptions),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- the viewport model ----

TEST_F(CmdTest, TheFirstLayoutMakesThePaperViewport) {
    EXPECT_EQ(sv_get_int("cvport"), 2);
    sv_set_int("tilemode", 0);
    EXPECT_EQ(sv_get_int("cvport"), 1);
    db::ResbufPtr filter(ads_buildlist(RTDXF0, "VIEWPORT", 0));
    ads_name ss;
    ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, filter.get(), ss), RTNORM);
    int32_t n = 0;
    ads_sslength(ss, &n);
    EXPECT_EQ(n, 1);
    ads_name e;
    ads_ssname(ss, 0, e);
    ads_ssfree(ss);
    db::ResbufPtr list(ads_entget(e));
    std::map<int, int> ints;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 67 || rb->restype == 68 || rb->restype == 69) ints[rb->restype] = rb->resval.rint;
    EXPECT_EQ(ints[67], 1);
    EXPECT_EQ(ints[68], 1);
    EXPECT_EQ(ints[69], 1);
    // The paper view is its own: zooming it leaves the tiled view as it was.
    ASSERT_EQ(send({S("_.ZOOM"), S("2x")}), RTNORM);
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 4.5);
    sv_set_int("tilemode", 1);
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 9);
    EXPECT_EQ(sv_get_int("cvport"), 2);
    // Back in the layout its paper space is current again, and no second viewport is made.
    sv_set_int("tilemode", 0);
    EXPECT_EQ(sv_get_int("cvport"), 1);
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 4.5);
}

TEST_F(ViewTest, MviewMakesTheNextIdWithTheModelViewOnOnlyInThePaperView) {
    std::map<int, resbuf> a = groups(2), b = groups(3);
    EXPECT_EQ(a[69].resval.rint, 2);
    EXPECT_EQ(b[69].resval.rint, 3);
    EXPECT_EQ(a[68].resval.rint, 2);
    EXPECT_EQ(b[68].resval.rint, 3);
    expect_point({a[10].resval.rpoint[0], a[10].resval.rpoint[1], 0}, {3, 2.5, 0});
    EXPECT_DOUBLE_EQ(a[40].resval.rreal, 4);
    EXPECT_DOUBLE_EQ(a[41].resval.rreal, 3);
    // The tiled view's height and direction.
    Mview m = mview(2);
    EXPECT_DOUBLE_EQ(m.height, 9);
    expect_point(m.dir, {0, 0, 1});
    // One made far outside the paper view is on but off screen until a zoom shows it.
    ASSERT_EQ(send({S("_.MVIEW"), P(100, 100), P(104, 103)}), RTNORM);
    ads_name last_vp;
    ads_entlast(last_vp);
    auto status = [&] {
        db::ResbufPtr l(ads_entget(last_vp));
        int s = 0;
        for (resbuf* rb = l.get(); rb; rb = rb->rbnext)
            if (rb->restype == 68) s = rb->resval.rint;
        return s;
    };
    EXPECT_EQ(status(), -1);
    ASSERT_EQ(send({S("_.ZOOM"), S("_Extents")}), RTNORM);
    EXPECT_EQ(status(), 4);
    // Hideplot marks the last one.
    ASSERT_EQ(send({S("_.MVIEW"), S("_Hideplot"), S("_On"), S("_Last"), kEnter}), RTNORM);
    EXPECT_EQ(mview(4).hide_plot, 1);
    EXPECT_EQ(mview(2).hide_plot, 0);
    // ads_vports lists the paper viewport and the three model ones, the current first.
    resbuf* ports = nullptr;
    const int rc = ads_vports(&ports);
    db::ResbufPtr list(ports);
    ASSERT_EQ(rc, RTNORM);
    std::vector<int> ids;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext->rbnext->rbnext) ids.push_back(rb->resval.rint);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ViewTest, ACopiedViewportIsOneOfItsOwn) {
    ads_name two;
    ASSERT_TRUE(name_of(2, two));
    ASSERT_EQ(send({S("_.COPY"), E(two), kEnter, P(0, 0), P(0, 4)}), RTNORM) << transcript().text();
    std::map<int, resbuf> copy = groups(4);
    ASSERT_FALSE(copy.empty()) << "the copy takes the next id";
    EXPECT_DOUBLE_EQ(copy[10].resval.rpoint[1], 6.5);
    EXPECT_EQ(groups(2)[69].resval.rint, 2);
    EXPECT_EQ(mview(4).height, mview(2).height) << "with the same view";
}

TEST_F(ViewTest, MspaceMakesTheLastViewportCurrentAndPspaceThePaper) {
    ASSERT_EQ(send({S("_.MSPACE")}), RTNORM);
    EXPECT_EQ(sv_get_int("cvport"), 3);
    EXPECT_EQ(sv_get_real("viewsize"), 9.0) << "the viewport's own view";
    ASSERT_EQ(send({S("_.PSPACE")}), RTNORM);
    EXPECT_EQ(sv_get_int("cvport"), 1);
    // With both viewports off there is no model space to go to.
    ASSERT_EQ(send({S("_.MVIEW"), S("_OFF"), S("_ALL"), kEnter}), RTNORM) << transcript().text();
    EXPECT_EQ(send({S("_.MSPACE")}), RTERROR);
    EXPECT_EQ(sv_get_int("cvport"), 1);
}

TEST_F(ViewTest, ADrawingOpenedInALayoutStartsInPaperSpace) {
    sv_set_int("cvport", 2);
    ASSERT_EQ(send({S("_.ZOOM"), S("2x")}), RTNORM);
    std::string path = planx::test::dxf_out("views-reopened.dxf");
    ASSERT_FALSE(dxf::dxf_write(drawing(), path).has_value());
    auto back = dxf::dxf_read(path);
    ASSERT_TRUE(back.ok()) << back.error.text();
    set_drawing(std::move(back.drawing));
    EXPECT_EQ(sv_get_int("tilemode"), 0);
    EXPECT_EQ(sv_get_int("cvport"), 1);
    ASSERT_EQ(send({S("_.MSPACE")}), RTNORM);
    EXPECT_EQ(sv_get_int("cvport"), 3);
    sv_set_int("cvport", 2);
    EXPECT_DOUBLE_EQ(sv_get_real("viewsize"), 4.5) << "viewport 2 keeps its zoom";
}

TEST_F(ViewTest, EntitiesMadeInPaperSpaceStayThere) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(1, 1), kEnter}), RTNORM);
    EXPECT_TRUE(db::entity_in_paper_space(*last()));
    ASSERT_EQ(send({S("_.MSPACE")}), RTNORM);
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(1, 1), kEnter}), RTNORM);
    EXPECT_FALSE(db::entity_in_paper_space(*last()));
}

TEST_F(ViewTest, AnEntityMadeInPaperSpaceKeepsItsExtendedData) {
    ASSERT_EQ(ads_regapp("PX_TEST"), RTNORM);
    ads_point a = {0, 0, 0}, b = {1, 1, 0};
    db::ResbufPtr list(ads_buildlist(RTDXF0, "LINE", 10, a, 11, b, -3, 1001, "PX_TEST", 1000, "kept", 0));
    EXPECT_EQ(ads_entmake(list.get()), RTNORM);
    EXPECT_TRUE(db::entity_in_paper_space(*last()));
    ASSERT_EQ(last()->xdata().size(), 1u);
    EXPECT_EQ(last()->xdata()[0].app, "PX_TEST");
}

TEST_F(ViewTest, ExtentsAreThoseOfTheCurrentSpace) {
    // Model space: the floor and the post.
    sv_set_int("cvport", 2);
    expect_point(var_point("extmin"), {0, 0, 0});
    expect_point(var_point("extmax"), {10, 0, 5});
    // Paper space: the two viewports (the paper view's own left out).
    sv_set_int("cvport", 1);
    expect_point(var_point("extmin"), {1, 1, 0});
    expect_point(var_point("extmax"), {10, 4, 0});
    // An empty space: EXTMAX below EXTMIN.
    reset_host();
    EXPECT_LT(var_point("extmax")[0], var_point("extmin")[0]);
}

TEST_F(ViewTest, SavedExtentsOfBothSpacesGoIntoTheHeader) {
    std::string path = planx::test::dxf_out("views-extents.dxf");
    std::string error;
    drawing().set_modified(true);
    ASSERT_TRUE(session_hooks().save_drawing(drawing(), path, error)) << error;
    auto back = dxf::dxf_read(path);
    ASSERT_TRUE(back.ok());
    auto header = [&](const char* n) { return db::group_point(back.drawing->header_var(n)->groups, 10); };
    expect_point(header("$EXTMIN"), {0, 0, 0});
    expect_point(header("$EXTMAX"), {10, 0, 5});
    expect_point(header("$PEXTMIN"), {1, 1, 0});
    expect_point(header("$PEXTMAX"), {10, 4, 0});
}

// ---- picks and windows follow the view ----

TEST_F(ViewTest, PicksInATurnedViewportFindWhatLiesUnderThePointInThatView) {
    sv_set_int("cvport", 3);
    ASSERT_EQ(send({S("_.VPOINT"), S("0,-1,0")}), RTNORM);
    // From the front, a point anywhere on the line of sight through the post's middle finds it.
    EXPECT_EQ(pick({2, -50, 2.5}), post);
    EXPECT_EQ(pick({2, 80, 2.5}), post);
    EXPECT_EQ(pick({7, 0, 2.5}), 0u) << "nothing there in the front view";
    // A window across the front view holds the post but not the floor line, which is wider.
    EXPECT_EQ(window({1, -5, -1}, {3, -5, 6}), (std::vector<db::ObjId>{post}));
    // The plan viewport sees the same points in plan: the post stands at (2,0) only.
    sv_set_int("cvport", 2);
    EXPECT_EQ(pick({2, -50, 2.5}), 0u);
    EXPECT_EQ(pick({2, 0, 0}), post);
}

TEST_F(ViewTest, PerspectivePicksGoThroughTheEye) {
    sv_set_int("cvport", 2);
    // The eye 30 in front of the floor line's middle, looking back at it.
    ASSERT_EQ(send({S("_.DVIEW"), kEnter, S("_Points"), P3(5, 0, 0), P3(5, -30, 0), S("_Distance"), kEnter, kEnter}),
               RTNORM);
    ASSERT_EQ(sv_get_int("viewmode") & 1, 1);
    // Halfway from the eye to the post's top, off the line of sight: a pinhole sees the post there.
    Point3 eye{5, -30, 0}, top{2, 0, 5};
    Point3 half{(eye[0] + top[0]) / 2, (eye[1] + top[1]) / 2, (eye[2] + top[2]) / 2};
    EXPECT_EQ(pick(half), post);
    // The same view in parallel projection sees the post elsewhere.
    ASSERT_EQ(send({S("_.DVIEW"), kEnter, S("_Off"), kEnter}), RTNORM);
    EXPECT_EQ(pick(half), 0u);
    EXPECT_EQ(pick(top), post);
}

TEST_F(ViewTest, ClippedAwayIsNotPicked) {
    sv_set_int("cvport", 2);
    // Looking along -Y from y 10 at the target (5,0,0): the floor line lies at depth 0, the post too.
    ASSERT_EQ(send({S("_.DVIEW"), kEnter, S("_Points"), P3(5, 0, 0), P3(5, 10, 0), kEnter}), RTNORM);
    ASSERT_EQ(send({S("_.LINE"), P3(0, -20, 1), P3(10, -20, 1), kEnter}), RTNORM);  // 20 behind the target
    db::ObjId behind = last()->id;
    EXPECT_EQ(pick({8, 0, 1}), behind);
    ASSERT_EQ(send({S("_.DVIEW"), kEnter, S("_CLip"), S("_Back"), R(-5), kEnter}), RTNORM);
    EXPECT_EQ(pick({8, 0, 1}), 0u) << "behind the back plane";
    EXPECT_EQ(pick({8, 0, 0}), floor);
}

// ---- frozen layers of the viewports ----

TEST_F(ViewTest, VplayerFreezesInTheChosenViewports) {
    struct Row {
        std::vector<A> answers;
        int cvport;
        std::vector<std::string> in2, in3;  // frozen lists after
    };
    const Row rows[] = {
        {{S("_.VPLAYER"), S("_Freeze"), S("A"), kEnter, kEnter}, 2, {"A"}, {}},
        {{S("_.VPLAYER"), S("_Freeze"), S("A,B"), S("_All"), kEnter}, 2, {"A", "B"}, {"A", "B"}},
        {{S("_.VPLAYER"), S("_Thaw"), S("*"), S("_Current"), kEnter}, 3, {"A", "B"}, {}},
        {{S("_.VPLAYER"), S("_Thaw"), S("B"), S("_Select"), S("_ALL"), kEnter, kEnter}, 1, {"A"}, {}},
        // Frozen by default for new viewports: a reset freezes it again.
        {{S("_.VPLAYER"), S("Vpvisdflt"), S("B"), S("Frozen"), S("_Reset"), S("A,B"), S("_All"), kEnter}, 1, {"B"}, {"B"}},
        {{S("_.VPLAYER"), S("_Freeze"), S("NOSUCH"), S("_All"), kEnter}, 1, {"B"}, {"B"}},
    };
    for (const Row& r : rows) {
        sv_set_int("cvport", r.cvport);
        ASSERT_EQ(send(r.answers), RTNORM) << transcript().text();
        EXPECT_EQ(mview(2).frozen, r.in2) << r.answers[2].s;
        EXPECT_EQ(mview(3).frozen, r.in3) << r.answers[2].s;
        EXPECT_EQ(sv_get_int("cvport"), r.cvport);
    }
    EXPECT_TRUE(said("Cannot find layer NOSUCH."));
    // MVIEW applies the default: a new viewport starts with B frozen.
    sv_set_int("cvport", 1);
    ASSERT_EQ(send({S("_.MVIEW"), P(1, 5), P(3, 7)}), RTNORM);
    EXPECT_EQ(mview(4).frozen, (std::vector<std::string>{"B"}));
    EXPECT_EQ(sv_get_int("tilemode"), 0);
    sv_set_int("tilemode", 1);
    EXPECT_EQ(send({S("_.VPLAYER"), S("_Freeze"), S("A"), kEnter, kEnter}), RTERROR);
}

TEST_F(ViewTest, AViewportsFrozenLayersAreNotPickedOrShownInIt) {
    sv_set_int("cvport", 3);
    ASSERT_EQ(send({S("_.VPLAYER"), S("_Freeze"), S("B"), kEnter, kEnter}), RTNORM);
    // At (2,0) the floor and the post meet in plan; the newer, the post, is picked where it shows.
    EXPECT_EQ(pick({2, 0, 0}), floor) << "the post's layer is frozen here";
    EXPECT_EQ(window({-1, -1, 0}, {11, 1, 0}), (std::vector<db::ObjId>{floor}));
    sv_set_int("cvport", 2);
    EXPECT_EQ(pick({2, 0, 0}), post);
    EXPECT_EQ(window({-1, -1, 0}, {11, 1, 0}), (std::vector<db::ObjId>{floor, post}));
}

// ---- slides of the views ----

TEST_F(ViewTest, SlidesShowTheCurrentViewport) {
    planx::test::TempDir tmp{"planx-views"};
    auto slide = [&](const char* name) {
        std::string path = (tmp / name).string();
        EXPECT_EQ(send({S("_.MSLIDE"), S(path)}), RTNORM) << transcript().text();
        sld::Slide s;
        std::string why;
        EXPECT_TRUE(sld::sld_read_file(path + ".sld", s, why)) << why;
        return s;
    };
    sv_set_int("cvport", 3);
    ASSERT_EQ(send({S("_.VPOINT"), S("0,-1,0")}), RTNORM);
    sld::Slide front = slide("front");
    // Seen from the front the post is an upright line.
    bool upright = false;
    for (const auto& item : front.items)
        if (item.points.size() == 2 && item.points[0].x == item.points[1].x && item.points[0].y != item.points[1].y)
            upright = true;
    EXPECT_TRUE(upright);
    // Paper space: the two borders and what each viewport shows inside them.
    sv_set_int("cvport", 1);
    sld::Slide paper = slide("paper");
    EXPECT_GT(paper.items.size(), 8u);
}

}  // namespace
}  // namespace planx::host::cmd::testing
