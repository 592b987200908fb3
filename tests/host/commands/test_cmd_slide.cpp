// MSLIDE and VSLIDE: a slide of the current view, read back by VSLIDE and by a dialog's image tile.
#include "adsdlg.h"
#include "cmd_fixture.h"
#include "host/commands/cmd_core.h"
#include "host/dcl/dcl_engine.h"
#include "host/files/sld_slide.h"
#include "support/temp_dir.h"

#include <fstream>

namespace planx::host::cmd::testing {
namespace {

class SlideTest : public CmdTest {
protected:
    planx::test::TempDir tmp{"planx-mslide"};
    std::string path(const char* name) { return (tmp / name).string(); }

    // A line and a circle in view, and a line far outside it.
    void draw() {
        send({S("_.LINE"), P(2, 2), P(6, 2), kEnter});
        send({S("_.CIRCLE"), P(6.5, 4.5), R(1)});
        send({S("_.LINE"), P(100, 100), P(110, 100), kEnter});
    }
};

TEST_F(SlideTest, MslideWritesTheVisibleLinesOfTheView) {
    draw();
    ASSERT_EQ(send({S("_.MSLIDE"), S(path("plan"))}), RTNORM);
    sld::Slide s;
    std::string why;
    ASSERT_TRUE(sld::sld_read_file(path("plan.sld"), s, why)) << why;
    ASSERT_GT(s.items.size(), 8u) << "the line and the circle's chords";
    // The line at y = 2 lies below the view's centre line (4.5): its dots are below the middle.
    const sld::Item& line = s.items.front();
    EXPECT_EQ(line.kind, sld::Item::Vector);
    EXPECT_EQ(line.color, 7);
    EXPECT_LT(line.points[0].y, s.high_y / 2);
    EXPECT_EQ(line.points[0].y, line.points[1].y);
    for (const auto& item : s.items)
        for (const auto& dot : item.points) {
            EXPECT_GE(dot.x, 0);
            EXPECT_LE(dot.x, s.high_x);
        }
    EXPECT_EQ(journal_last().name, "MSLIDE");
}

TEST_F(SlideTest, VslideAndAnImageTileShowWhatMslideWrote) {
    draw();
    ASSERT_EQ(send({S("_.MSLIDE"), S(path("plan.sld"))}), RTNORM);
    sld::Slide s;
    std::string why;
    ASSERT_TRUE(sld::sld_read_file(path("plan.sld"), s, why)) << why;

    ASSERT_EQ(send({S("_.VSLIDE"), S(path("plan"))}), RTNORM);
    EXPECT_EQ(cmd_session().shown_slide_items, s.items.size());

    std::ofstream(path("show.dcl")) << "show : dialog { : image { key = \"img\"; width = 40; height = 20; } ok_only; }\n";
    int id = 0;
    ASSERT_EQ(ads_load_dialog(path("show.dcl").c_str(), &id), RTNORM);
    ads_hdlg h = BAD_DIALOG;
    ASSERT_EQ(ads_new_dialog("show", id, NULLCB, &h), RTNORM);
    short cx = 0, cy = 0;
    ASSERT_EQ(ads_dimensions_tile(h, "img", &cx, &cy), RTNORM);
    ASSERT_EQ(ads_start_image(h, "img"), RTNORM);
    EXPECT_EQ(ads_slide_image(0, 0, cx, cy, path("plan.sld").c_str()), RTNORM);
    EXPECT_EQ(ads_end_image(), RTNORM);
    const auto& ops = dcl::dcl_dialog(h)->tile("img")->image;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].drawn.size(), s.items.size());
    ads_term_dialog();
    ads_unload_dialog(id);
}

TEST_F(SlideTest, TheHostsPatternSlidesAreFoundAlongTheSearchPath) {
    // acad.slb ships in the host's data folder, not in the working folder: the program's slide
    // calls and VSLIDE name it as "acad(NAME)" alone.
    ASSERT_EQ(send({S("_.VSLIDE"), S("acad(ANSI31)")}), RTNORM) << transcript().text();
    EXPECT_GT(cmd_session().shown_slide_items, 0u);
    std::ofstream(path("show.dcl")) << "show : dialog { : image { key = \"img\"; width = 40; height = 20; } ok_only; }\n";
    int id = 0;
    ASSERT_EQ(ads_load_dialog(path("show.dcl").c_str(), &id), RTNORM);
    ads_hdlg h = BAD_DIALOG;
    ASSERT_EQ(ads_new_dialog("show", id, NULLCB, &h), RTNORM);
    ASSERT_EQ(ads_start_image(h, "img"), RTNORM);
    EXPECT_EQ(ads_slide_image(0, 0, 40, 20, "acad(BRICK)"), RTNORM);
    EXPECT_EQ(ads_slide_image(0, 0, 40, 20, "acad(NOSUCH)"), RTERROR);
    EXPECT_EQ(ads_end_image(), RTNORM);
    ads_term_dialog();
    ads_unload_dialog(id);
}

TEST_F(SlideTest, AMissingSlideFailsTheCommand) {
    EXPECT_EQ(send({S("_.VSLIDE"), S(path("none"))}), RTERROR);
    EXPECT_TRUE(said("Cannot show the slide"));
    EXPECT_EQ(send({S("_.MSLIDE"), S(path("no-folder/plan"))}), RTERROR);
}

}  // namespace
}  // namespace planx::host::cmd::testing
