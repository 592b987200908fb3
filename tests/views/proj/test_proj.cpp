// The 2D projection: the two plot-file readers over files the tests write (pens, alerts, the end
// and abort records, commands across the reader's buffer, the user's break before the tenth line),
// the plot configuration as written, and whole runs that project a plan and deliver the block as
// an insert, a drawing file, or both.
#include "host/session/host_state.h"
#include "core/owned.h"
#include "host/session/in_source.h"
#include "host/session/tr_transcript.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/session.h"
#include "views/proj_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace host = planx::host;
namespace stdfs = std::filesystem;
using planx::test::rb_group;

// One LINE of a block, in drawing units. A color of 256 stands for an entity without a color group
// of its own, which is BYLAYER.
struct line {
    double x1, y1, x2, y2;
    int color;
};

// Looks the block up in the table, takes its first entity from group -2 and steps through the
// definition with ads_entnext. A block without that group gives an empty list. The walk ends at
// the first entity that is not a LINE, so anything behind such an entity is not returned.
std::vector<line> block_lines(const std::string& name) {
    std::vector<line> out;
    const rb_ptr head{ads_tblsearch("BLOCK", name.c_str(), 0)};
    const resbuf* first = rb_group(head.get(), -2);
    if (!first) {
        return out;
    }
    ads_name e = {first->resval.rlname[0], first->resval.rlname[1]};
    for (;;) {
        const rb_ptr l{ads_entget(e)};
        const resbuf* type = rb_group(l.get(), 0);
        if (!type || std::string(type->resval.rstring) != "LINE") {
            break;
        }
        const resbuf* a = rb_group(l.get(), 10);
        const resbuf* b = rb_group(l.get(), 11);
        const resbuf* c = rb_group(l.get(), 62);
        // Group 62 is present only when the entity has its own color, so its absence is turned
        // into 256 for the tables to compare with.
        out.push_back({a->resval.rpoint[0], a->resval.rpoint[1], b->resval.rpoint[0], b->resval.rpoint[1],
                       c ? c->resval.rint : 256});
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

// Gives a host path the form the program's settings use: "/tmp/a/p.plt" becomes "C:\tmp\a\p.plt".
// The path has to be absolute, since the drive is simply put in front.
std::string dos(const stdfs::path& p) {
    std::string s = "C:" + p.string();
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
}

// Sets up a temporary install for each test and takes it down afterwards. Tests either call the
// plot readers directly through read, or play a whole command script through run.
class ProjRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;
    void SetUp() override {
        planx::test::program_run_begin(tmp, "planx-proj", install, {"defaults", "dclswin", "menu", "autolayr"});
    }
    void TearDown() override { planx::test::program_run_end(tmp); }

    // Plays the script through the program and returns what was printed. The transcript is cleared
    // first, so the text belongs to this run alone, and the input is emptied afterwards so that
    // unread lines cannot answer a later prompt.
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
        // The block's name is checked only on success; after a result of 0 the caller looks at the
        // result alone.
        if (rc) {
            EXPECT_EQ(name, "proj");
        }
        return rc;
    }
    // Counts the alerts that contain the given part, so a test can tell one alert from the same
    // alert raised twice.
    static int alert_count(const std::string& part) {
        int n = 0;
        for (const std::string& a : host::transcript().alerts()) n += a.find(part) != std::string::npos;
        return n;
    }
};

// One row of the reader table. A row whose result is 0 must have an empty want, because the block
// is not looked at then.
struct reader_case {
    const char* what;
    bool ascii;
    std::string file;
    int result;
    std::vector<line> want;
    const char* alert;    // a part of the one alert expected, or null
    const char* printed;  // a part of the transcript expected, or null
};

// Every row writes its file afresh and reads it into the same block "proj", so a successful read
// must also replace the lines the row before it left there.
TEST_F(ProjRun, ReaderTable) {
    const std::string pad(1000, 'a');
    const std::string huge(5000, 'b');
    // The rows pin down the records by their effect. In ASCII, 5 picks the pen, 3 moves and 4
    // draws: at 1000 per unit, "3,0,0" then "4,1000,0" is the line (0,0)-(1,0). Nothing after a 2
    // or a 9 is drawn. Pens outside the range fall back to color 7, as ASCII pen 300 and HPGL pens
    // 9 and 0 show. An HPGL plot that draws but lacks PG fails, while an empty one succeeds with
    // no lines.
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
        // Alerts and text of the row before would otherwise be counted for this one.
        planx::test::clear_transcript();
        const std::string name = "proj";
        // With these factors one drawing unit is 1000 steps of the ASCII file or 1016 of the HPGL
        // file, which keeps the wanted coordinates whole numbers.
        const int rc = read(c.file, c.ascii, c.ascii ? 1000.0 : 1016.0);
        EXPECT_EQ(rc, c.result);
        // After a failed read "proj" may still hold the lines of an earlier row, so the block is
        // read only when the reader reports success.
        const std::vector<line> got = rc ? block_lines(name) : std::vector<line>{};
        // This has to stop the test, as the loop below indexes both lists by the same i.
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
    // A row added or dropped has to be matched here, so the table cannot shrink unnoticed.
    EXPECT_EQ(n, 14);
}

// Builds a plot of count joined lines, each one unit long at 1016 per unit. For 2 it is
// "SP1;PU;PA0,0;PD;PA1016,0;PA2032,0;PG;", the lines from 0 to 1 and from 1 to 2.
std::string draws(int count) {
    std::string s = "SP1;PU;PA0,0;PD;";
    for (int i = 1; i <= count; ++i) s += "PA" + std::to_string(i * 1016) + ",0;";
    return s + "PG;";
}

// The break is polled before the tenth line: with a break waiting nine lines are made whole, ten
// are cancelled and the block is abandoned.
TEST_F(ProjRun, UserBreakBeforeTheTenthLine) {
    // Queued once for both reads: the nine-line plot ends before the poll and leaves the break
    // waiting, so the ten-line plot is the one that meets it.
    host::input::source().set_lines({"#break"});
    EXPECT_EQ(read(draws(9), false, 1016.0), 1);
    EXPECT_EQ(block_lines("proj").size(), 9u);
    EXPECT_EQ(read(draws(10), false, 1016.0), 0);
    EXPECT_NE(planx::test::transcript_text().find("Projection canceled."), std::string::npos);
    // The definition of the nine lines stays as it was.
    EXPECT_EQ(block_lines("proj").size(), 9u);
    // Empties the input so that no break is carried into another test.
    host::input::source().set_lines({});
}

// Writes the configuration once for each kind of plot file and compares the settings word for
// word, then samples the color table at 9 and at its end.
TEST_F(ProjRun, PlotConfigurationAsWritten) {
    for (int ascii : {0, 1}) {
        proj_tool t;
        t.ascii = ascii;
        t.pcp_path = dos(install / "tmp" / "t.pcp");
        t.plot_path = "C:\\PX\\TMP\\_NRV1.PLT";
        // The size and the plotted inches share one value, so it must turn up both in SIZE and on
        // the left of SCALE: 65 inches for 12.5 units is written "65.00=12.500000".
        t.size[0] = t.size[1] = t.plotted_inches = ascii ? 65.0 : 35.0;
        t.drawing_units = 12.5;
        // Tying the flag to the kind of file lets the two passes cover both _Y and _N.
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
        // The ASCII file gives each sampled color the pen of its own number. For HPGL the samples
        // agree with pens repeating from 1 to 8: color 9 gets (9 - 1) % 8 + 1 = 1 and color 255
        // gets 254 % 8 + 1 = 7.
        const std::string block9 = ascii ? "BEGIN_COLOR = 9\n  PEN_NUMBER = 9\nEND_COLOR\n\n"
                                         : "BEGIN_COLOR = 9\n  PEN_NUMBER = 1\n  HW_LINETYPE = 0\n  PEN_SPEED = 36\n"
                                           "  PEN_WEIGHT = 0.010000\nEND_COLOR\n\n";
        EXPECT_NE(text.find(block9), std::string::npos);
        const std::string last = ascii ? "BEGIN_COLOR = 255\n  PEN_NUMBER = 255\nEND_COLOR\n\n"
                                       : "BEGIN_COLOR = 255\n  PEN_NUMBER = 7\n  HW_LINETYPE = 0\n  PEN_SPEED = 36\n"
                                         "  PEN_WEIGHT = 0.010000\nEND_COLOR\n\n";
        // Without this a text shorter than the last block would make the unsigned subtraction
        // below wrap round and substr throw.
        ASSERT_GE(text.size(), last.size());
        EXPECT_EQ(text.substr(text.size() - last.size()), last);
        // 16 lines of settings, then 255 colour blocks of 4 or 7 lines.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16 + 255 * (ascii ? 4 : 7));
    }
}

// The two flags are written to the settings file as CREATE_INSERT and CREATE_DWG. The text in what
// becomes part of the test's name, so it may hold only letters, digits and underscores and must be
// unique.
struct mode_case {
    const char* what;
    int insert, drawing;
};

using pt3 = std::array<double, 3>;
// A model edge in world coordinates, before it is projected. Its direction does not matter to the
// comparison.
struct edge {
    pt3 a, b;
};

// The model: a house of 3D faces (four walls 10 by 8 and 3 high, a roof rising to a ridge at 5,
// its two gables) and a stair of two treads before it, each face given by its corners.
std::vector<std::vector<pt3>> house_faces() {
    return {{{0, 0, 0}, {10, 0, 0}, {10, 0, 3}, {0, 0, 3}},      {{10, 0, 0}, {10, 8, 0}, {10, 8, 3}, {10, 0, 3}},
            {{10, 8, 0}, {0, 8, 0}, {0, 8, 3}, {10, 8, 3}},      {{0, 8, 0}, {0, 0, 0}, {0, 0, 3}, {0, 8, 3}},
            {{0, 0, 3}, {10, 0, 3}, {10, 4, 5}, {0, 4, 5}},      {{0, 8, 3}, {10, 8, 3}, {10, 4, 5}, {0, 4, 5}},
            {{0, 0, 3}, {0, 8, 3}, {0, 4, 5}},                   {{10, 0, 3}, {10, 8, 3}, {10, 4, 5}},
            {{3, -2, 0.5}, {5, -2, 0.5}, {5, -1, 0.5}, {3, -1, 0.5}}, {{3, -1, 1}, {5, -1, 1}, {5, 0, 1}, {3, 0, 1}}};
}

// Writes a point as it is typed at a prompt, such as "3,-2,0.5". The stream's default six
// significant digits are enough for the house's coordinates.
std::string coord(const pt3& p) {
    std::ostringstream s;
    s << p[0] << "," << p[1] << "," << p[2];
    return s.str();
}

// Adds the delivery mode to the fixture, so each TEST_P below runs once per mode with the same
// model and the same wanted edges.
class ProjMode : public ProjRun, public ::testing::WithParamInterface<mode_case> {
protected:
    // The drawing built by the script's first lines, projected in the parameter's mode; the
    // block's lines (for an insert) compared with the model's edges projected along the view
    // direction, up to the shift that puts the view's lower left corner at the origin.
    void project(const std::vector<std::string>& model, const std::vector<edge>& edges) {
        const mode_case m = GetParam();
        // Blanks inside the names are kept (only the ends of a value are trimmed).
        const stdfs::path dir = install / "tmp" / "out dir";
        stdfs::create_directories(dir);
        const stdfs::path out = dir / (std::string("proj") + std::to_string(m.insert) + ".dwg");
        // The blanks around "proj 2d" are deliberate: the block is later looked up as "PROJ 2D",
        // with the ends trimmed and the inner blank kept. HIDE is 0 because the comparison wants
        // every edge, including those behind other faces.
        const std::string dfl = std::string("## a\n## b\n## c\n") + "CREATE_INSERT       : " +
                                std::to_string(m.insert) + "\nINSERT_NAME         :  proj 2d \n" +
                                "CREATE_DWG          : " + std::to_string(m.drawing) + "\nDWG_NAME            : " +
                                dos(out) + "\nHIDE                : 0\n";
        planx::test::write_file(install / "defaults" / "proj3d2d.dfl", dfl);
        std::vector<std::string> script = model;
        script.insert(script.end(), {"NRV_PLANX_PROJ3D2D", "[proj2d]", "!accept"});
        // Only an insert has to be placed, so only then does the script answer with a drag and a
        // point. In the other mode these lines would be left over as input.
        if (m.insert) script.insert(script.end(), {"#drag 0,0", "100,0"});
        const std::string text = run(script);
        EXPECT_EQ(text.find("U_ERROR"), std::string::npos) << text;
        resbuf rb;
        // The direction is read back from the drawing after the run, so the wanted lines follow
        // whatever view the model's script set.
        ASSERT_EQ(ads_getvar("VIEWDIR", &rb), RTNORM);
        const pt3 d = {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
        ASSERT_EQ(ads_getvar("VIEWSIZE", &rb), RTNORM);
        // Three plotter steps in drawing units, where a step is twice the view's height spread
        // over 35 inches of 1016 steps. A view 20 high gives 40 / 35 / 1016 * 3, about 0.0034.
        const double tol = rb.resval.rreal * 2 / 35.0 / 1016.0 * 3;
        // The view's axes: X across the screen (Z x direction, or the world X from above), Y up it.
        const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        const pt3 n = {d[0] / dl, d[1] / dl, d[2] / dl};
        pt3 x = {-n[1], n[0], 0};
        const double xl = std::hypot(x[0], x[1]);
        // From straight above, the cross product with Z has no length and dividing by it would
        // give undefined axes. With n = (0,0,1) this takes X = (1,0,0), and the next line then
        // gives Y = (0,1,0).
        x = xl < 1e-9 ? pt3{1, 0, 0} : pt3{x[0] / xl, x[1] / xl, 0};
        const pt3 y = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
        auto px = [&](const pt3& p) { return p[0] * x[0] + p[1] * x[1] + p[2] * x[2]; };
        auto py = [&](const pt3& p) { return p[0] * y[0] + p[1] * y[1] + p[2] * y[2]; };
        std::vector<line> want;
        for (const edge& e : edges) want.push_back({px(e.a), py(e.a), px(e.b), py(e.b), 0});
        if (m.insert) {
            std::vector<line> got = block_lines("PROJ 2D");
            // An edge seen end on shrinks to a point. Such lines are dropped from both lists, so
            // it makes no difference whether the plot wrote them.
            auto flat = [&](const line& l) { return std::hypot(l.x2 - l.x1, l.y2 - l.y1) < tol; };
            std::erase_if(got, flat);
            std::erase_if(want, flat);
            ASSERT_EQ(got.size(), want.size()) << text;
            // The smallest x of all line ends when k is 0, the smallest y otherwise. Its m is a
            // local minimum and hides the mode of the same name.
            auto low = [](const std::vector<line>& v, int k) {
                double m = 1e300;
                for (const line& l : v) m = std::min({m, k ? l.y1 : l.x1, k ? l.y2 : l.x2});
                return m;
            };
            // Found from the lowest corner of each list and added to the block's lines. If the
            // block starts at x = 5 and the model at x = 0, sx is -5. Both lists must already be
            // free of flat lines, or the corners could differ.
            const double sx = low(want, 0) - low(got, 0), sy = low(want, 1) - low(got, 1);
            // A block line may answer for one edge only. An edge shared by two faces is wanted
            // twice and so needs two lines in the block.
            std::vector<bool> used(got.size(), false);
            auto near = [&](double a, double b) { return std::fabs(a - b) <= tol; };
            for (const line& w : want) {
                bool found = false;
                for (std::size_t i = 0; i < got.size() && !found; ++i) {
                    if (used[i]) continue;
                    const line& g = got[i];
                    const double ax = g.x1 + sx, ay = g.y1 + sy, bx = g.x2 + sx, by = g.y2 + sy;
                    // The ends are tried both ways round, since two faces may run along a shared
                    // edge in opposite directions and the plot may draw it from either end.
                    found = (near(ax, w.x1) && near(ay, w.y1) && near(bx, w.x2) && near(by, w.y2)) ||
                            (near(bx, w.x1) && near(by, w.y1) && near(ax, w.x2) && near(ay, w.y2));
                    if (found) used[i] = true;
                }
                EXPECT_TRUE(found) << "no projected line for (" << w.x1 << "," << w.y1 << ")-(" << w.x2 << "," << w.y2
                                   << ")";
            }
            const rb_ptr b{ads_tblsearch("BLOCK", "PROJ 2D", 0)};
            EXPECT_NE(b.get(), nullptr);
        } else {
            // The block made for the file is taken back: none is left in the drawing.
            const rb_ptr b{ads_tblsearch("BLOCK", "nrv_temp0", 0)};
            EXPECT_EQ(b.get(), nullptr) << text;
        }
        if (m.drawing) {
            bool found = false;
            for (const auto& e : stdfs::directory_iterator(dir)) {
                std::string f = e.path().filename().string();
                // Lower case makes the comparison independent of how the program spells the names
                // it writes.
                for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                // The settings name a .dwg, but the file delivered is looked for under the same
                // name with .dxf.
                found = found || f == "proj" + std::to_string(m.insert) + ".dxf";
                EXPECT_EQ(f.rfind("_nrv", 0), std::string::npos) << "temporary file left: " << f;
            }
            EXPECT_TRUE(found) << text;
        }
    }
};

// A square of 10 with one diagonal, seen from above.
TEST_P(ProjMode, APlan) {
    // The "c" closes the square and so draws its fourth side. The window leaves 5 units free on
    // every side, which keeps all lines within the view that is plotted.
    project({"LINE", "0,0", "10,0", "10,10", "0,10", "c", "LINE", "0,0", "10,10", "", "ZOOM", "W", "-5,-5", "15,15"},
            {{{0, 0, 0}, {10, 0, 0}},
             {{10, 0, 0}, {10, 10, 0}},
             {{10, 10, 0}, {0, 10, 0}},
             {{0, 10, 0}, {0, 0, 0}},
             {{0, 0, 0}, {10, 10, 0}}});
}

// The house from the south-east, above: every edge of every face comes back once per face.
TEST_P(ProjMode, AHouseOfFaces) {
    std::vector<std::string> model;
    std::vector<edge> edges;
    for (const auto& f : house_faces()) {
        model.push_back("3DFACE");
        for (const pt3& p : f) model.push_back(coord(p));
        // 3DFACE asks for four corners, so a gable gives its third one twice. The edge of no
        // length this makes is not among the wanted ones.
        if (f.size() == 3) model.push_back(coord(f[2]));
        model.push_back("");
        // The modulo joins the last corner to the first. Eight faces of four corners and two
        // gables of three give 8 * 4 + 2 * 3 = 38 edges.
        for (std::size_t i = 0; i < f.size(); ++i) edges.push_back({f[i], f[(i + 1) % f.size()]});
    }
    // Zooming out to 0.8 leaves a margin, so no edge of the house is cut off by the border of the
    // view.
    model.insert(model.end(), {"VPOINT", "1,-2,1.5", "ZOOM", "0.8X"});
    project(model, edges);
}

// A drawing file alone needs UNDO to take its block back: with UNDO off the command says so and
// makes nothing, neither the file nor a block.
TEST_F(ProjRun, DrawingOnlyIsRefusedWithUndoOff) {
    const stdfs::path out = install / "tmp" / "off.dwg";
    planx::test::write_file(install / "defaults" / "proj3d2d.dfl",
                            "## a\n## b\n## c\nCREATE_INSERT       : 0\nCREATE_DWG          : 1\nDWG_NAME            : " +
                                dos(out) + "\n");
    // A line is drawn first so that there is something to project, and UNDO is switched off before
    // the command starts.
    const std::string text = run({"LINE", "0,0", "10,0", "", "UNDO", "Control", "None", "NRV_PLANX_PROJ3D2D",
                                  "[proj2d]", "!accept"});
    EXPECT_EQ(alert_count("UNDO"), 1) << text;
    // The refusal has to come before the plotting begins, not after a plot has been made and
    // thrown away.
    EXPECT_EQ(text.find("Creating Plot"), std::string::npos) << text;
    EXPECT_FALSE(stdfs::exists(install / "tmp" / "off.dxf"));
    const rb_ptr b{ads_tblsearch("BLOCK", "nrv_temp0", 0)};
    EXPECT_EQ(b.get(), nullptr);
}

// Neither insert nor drawing is not among the modes, so each test runs three times. The last
// argument names the runs after the mode's text instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Modes, ProjMode,
                         ::testing::Values(mode_case{"insert", 1, 0}, mode_case{"drawing", 0, 1},
                                           mode_case{"both", 1, 1}),
                         [](const ::testing::TestParamInfo<mode_case>& i) { return std::string(i.param.what); });

}  // namespace
