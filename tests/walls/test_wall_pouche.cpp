// The pouches of wall components: the answers pouche_hatch gives the host's HATCH (a named pattern
// takes its scale and angle, the user-defined one its angle, spacing and double hatching, all at
// the pushed variables), what it leaves when HATCH fails, and the pouches a 2D drawing makes.
#include "walls/wall_engine_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "drafting/prl_pouche.h"
#include "host/commands/cmd_interp.h"
#include "support/host_calls_double.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace walls_test;

std::string var_text(const char* name) {
    resbuf rb;
    if (ads_getvar(name, &rb) != RTNORM) return "?";
    char text[100];
    switch (rb.restype) {
    case RTSTR: {
        std::string s = rb.resval.rstring ? rb.resval.rstring : "";
        std::free(rb.resval.rstring);
        return s;
    }
    case RTREAL: std::snprintf(text, sizeof text, "%.4f", rb.resval.rreal); return text;
    case RTPOINT:
    case RT3DPOINT: std::snprintf(text, sizeof text, "%.4f,%.4f", rb.resval.rpoint[0], rb.resval.rpoint[1]); return text;
    case RTSHORT: return std::to_string(rb.resval.rint);
    default: return "?";
    }
}

// The variables HATCH reads its defaults from, as the request finds them.
std::string hatch_vars() {
    std::string out;
    for (const char* v : {"HPNAME", "HPSCALE", "HPANG", "SNAPBASE"}) out += std::string(v) + "=" + var_text(v) + " ";
    return out + "HPSPACE=" + var_text("HPSPACE");
}

long entity_count() {
    long n = 0;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return 0;
    do ++n;
    while (ads_entnext(e, e) == RTNORM);
    return n;
}

class PoucheHatch : public WallEngineTest {
protected:
    void SetUp() override {
        WallEngineTest::SetUp();
        recorder.answer = [this](const std::string& request) {
            seen.push_back(request + " " + hatch_vars());
            return refuse ? RTERROR : RTNORM;
        };
        recorder.install();
        // Values the call must give back.
        ads_point base = {7, 8, 0};
        resbuf rb;
        rb.restype = RTPOINT;
        ads_point_set(base, rb.resval.rpoint);
        ads_setvar("SNAPBASE", &rb);
        rb.restype = RTREAL;
        rb.resval.rreal = 3.0;
        ads_setvar("HPSCALE", &rb);
        ads_setvar("HPSPACE", &rb);
        rb.resval.rreal = 0.25;
        ads_setvar("HPANG", &rb);
        rb.restype = RTSTR;
        rb.resval.rstring = const_cast<char*>("DOTS");
        ads_setvar("HPNAME", &rb);
    }
    void TearDown() override {
        recorder.uninstall();
        WallEngineTest::TearDown();
    }
    planx::test::HostCallsRecorder recorder;
    std::vector<std::string> seen;
    bool refuse = false;
};

struct hatch_case {
    const char* name;
    const char* pattern;
    double scale, angle;
    int angle_given;
    P a1, a2, b1, b2;
    std::string request;  // as the recorder logs it, with the variables HATCH reads
};

const hatch_case hatch_cases[] = {
    // Scale 0: the lines' distance; no angle: the first line's, the pattern starting at A1.
    {"pattern at the lines' distance and angle", "ANSI31", 0, 0, 0, {0, 0, 0}, {100, 0, 0}, {0, 6, 0}, {100, 6, 0},
     "_.HATCH||||?| HPNAME=ANSI31 HPSCALE=6.0000 HPANG=0.0000 SNAPBASE=0.0000,0.0000 HPSPACE=3.0000"},
    {"pattern up a wall", "ANSI31", 2.5, 0, 0, {10, 10, 0}, {10, 50, 0}, {14, 10, 0}, {14, 50, 0},
     "_.HATCH||||?| HPNAME=ANSI31 HPSCALE=2.5000 HPANG=1.5708 SNAPBASE=10.0000,10.0000 HPSPACE=3.0000"},
    // The user-defined pattern answers angle, spacing and double hatching: one answer more.
    {"user pattern with its angle", "_U", 0, 0.5, 1, {0, 0, 0}, {100, 0, 0}, {0, 6, 0}, {100, 6, 0},
     "_.HATCH|||||?| HPNAME=_U HPSCALE=6.0000 HPANG=0.5000 SNAPBASE=7.0000,8.0000 HPSPACE=6.0000"},
    {"user pattern by its short name", "U", 4, 0.5, 1, {0, 0, 0}, {100, 0, 0}, {0, 6, 0}, {100, 6, 0},
     "_.HATCH|||||?| HPNAME=U HPSCALE=4.0000 HPANG=0.5000 SNAPBASE=7.0000,8.0000 HPSPACE=4.0000"},
};

TEST_F(PoucheHatch, AnswersTheHostsPromptsAndGivesTheVariablesBack) {
    for (const hatch_case& c : hatch_cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        const long before = entity_count();
        ent_header props;
        ent_init_header(props, "HATCH");
        const ads_point a1 = {c.a1[0], c.a1[1], 0}, a2 = {c.a2[0], c.a2[1], 0}, b1 = {c.b1[0], c.b1[1], 0},
                        b2 = {c.b2[0], c.b2[1], 0};
        EXPECT_EQ(pouche_hatch(a1, a2, b1, b2, c.pattern, c.scale, c.angle, c.angle_given, props), 1);
        EXPECT_THAT(seen, testing::ElementsAre(c.request));
        EXPECT_EQ(hatch_vars(), "HPNAME=DOTS HPSCALE=3.0000 HPANG=0.2500 SNAPBASE=7.0000,8.0000 HPSPACE=3.0000");
        EXPECT_EQ(entity_count(), before);  // the boundary is gone (the recorder made no hatch)
    }
}

TEST_F(PoucheHatch, AFailedHatchLeavesNoBoundary) {
    refuse = true;
    const long before = entity_count();
    ent_header props;
    ent_init_header(props, "HATCH");
    const ads_point a1 = {0, 0, 0}, a2 = {100, 0, 0}, b1 = {0, 6, 0}, b2 = {100, 6, 0};
    EXPECT_EQ(pouche_hatch(a1, a2, b1, b2, "ANSI31", 0, 0, 0, props), 0);
    EXPECT_EQ(entity_count(), before);
    EXPECT_THAT(output(), testing::HasSubstr("_.HATCH"));
    EXPECT_EQ(hatch_vars(), "HPNAME=DOTS HPSCALE=3.0000 HPANG=0.2500 SNAPBASE=7.0000,8.0000 HPSPACE=3.0000");
}

// A wall 100 long and 10 wide, its pouche as one piece between its sides.
class WallPouches : public WallEngineTest {
protected:
    void SetUp() override {
        WallEngineTest::SetUp();
        planx::settings().draw_3d = 0;
        planx::settings().wallpouche = 1;
    }
    // The made entities of the wall by type.
    std::vector<std::string> types() {
        std::vector<std::string> out;
        for (const made_entity& m : made_by(baselines[0])) out.push_back(m.type);
        return out;
    }
};

TEST_F(WallPouches, ASolidPoucheIsListedWithTheLines) {
    style("standard", {{"wall", -5, 10, 0, 0, 1, 0, 50, "0", "SOLID"}});
    wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    EXPECT_THAT(types(), testing::UnorderedElementsAre("LINE", "LINE", "LINE", "LINE", "SOLID"));
    EXPECT_EQ(wall_entities().size(), 5u);  // the SOLID carries the wall's data too
}

TEST_F(WallPouches, AHatchedPoucheIsListedWithTheLines) {
    style("standard", {{"wall", -5, 10, 0, 0, 1, 0, 50, "0", "ANSI31"}});
    wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    // The host's hatch is an insert of its "*X" block.
    EXPECT_THAT(types(), testing::UnorderedElementsAre("LINE", "LINE", "LINE", "LINE", "INSERT"));
    EXPECT_EQ(wall_entities().size(), 5u);
    regenerate();
    EXPECT_EQ(wall_entities().size(), 5u);
}

// The command fills pairs of lines until RETURN; lines drawn in opposite directions fill the same
// quadrilateral as lines drawn alike.
TEST_F(PoucheHatch, TheCommandFillsPairsOfLines) {
    planx::test::add_line({0, 0, 0}, {100, 0, 0});
    planx::test::add_line({100, 6, 0}, {0, 6, 0});
    actions({"Solid", "50,0", "50,6", "N", ""});
    cmd_prl_pouche();
    std::vector<std::string> solids;
    ads_name e;
    for (int more = ads_entnext(nullptr, e); more == RTNORM; more = ads_entnext(e, e)) {
        rb_ptr list(ads_entget(e));
        std::string text, type;
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 0) type = rb->resval.rstring;
            if (rb->restype >= 10 && rb->restype <= 13) {
                char p[64];
                std::snprintf(p, sizeof p, " %g,%g", rb->resval.rpoint[0], rb->resval.rpoint[1]);
                text += p;
            }
        }
        if (type == "SOLID") solids.push_back(text);
    }
    EXPECT_THAT(solids, testing::ElementsAre(" 0,0 100,0 0,6 100,6"));

    // A hatch pouche at the lines' distance, through HATCH.
    planx::test::add_line({0, 100, 0}, {100, 100, 0});
    planx::test::add_line({0, 106, 0}, {100, 106, 0});
    seen.clear();
    actions({"Hatch", "ANSI31", "", "", "50,100", "50,106", "N", ""});
    cmd_prl_pouche();
    EXPECT_THAT(seen, testing::ElementsAre(testing::StartsWith("_.UNDO"),
                                           testing::StartsWith("_.HATCH||||?| HPNAME=ANSI31 HPSCALE=6.0000"),
                                           testing::StartsWith("_.UNDO")));
}

}  // namespace
