// PLOT, the plotter configurations behind PLOTID and PLOTTER, and HIDE/SHADE: the plot files are
// read back by a reader of this test and, for HPGL, by hp2xx; lines and pens are checked against
// the plan's own coordinates.
#include "cmd_fixture.h"
#include "host/commands/cmd_core.h"
#include "host/files/sld_slide.h"
#include "host/session/sv_hidden.h"
#include "host/session/sv_plotters.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace planx::host::cmd::testing {
namespace {

// Plots a small plan or a cube through PLOT and turns the plot file back into strokes with a pen,
// which are compared in order with the lines drawn. The plotter is chosen by PLOTTER or PLOTID and
// has to suit the configuration file, which write_pcp writes just before the command reads it. Two
// readers, one for HPGL and one for the ASCII format, yield the same stroke list, so one check
// serves both. The hidden-line tests build on the same fixture and count vectors in slides and
// plots with and without HIDE or SHADE.
struct Stroke {
    double x1, y1, x2, y2;
    int pen;
};

// HPGL as a plotter takes it: PU/PD set the pen, PA moves or draws, SP picks the pen.
std::vector<Stroke> read_hpgl(const std::string& text) {
    std::vector<Stroke> out;
    // The pen counts as down until a PU is met, so a plot that moved off without lifting it would
    // show up as an extra stroke from (0,0).
    bool down = true;
    double x = 0, y = 0;
    int pen = 0;
    std::stringstream ss(text);
    // Commands end at a semicolon and may be broken across lines, so the text is split there and
    // white space inside a command is dropped. Codes not handled below, such as IN and PG, pass
    // without effect.
    for (std::string cmd; std::getline(ss, cmd, ';');) {
        std::string c;
        for (char ch : cmd)
            if (!std::isspace(static_cast<unsigned char>(ch))) c += ch;
        if (c.size() < 2) continue;
        std::string op = c.substr(0, 2), arg = c.substr(2);
        if (op == "PU") down = false;
        else if (op == "PD") down = true;
        else if (op == "SP") pen = std::atoi(arg.c_str());
        else if (op == "PA") {
            double nx = std::atof(arg.c_str()), ny = std::atof(arg.substr(arg.find(',') + 1).c_str());
            if (down) out.push_back({x, y, nx, ny, pen});
            // The position follows a move as well as a draw, since the next stroke starts wherever
            // the pen was last taken.
            x = nx;
            y = ny;
        }
    }
    return out;
}

// The ASCII file at level 2: 1 level, 5 pen, 3 move, 4 draw, 2 end.
std::vector<Stroke> read_ascii(const std::string& text, int& level, bool& ended) {
    std::vector<Stroke> out;
    double x = 0, y = 0;
    // A stroke drawn before any pen record keeps 256, which matches none of the colours in the
    // plan and so fails the pen check.
    int pen = 256;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) {
        int code = 0;
        double a = 0, b = 0;
        // The y value, or both values, may be missing for the shorter records; those stay 0. A
        // line that does not begin with a number is skipped.
        int n = std::sscanf(line.c_str(), "%d,%lf,%lf", &code, &a, &b);
        if (n < 1) continue;
        if (code == 1) level = static_cast<int>(a);
        if (code == 2) ended = true;
        if (code == 5) pen = static_cast<int>(a);
        if (code == 3) x = a, y = b;
        if (code == 4) {
            out.push_back({x, y, a, b, pen});
            x = a;
            y = b;
        }
    }
    return out;
}

// A file that is not there gives an empty string, so a missing plot shows up as a stroke count of
// 0 in the checks.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A plot configuration as the 2D projection writes one (colour blocks for the pens).
void write_pcp(const std::filesystem::path& p, bool hpgl, const std::string& plot, const std::string& scale,
               bool hide = false) {
    std::ofstream o(p);
    o << ";NORVO\n;PLANX\n;Temporary\n;File\n\nVERSION = 1.0\nUNITS = _I\nORIGIN = 0.00,0.00\n";
    o << "SIZE = USER: " << (hpgl ? "35.00,35.00" : "65.00,65.00") << "\nROTATE = 0\n";
    o << "HIDE = " << (hide ? "_Y" : "_N") << "\nPEN_WIDTH = 0.010000\nSCALE = " << scale << "\n";
    o << "PLOT_FILE = " << plot << "\nFILL_ADJUST = _N\nOPTIMIZE_LEVEL = 6\n";
    for (int c = 1; c <= 255; ++c) {
        // The eight HPGL pens are used in turn: colour 8 gets pen 8 and colour 9 starts again at
        // pen 1. For the ASCII plotter the pen is the colour's own number.
        o << "BEGIN_COLOR = " << c << "\n  PEN_NUMBER = " << (hpgl ? (c - 1) % 8 + 1 : c) << "\n";
        if (hpgl) o << "  HW_LINETYPE = 0\n  PEN_SPEED = 36\n  PEN_WEIGHT = 0.010000\n";
        o << "END_COLOR\n\n";
    }
}

// Each test gets a temporary folder for its configurations and plots, and the full path is written
// into the configuration, so the plot lands there whatever the current folder is.
class PlotTest : public CmdTest {
protected:
    planx::test::TempDir tmp{"planx-plot"};
    std::string path(const char* name) { return (tmp / name).string(); }

    // The plan: a red corner, a colour-9 diagonal, a line cut by the view's right edge and one
    // wholly outside it; the view 16 wide by 12 high with its lower left corner at the origin.
    void plan() {
        sv_set_str("cecolor", "1");
        send({S("_.LINE"), P(1, 1), P(9, 1), P(9, 5), kEnter});
        sv_set_str("cecolor", "9");
        send({S("_.LINE"), P(2, 3), P(14, 10), kEnter});
        sv_set_str("cecolor", "BYLAYER");
        send({S("_.LINE"), P(12, 6), P(20, 6), kEnter});
        send({S("_.LINE"), P(100, 100), P(110, 100), kEnter});
        // A height of 12 about (8,6) covers y from 0 to 12. The expected cut at x = 16 relies on
        // the view being 16 wide at that height.
        ASSERT_EQ(send({S("_.ZOOM"), S("_Center"), P(8, 6), R(12)}), RTNORM);
    }
    // The plan's visible lines in drawing units, with their colours, as the view cuts them.
    struct Want {
        double x1, y1, x2, y2;
        int color;
    };
    // Listed in drawing order, as strokes are compared by index. The third send is cut from x = 20
    // to 16 and has colour 7 through its layer; the line at (100,100) has no entry because nothing
    // of it may be plotted.
    const std::vector<Want> plan_lines{{1, 1, 9, 1, 1}, {9, 1, 9, 5, 1}, {2, 3, 14, 10, 9}, {12, 6, 16, 6, 7}};

    // With `from_lowest`, measured from the lowest x and y drawn, pens unchecked (hp2xx moves the
    // picture to its corner and gives pens colours of its own).
    void expect_strokes(const std::vector<Stroke>& got, double per_unit, bool hpgl, bool from_lowest = false) {
        // per_unit is the number of output units for one drawing unit, and the tolerance of 1 is
        // in output units too, so it allows for rounding to whole plotter steps.
        ASSERT_EQ(got.size(), plan_lines.size());
        double lx = from_lowest ? 1 : 0, ly = from_lowest ? 1 : 0;  // the plan's lowest corner
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Want& w = plan_lines[i];
            EXPECT_NEAR(got[i].x1, (w.x1 - lx) * per_unit, 1) << i;
            EXPECT_NEAR(got[i].y1, (w.y1 - ly) * per_unit, 1) << i;
            EXPECT_NEAR(got[i].x2, (w.x2 - lx) * per_unit, 1) << i;
            EXPECT_NEAR(got[i].y2, (w.y2 - ly) * per_unit, 1) << i;
            if (!from_lowest) {
                EXPECT_EQ(got[i].pen, hpgl ? (w.color - 1) % 8 + 1 : w.color) << i;
            }
        }
    }
};

TEST_F(PlotTest, PlotidAndPlotterTakeOnlyTheConfiguredPlotters) {
    ASSERT_EQ(sv_plotters().size(), 2u);
    struct Case {
        const char* set;
        int rc;
        int plotter;
    } cases[] = {{"NRV_PLANX_ASCII", RTNORM, 1}, {"nrv_planx_hpgl", RTNORM, 0}, {"NRV_PLANX_PEN", RTERROR, 0}, {"", RTERROR, 0}};
    // The cases depend on their order. A refused name must leave the plotter as the case before
    // set it, which is why the last two still expect 0. Names match in either case, and PLOTID
    // reads back in capitals.
    for (const Case& k : cases) {
        resbuf rb{};
        rb.restype = RTSTR;
        std::string text = k.set;
        rb.resval.rstring = text.data();
        EXPECT_EQ(ads_setvar("PLOTID", &rb), k.rc) << k.set;
        EXPECT_EQ(sv_get_int("plotter"), k.plotter) << k.set;
    }
    EXPECT_EQ(sv_get_str("plotid"), "NRV_PLANX_HPGL");
    // Of the four numbers, 1 is the last to be accepted, so the refused 2 and -1 must leave the
    // second plotter in place for the check after the loop.
    for (int i : {0, 1, 2, -1}) {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(i);
        EXPECT_EQ(ads_setvar("PLOTTER", &rb), i == 0 || i == 1 ? RTNORM : RTERROR) << i;
    }
    EXPECT_EQ(sv_get_str("plotid"), "NRV_PLANX_ASCII");
    // With no plotter configured, PLOTID is empty and PLOT is refused.
    sv_set_plotters({});
    EXPECT_EQ(sv_get_str("plotid"), "");
    EXPECT_EQ(send({S("_.PLOT"), S("_Display")}), RTERROR);
}

TEST_F(PlotTest, HpglPlotOfAPlanDrawsItsLinesScaledWithTheEightPens) {
    plan();
    write_pcp(tmp / "p.pcp", true, path("plan.plt"), "35.00=16.000000");
    ASSERT_EQ(send({S("_.PLOT"), S("_Display"), S("_File"), S(path("p.pcp")), S("_No")}), RTNORM) << transcript().text();
    std::string text = slurp(tmp / "plan.plt");
    EXPECT_EQ(text.rfind("IN;", 0), 0u);
    EXPECT_NE(text.find("PG;"), std::string::npos);
    // The scale plots 16 drawing units on 35 inches, and HPGL has 1016 steps to the inch, so one
    // drawing unit is 2222.5 steps. The corner at x = 9 is then expected at 20002.5, within one
    // step.
    expect_strokes(read_hpgl(text), 35.0 / 16 * 1016, true);

    // hp2xx reads it too: its drawing (true size, millimetres) has the same lines.
    std::string dxf = path("plan_hp2xx.dxf");
    // The test needs hp2xx on the search path and fails if it cannot be run. Its messages are
    // thrown away, so the exit code is what tells.
    std::string cmd = "hp2xx -q -t -m dxf -f '" + dxf + "' '" + path("plan.plt") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "hp2xx could not read the plot";
    std::stringstream ss(slurp(dxf));
    std::vector<std::pair<int, std::string>> groups;
    // DXF comes as pairs of lines, a group code and then its value. Both are read together, so
    // that a value that looks like a number is not taken for a code.
    for (std::string code, value; std::getline(ss, code) && std::getline(ss, value);)
        groups.push_back({std::atoi(code.c_str()), value});
    std::vector<Stroke> lines;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first != 0 || groups[i].second.find("LINE") == std::string::npos) continue;
        Stroke s{0, 0, 0, 0, 0};
        // An entity's groups run up to the next code 0, which starts another one. Stopping there
        // keeps the coordinates of neighbouring lines apart.
        for (std::size_t j = i + 1; j < groups.size() && groups[j].first != 0; ++j) {
            double v = std::atof(groups[j].second.c_str());
            if (groups[j].first == 10) s.x1 = v;
            if (groups[j].first == 20) s.y1 = v;
            if (groups[j].first == 11) s.x2 = v;
            if (groups[j].first == 21) s.y2 = v;
            if (groups[j].first == 62) s.pen = static_cast<int>(v);
        }
        if (std::hypot(s.x2 - s.x1, s.y2 - s.y1) > 0.05) lines.push_back(s);  // its pen-up dots left out
    }
    // Here the unit is the millimetre: 35 / 16 * 25.4 is about 55.56 for one drawing unit. The
    // tolerance of 1 in the shared check is therefore a millimetre in this call.
    expect_strokes(lines, 35.0 / 16 * 25.4, true, true);
}

TEST_F(PlotTest, AsciiPlotKeepsEveryColourAsItsPen) {
    plan();
    // The buffer is static because the lambda returns its address and ads_setvar reads it after
    // the lambda has ended.
    ASSERT_EQ(ads_setvar("PLOTTER", [] {
                  static resbuf rb{};
                  rb.restype = RTSHORT;
                  rb.resval.rint = 1;
                  return &rb;
              }()),
              RTNORM);
    write_pcp(tmp / "a.pcp", false, path("plan.plt"), "65.00=16.000000");
    ASSERT_EQ(send({S("_.PLOT"), S("_Display"), S("_File"), S(path("a.pcp")), S("_No")}), RTNORM) << transcript().text();
    int level = 0;
    bool ended = false;
    auto got = read_ascii(slurp(tmp / "plan.plt"), level, ended);
    EXPECT_EQ(level, 2);
    EXPECT_TRUE(ended);
    // The ASCII file counts thousandths of an inch, so one drawing unit is 65 / 16 * 1000 =
    // 4062.5. Colour 9 must stay pen 9 here, where the HPGL plot folds it to pen 1.
    expect_strokes(got, 65.0 / 16 * 1000, false);
}

TEST_F(PlotTest, TheYesRouteTakesNineAnswersOrTenWithSeveralPlotters) {
    plan();
    struct Case {
        bool several;
        std::size_t empties;
    } cases[] = {{true, 10}, {false, 9}};
    // The case with several plotters has to come first, since the other one cuts the list down for
    // good.
    for (const Case& k : cases) {
        if (k.several) {
            ASSERT_EQ(sv_set_int("plotter", 1), RTNORM);
        } else {
            // What was plotter 1 is now the sole entry and has moved to index 0, so PLOTTER has to
            // be set to match.
            sv_set_plotters({sv_plotters()[1]});
            ASSERT_EQ(sv_set_int("plotter", 0), RTNORM);
        }
        write_pcp(tmp / "a.pcp", false, path("yes.plt"), "65.00=16.000000");
        // The plot of the case before is removed, so that this case cannot pass on an old file.
        std::filesystem::remove(tmp / "yes.plt");
        std::vector<A> answers{S("_.PLOT"), S("_Display"), S("_File"), S(path("a.pcp")), S("_Yes")};
        // The number of Enters must be just what the questions take. With one too few the command
        // would still be active, which is checked below.
        answers.insert(answers.end(), k.empties, kEnter);
        EXPECT_EQ(send(answers), RTNORM) << transcript().text();
        EXPECT_FALSE(cmd_active()) << k.empties;
        int level = 0;
        bool ended = false;
        expect_strokes(read_ascii(slurp(tmp / "yes.plt"), level, ended), 65.0 / 16 * 1000, false);
    }
}

TEST_F(PlotTest, BadConfigurationsAndUnknownOptionsAreRefused) {
    plan();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when PLOT reads it. The scale is on its second line, and the message has to name that line.
    std::ofstream(tmp / "bad.pcp") << "VERSION = 1.0\nSCALE = 35=zero\n";
    struct Case {
        std::vector<A> answers;
        const char* says;
    } cases[] = {
        {{S("_.PLOT"), S("_Extents")}, "Unknown option"},
        {{S("_.PLOT"), S("_Display"), S("_File"), S(path("none.pcp"))}, "cannot read"},
        {{S("_.PLOT"), S("_Display"), S("_File"), S(path("bad.pcp"))}, "line 2"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(send(k.answers), RTERROR);
        EXPECT_TRUE(said(k.says)) << k.says << "\n" << transcript().text();
        EXPECT_FALSE(cmd_active());
    }
    // This configuration is sound, but its plot file lies in a folder that does not exist. PLOT
    // must refuse it and must not create the folder.
    write_pcp(tmp / "p.pcp", true, path("no-folder/plan.plt"), "35=16");
    EXPECT_EQ(send({S("_.PLOT"), S("_Display"), S("_File"), S(path("p.pcp")), S("_No")}), RTERROR);
    EXPECT_FALSE(std::filesystem::exists(tmp / "no-folder"));
}

// A unit cube of six 3D faces seen from (1,-1,1): 24 face edges, two on each of its 12 edges;
// the three edges at the far corner (0,1,0) lie behind the three faces in front.
class HideTest : public PlotTest {
protected:
    void cube() {
        const double c[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        // Each row lists the corners of one face in order round its edge, so that neighbours in
        // the row are joined by an edge and no diagonal is drawn.
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        for (const auto& f : faces) {
            std::vector<A> a{S("_.3DFACE")};
            for (int i : f) a.push_back(P3(c[i][0], c[i][1], c[i][2]));
            a.push_back(kEnter);
            ASSERT_EQ(send(a), RTNORM);
        }
        // The view direction is set before the zoom, because the extents to fit depend on the
        // direction the cube is seen from.
        ASSERT_EQ(send({S("_.VPOINT"), P3(1, -1, 1)}), RTNORM);
        ASSERT_EQ(send({S("_.ZOOM"), S("_Extents")}), RTNORM);
    }
    // MSLIDE is given the name without an extension and adds .sld itself, which is why the reader
    // is given the longer path.
    std::size_t slide_vectors(const char* name) {
        EXPECT_EQ(send({S("_.MSLIDE"), S(path(name))}), RTNORM);
        sld::Slide s;
        std::string why;
        EXPECT_TRUE(sld::sld_read_file(path(name) + ".sld", s, why)) << why;
        return s.items.size();
    }
    // Both ways of hiding meet here: the argument goes into the configuration's HIDE entry, while
    // a mark left by HIDE acts through the display. A plot with false therefore shows what the
    // display alone brings about.
    std::size_t plotted(bool hide_in_file) {
        write_pcp(tmp / "h.pcp", true, path("h.plt"), "F", hide_in_file);
        EXPECT_EQ(send({S("_.PLOT"), S("_Display"), S("_File"), S(path("h.pcp")), S("_No")}), RTNORM);
        return read_hpgl(slurp(tmp / "h.plt")).size();
    }
};

TEST_F(HideTest, HideRemovesTheEdgesBehindTheFacesFromSlidesAndPlots) {
    cube();
    EXPECT_EQ(slide_vectors("wire"), 24u);
    EXPECT_EQ(plotted(false), 24u);
    // The three edges at the far corner are each drawn by two faces, so hiding takes 3 * 2 = 6
    // strokes away and leaves 18. This runs before HIDE, when nothing but the file can ask for it.
    EXPECT_EQ(plotted(true), 18u) << "the plot's own hidden-line setting";
    ASSERT_EQ(send({S("_.HIDE")}), RTNORM);
    EXPECT_EQ(journal_last().name, "HIDE");
    EXPECT_EQ(slide_vectors("hidden"), 18u);
    EXPECT_EQ(plotted(false), 18u) << "the mark HIDE left";
    // The plotted lines never reach the far corner, which shows at the middle of the picture.
    for (const Stroke& s : read_hpgl(slurp(tmp / "h.plt"))) EXPECT_GT(std::hypot(s.x2 - s.x1, s.y2 - s.y1), 1000);
}

TEST_F(HideTest, TheMarkGoesWithUndoAChangedViewAndRegen) {
    cube();
    struct Case {
        std::vector<A> after;
    } cases[] = {{{S("_.U")}}, {{S("_.ZOOM"), S("0.5x")}}, {{S("_.REGEN")}}};
    // SHADE is sent again in each round because the round before has cleared the mark. It is also
    // the newest command when U is sent, so U takes back the shading and not the slide made
    // earlier.
    for (const Case& k : cases) {
        ASSERT_EQ(send({S("_.SHADE")}), RTNORM);
        EXPECT_EQ(sv_view_shading(), ViewShading::Shaded);
        ASSERT_EQ(send(k.after), RTNORM);
        EXPECT_EQ(sv_view_shading(), ViewShading::None);
        EXPECT_EQ(slide_vectors("w"), 24u);
    }
    // After the mark has been cleared three times, a new SHADE must still take effect, and it
    // hides the same six strokes in a slide as HIDE does.
    ASSERT_EQ(send({S("_.SHADE")}), RTNORM);
    EXPECT_EQ(slide_vectors("shaded"), 18u);
}

TEST_F(HideTest, AFaceInsideABlockHidesToo) {
    cube();
    // BLOCK takes the six faces out of the drawing, so what is seen afterwards comes from the
    // insert alone. The viewpoint set by cube stays, and the count must be the same 18 as for
    // loose faces.
    ASSERT_EQ(send({S("_.BLOCK"), S("BOX"), P(0, 0), S("_ALL"), kEnter}), RTNORM) << transcript().text();
    ASSERT_EQ(send({S("_.INSERT"), S("BOX"), P(0, 0), kEnter, kEnter, kEnter}), RTNORM) << transcript().text();
    ASSERT_EQ(send({S("_.ZOOM"), S("_Extents")}), RTNORM);
    ASSERT_EQ(send({S("_.HIDE")}), RTNORM);
    EXPECT_EQ(slide_vectors("block"), 18u);
}

}  // namespace
}  // namespace planx::host::cmd::testing
