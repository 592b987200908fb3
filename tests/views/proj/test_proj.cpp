// The 2D projection: the two plot-file readers over files the tests write (pens, alerts, the end
// and abort records, commands across the reader's buffer, the user's break before the tenth line),
// the plot configuration as written, and whole runs that project a plan and deliver the block as
// an insert, a drawing file, or both.
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/tr_transcript.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/session.h"
#include "views/proj_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace host = planx::host;
namespace stdfs = std::filesystem;
using planx::test::rb_group;

struct line {
    double x1, y1, x2, y2;
    int color;
};

std::vector<line> block_lines(const std::string& name) {
    std::vector<line> out;
    resbuf* head = ads_tblsearch("BLOCK", name.c_str(), 0);
    const resbuf* first = rb_group(head, -2);
    if (!first) {
        ads_relrb(head);
        return out;
    }
    ads_name e = {first->resval.rlname[0], first->resval.rlname[1]};
    ads_relrb(head);
    for (;;) {
        resbuf* l = ads_entget(e);
        const resbuf* type = rb_group(l, 0);
        if (!type || std::string(type->resval.rstring) != "LINE") {
            ads_relrb(l);
            break;
        }
        const resbuf* a = rb_group(l, 10);
        const resbuf* b = rb_group(l, 11);
        const resbuf* c = rb_group(l, 62);
        out.push_back({a->resval.rpoint[0], a->resval.rpoint[1], b->resval.rpoint[0], b->resval.rpoint[1],
                       c ? c->resval.rint : 256});
        ads_relrb(l);
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

std::string dos(const stdfs::path& p) {
    std::string s = "C:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

class ProjRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;
    void SetUp() override {
        planx::test::program_run_begin(tmp, "planx-proj", install, {"defaults", "dclswin", "menu", "autolayr"});
    }
    void TearDown() override { planx::test::program_run_end(tmp); }

    std::string run(const std::vector<std::string>& lines) {
        planx::test::clear_transcript();
        host::input::source().set_lines(lines);
        planx::test::program_run(install);
        host::input::source().set_lines({});
        return planx::test::transcript_text();
    }
    // The plot file written and read into a block named "proj"; the reader's result.
    int read(const std::string& text, bool ascii, double f) {
        const stdfs::path file = install / "tmp" / (ascii ? "p.plt" : "h.plt");
        planx::test::write_file(file, text);
        proj_tool t;
        t.plot_path = dos(file);
        t.insert_name = "proj";
        t.create_insert = 1;
        t.ascii = ascii;
        std::string name;
        const int rc = ascii ? ascii_plot_read(t, name, f) : hpgl_plot_read(t, name, f);
        if (rc) {
            EXPECT_EQ(name, "proj");
        }
        return rc;
    }
    static int alert_count(const std::string& part) {
        int n = 0;
        for (const std::string& a : host::transcript().alerts()) n += a.find(part) != std::string::npos;
        return n;
    }
};

struct reader_case {
    const char* what;
    bool ascii;
    std::string file;
    int result;
    std::vector<line> want;
    const char* alert;    // a part of the one alert expected, or null
    const char* printed;  // a part of the transcript expected, or null
};

TEST_F(ProjRun, ReaderTable) {
    const std::string pad(1000, 'a');
    const std::string huge(5000, 'b');
    const reader_case cases[] = {
        {"ascii pens and moves", true, "1,2\n5,3\n3,0,0\n4,1000,0\n4,1000,2000\n2\n", 1,
         {{0, 0, 1, 0, 3}, {1, 0, 1, 2, 3}}, nullptr, "Created block with 2 projected lines."},
        {"ascii level 1", true, "1,1\n3,0,0\n4,1000,0\n2\n", 1, {{0, 0, 1, 0, 256}}, "file level is not set to 2",
         nullptr},
        {"ascii draws from the origin, abort", true, "1,2\n4,1000,0\n9\n4,2000,0\n", 1, {{0, 0, 1, 0, 256}},
         "aborted prematurely", nullptr},
        {"ascii without an end record", true, "# a comment\n\n5,300\n3,1000,1000\n4,2000,1000\n", 1,
         {{1, 1, 2, 1, 7}}, nullptr, "Pen out of range."},
        {"ascii unknown codes skipped", true, "6,1\n7\n8,2,3\n10\n3,0,0\n4,0,1000\n2\n4,5,5\n", 1,
         {{0, 0, 0, 1, 256}}, nullptr, nullptr},
        {"hpgl one line", false, "IN;SP1;PU;PA0,0;PD;PA1016,0;PG;", 1, {{0, 0, 1, 0, 1}}, nullptr, nullptr},
        {"hpgl pen down at the start", false, "SP2;PA1016,1016;PG;", 1, {{0, 0, 1, 1, 2}}, nullptr, nullptr},
        {"hpgl first pair only, blanks and line ends", false, "SP 3;\nPU;PA 0, 0;\nPD;PA1016,0,2032,0;PG;", 1,
         {{0, 0, 1, 0, 3}}, nullptr, nullptr},
        {"hpgl pens 9, 0 and none", false, "SP9;PA1016,0;SP0;PA2032,0;SP;PA3048,0;PG;", 1,
         {{0, 0, 1, 0, 7}, {1, 0, 2, 0, 7}, {2, 0, 3, 0, 7}}, nullptr, "Pen out of range."},
        {"hpgl output error", false, "SP1;PD;PA1016,0;OE;PA2032,0;PG;", 1, {{0, 0, 1, 0, 1}}, "output error",
         nullptr},
        {"hpgl no end of plot", false, "SP1;PD;PA1016,0;", 0, {}, "Could not read HPGL command.", nullptr},
        {"hpgl command across the buffer", false, "SP1;PU;PA0,0;PD;LB" + pad + ";PA1016,0;PG;", 1,
         {{0, 0, 1, 0, 1}}, nullptr, nullptr},
        {"hpgl command longer than the reader keeps", false, "SP1;PD;LB" + huge + ";PA1016,0;PG;", 1,
         {{0, 0, 1, 0, 1}}, nullptr, nullptr},
        {"hpgl empty plot", false, "", 1, {}, nullptr, nullptr},
    };
    int n = 0;
    for (const reader_case& c : cases) {
        SCOPED_TRACE(c.what);
        planx::test::clear_transcript();
        const std::string name = "proj";
        const int rc = read(c.file, c.ascii, c.ascii ? 1000.0 : 1016.0);
        EXPECT_EQ(rc, c.result);
        const std::vector<line> got = rc ? block_lines(name) : std::vector<line>{};
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x1, c.want[i].x1, 1e-9);
            EXPECT_NEAR(got[i].y1, c.want[i].y1, 1e-9);
            EXPECT_NEAR(got[i].x2, c.want[i].x2, 1e-9);
            EXPECT_NEAR(got[i].y2, c.want[i].y2, 1e-9);
            EXPECT_EQ(got[i].color, c.want[i].color);
        }
        EXPECT_EQ(alert_count(c.alert ? c.alert : "\x01"), c.alert ? 1 : 0);
        if (c.printed) {
            EXPECT_NE(planx::test::transcript_text().find(c.printed), std::string::npos);
        }
        ++n;
    }
    EXPECT_EQ(n, 14);
}

std::string draws(int count) {
    std::string s = "SP1;PU;PA0,0;PD;";
    for (int i = 1; i <= count; ++i) s += "PA" + std::to_string(i * 1016) + ",0;";
    return s + "PG;";
}

// The break is polled before the tenth line: with a break waiting nine lines are made whole, ten
// are cancelled and the block is abandoned.
TEST_F(ProjRun, UserBreakBeforeTheTenthLine) {
    host::input::source().set_lines({"#break"});
    EXPECT_EQ(read(draws(9), false, 1016.0), 1);
    EXPECT_EQ(block_lines("proj").size(), 9u);
    EXPECT_EQ(read(draws(10), false, 1016.0), 0);
    EXPECT_NE(planx::test::transcript_text().find("Projection canceled."), std::string::npos);
    // The definition of the nine lines stays as it was.
    EXPECT_EQ(block_lines("proj").size(), 9u);
    host::input::source().set_lines({});
}

TEST_F(ProjRun, PlotConfigurationAsWritten) {
    for (int ascii : {0, 1}) {
        proj_tool t;
        t.ascii = ascii;
        t.pcp_path = dos(install / "tmp" / "t.pcp");
        t.plot_path = "C:\\PX\\TMP\\_NRV1.PLT";
        t.size[0] = t.size[1] = t.plotted_inches = ascii ? 65.0 : 35.0;
        t.drawing_units = 12.5;
        t.hide = ascii;
        t.optimization = 5;
        ASSERT_EQ(pcp_write(t), 1);
        const std::string text = planx::test::read_file(install / "tmp" / "t.pcp");
        const std::string head = std::string(";NORVO\n;PLANX\n;Temporary\n;File\n\nVERSION = 1.0\nUNITS = _I\n") +
                                 "ORIGIN = 0.00,0.00\n" + (ascii ? "SIZE = USER: 65.00,65.00\n" : "SIZE = USER: 35.00,35.00\n") +
                                 "ROTATE = 0\n" + (ascii ? "HIDE = _Y\n" : "HIDE = _N\n") + "PEN_WIDTH = 0.010000\n" +
                                 (ascii ? "SCALE = 65.00=12.500000\n" : "SCALE = 35.00=12.500000\n") +
                                 "PLOT_FILE = C:\\PX\\TMP\\_NRV1.PLT\nFILL_ADJUST = _N\nOPTIMIZE_LEVEL = 5\n";
        ASSERT_EQ(text.substr(0, head.size()), head);
        const std::string block9 = ascii ? "BEGIN_COLOR = 9\n  PEN_NUMBER = 9\nEND_COLOR\n\n"
                                         : "BEGIN_COLOR = 9\n  PEN_NUMBER = 1\n  HW_LINETYPE = 0\n  PEN_SPEED = 36\n"
                                           "  PEN_WEIGHT = 0.010000\nEND_COLOR\n\n";
        EXPECT_NE(text.find(block9), std::string::npos);
        const std::string last = ascii ? "BEGIN_COLOR = 255\n  PEN_NUMBER = 255\nEND_COLOR\n\n"
                                       : "BEGIN_COLOR = 255\n  PEN_NUMBER = 7\n  HW_LINETYPE = 0\n  PEN_SPEED = 36\n"
                                         "  PEN_WEIGHT = 0.010000\nEND_COLOR\n\n";
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last);
        // 16 lines of settings, then 255 colour blocks of 4 or 7 lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16 + 255 * (ascii ? 4 : 7));
    }
}

struct mode_case {
    const char* what;
    int insert, drawing;
};

// A square of 10 with one diagonal, seen from above: each mode's lines are the square's edges
// moved by the view's lower left corner, the view being the plot's origin.
class ProjMode : public ProjRun, public ::testing::WithParamInterface<mode_case> {};

TEST_P(ProjMode, ProjectsAPlan) {
    {
        const mode_case m = GetParam();
        const stdfs::path out = install / "tmp" / (std::string("plan") + std::to_string(m.insert) + ".dwg");
        const std::string dfl = std::string("## a\n## b\n## c\n") + "CREATE_INSERT       : " +
                                std::to_string(m.insert) + "\nINSERT_NAME         : plan2d\n" +
                                "CREATE_DWG          : " + std::to_string(m.drawing) + "\nDWG_NAME            : " +
                                dos(out) + "\nHIDE                : 0\n";
        planx::test::write_file(install / "defaults" / "proj3d2d.dfl", dfl);
        std::vector<std::string> script = {"LINE", "0,0", "10,0", "10,10", "0,10", "c",
                                           "LINE", "0,0", "10,10", "",      "ZOOM", "W",
                                           "-5,-5", "15,15", "NRV_PLANX_PROJ3D2D", "[proj2d]", "!accept"};
        if (m.insert) script.insert(script.end(), {"#drag 0,0", "100,0"});
        const std::string text = run(script);
        ads_point ctr = {0, 0, 0}, screen = {1, 1, 0};
        resbuf rb;
        ASSERT_EQ(ads_getvar("VIEWCTR", &rb), RTNORM);
        ctr[0] = rb.resval.rpoint[0];
        ctr[1] = rb.resval.rpoint[1];
        ASSERT_EQ(ads_getvar("VIEWSIZE", &rb), RTNORM);
        const double h = rb.resval.rreal;
        ASSERT_EQ(ads_getvar("SCREENSIZE", &rb), RTNORM);
        screen[0] = rb.resval.rpoint[0];
        screen[1] = rb.resval.rpoint[1];
        const double w = h * screen[0] / screen[1];
        const double llx = ctr[0] - w / 2, lly = ctr[1] - h / 2;
        const double tol = std::max(w, h) / 35.0 / 1016.0 * 2;
        const std::vector<line> want = {{0, 0, 10, 0, 0}, {10, 0, 10, 10, 0}, {10, 10, 0, 10, 0},
                                        {0, 10, 0, 0, 0}, {0, 0, 10, 10, 0}};
        // Lines come back in any order and either way round.
        auto matches = [&](const std::vector<line>& got) {
            if (got.size() != want.size()) return false;
            for (const line& l : want) {
                bool found = false;
                for (const line& g : got) {
                    const double ax = g.x1 + llx, ay = g.y1 + lly, bx = g.x2 + llx, by = g.y2 + lly;
                    auto near = [&](double a, double b) { return std::fabs(a - b) <= tol; };
                    found = found || (near(ax, l.x1) && near(ay, l.y1) && near(bx, l.x2) && near(by, l.y2)) ||
                            (near(bx, l.x1) && near(by, l.y1) && near(ax, l.x2) && near(ay, l.y2));
                }
                if (!found) return false;
            }
            return true;
        };
        if (m.insert) {
            EXPECT_TRUE(matches(block_lines("plan2d"))) << text;
            resbuf* b = ads_tblsearch("BLOCK", "plan2d", 0);
            EXPECT_NE(b, nullptr);
            ads_relrb(b);
        } else {
            // The block made for the file is taken back: none is left in the drawing.
            resbuf* b = ads_tblsearch("BLOCK", "nrv_temp0", 0);
            EXPECT_EQ(b, nullptr) << text;
            ads_relrb(b);
        }
        if (m.drawing) {
            stdfs::path written = out;
            written.replace_extension(".DXF");
            bool found = false;
            for (const auto& e : stdfs::directory_iterator(install / "tmp")) {
                std::string n = e.path().filename().string();
                for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                found = found || n == "plan" + std::to_string(m.insert) + ".dxf";
                EXPECT_EQ(n.rfind("_nrv", 0), std::string::npos) << "temporary file left: " << n;
            }
            EXPECT_TRUE(found) << text;
        }
        EXPECT_EQ(text.find("U_ERROR"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ProjMode,
                         ::testing::Values(mode_case{"insert", 1, 0}, mode_case{"drawing", 0, 1},
                                           mode_case{"both", 1, 1}),
                         [](const ::testing::TestParamInfo<mode_case>& i) { return std::string(i.param.what); });

}  // namespace
