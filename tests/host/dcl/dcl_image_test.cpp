// Image tiles record what is drawn into them: fills, vectors and slides from files and libraries.
#include "host/files/sld_test_support.h"
#include "dcl_test_support.h"

#include "host/files/sld_slide.h"

#include <filesystem>
#include <fstream>

using namespace dcltest;
using namespace planx::host::dcl;
namespace sld = planx::host::sld;

namespace {

// Builds a slide whose largest dot is 100 in x and y, holding a vector in colour 2 from (x, 0) to
// (x, 100) and a filled triangle in colour 3. The result is the written file form, so the tests go
// through reading as well as drawing, and x lets them tell one slide from another after scaling.
std::string slide_bytes(int x) {
    sld::Slide s;
    s.high_x = 100;
    s.high_y = 100;
    s.items = {{sld::Item::Vector, 2, {{x, 0}, {x, 100}}}, {sld::Item::Fill, 3, {{0, 0}, {100, 0}, {100, 100}}}};
    return sld::sld_write(s);
}

class ImageTest : public DialogTest {
protected:
    // The files are written before any test asks for a slide. The hook maps each requested name
    // into the temporary directory and captures this, so it must not stay set after the fixture is
    // gone.
    void SetUp() override {
        DialogTest::SetUp();
        dir = std::filesystem::temp_directory_path() / "planx_dcl_image";
        std::filesystem::create_directories(dir);
        put("door.sld", slide_bytes(10));
        put("icons.slb", sldtest::library({{"WIN", slide_bytes(50)}}));
        dcl_set_path_hook([this](const std::string& n) { return (dir / n).string(); });
        h = open("main_dlg");
    }
    // The hook goes first because it reads dir through this; the base class is torn down last, the
    // reverse of SetUp.
    void TearDown() override {
        dcl_set_path_hook(nullptr);
        std::filesystem::remove_all(dir);
        DialogTest::TearDown();
    }
    // Binary mode keeps newline bytes in the slide data from being translated. The temporary
    // stream closes at the end of the statement, so the file is complete when put returns.
    void put(const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Gives the live record of a tile, found through the open handle. The key must name a tile of
    // that dialog, since both lookups are dereferenced directly.
    const std::vector<ImageOp>& ops(const char* key) { return dcl_dialog(h)->tile(key)->image; }

    std::filesystem::path dir;
    ads_hdlg h = BAD_DIALOG;
};

}  // namespace

TEST_F(ImageTest, FillsAndVectorsAreRecordedInOrder) {
    short cx, cy;
    ASSERT_EQ(ads_dimensions_tile(h, "image1", &cx, &cy), RTNORM);
    ASSERT_EQ(ads_start_image(h, "image1"), RTNORM);
    // Coordinates count from 0, so a tile of 160 by 80 has its last dot at (159, 79). The fill is
    // given the full size, the vectors below cx - 1 and cy - 1, and the record keeps the numbers
    // as passed.
    EXPECT_EQ(ads_fill_image(0, 0, cx, cy, -2), RTNORM);
    EXPECT_EQ(ads_vector_image(0, 0, cx - 1, 0, -16), RTNORM);
    EXPECT_EQ(ads_vector_image(cx - 1, 0, cx - 1, cy - 1, -16), RTNORM);
    EXPECT_EQ(ads_end_image(), RTNORM);
    const auto& o = ops("image1");
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].kind, ImageOp::Fill);
    EXPECT_EQ(std::vector<int>({o[0].x1, o[0].y1, o[0].x2, o[0].y2, o[0].color}),
              std::vector<int>({0, 0, 160, 80, -2}));
    EXPECT_EQ(o[2].kind, ImageOp::Vector);
    EXPECT_EQ(std::vector<int>({o[2].x1, o[2].y1, o[2].x2, o[2].y2, o[2].color}),
              std::vector<int>({159, 0, 159, 79, -16}));
    EXPECT_TRUE(ops("img_btn").empty());
}

TEST_F(ImageTest, ImageCallsNeedAStartedImageTile) {
    EXPECT_EQ(ads_fill_image(0, 0, 1, 1, 1), RTERROR);
    EXPECT_EQ(ads_vector_image(0, 0, 1, 1, 1), RTERROR);
    EXPECT_EQ(ads_slide_image(0, 0, 1, 1, "door"), RTERROR);
    EXPECT_EQ(ads_end_image(), RTERROR);
    // Starting on a tile that is no image fails too, and leaves nothing started for a later call
    // to draw into.
    EXPECT_EQ(ads_start_image(h, "edit1"), RTERROR);
    EXPECT_TRUE(logged("** ads_fill_image: no image started"));
    EXPECT_TRUE(logged("the tile \"edit1\" is not an image"));
    ASSERT_EQ(ads_start_image(h, "img_btn"), RTNORM);  // image buttons draw too
    EXPECT_EQ(ads_end_image(), RTNORM);
    // The first end closed the image, so a second one fails like the one before any start.
    EXPECT_EQ(ads_end_image(), RTERROR);
}

TEST_F(ImageTest, ASlideFromAFileIsFittedIntoTheRectangle) {
    ASSERT_EQ(ads_start_image(h, "image1"), RTNORM);
    EXPECT_EQ(ads_slide_image(0, 0, 159, 79, "door"), RTNORM);
    ads_end_image();
    ASSERT_EQ(ops("image1").size(), 1u);
    const ImageOp& op = ops("image1")[0];
    EXPECT_EQ(op.kind, ImageOp::Slide);
    EXPECT_EQ(op.slide, "door");
    ASSERT_EQ(op.drawn.size(), 2u);
    // A square slide in a 159 by 79 rectangle: 79 dots high, centred across; slide y runs up, tile y down.
    EXPECT_EQ(op.drawn[0].color, 2);
    // The scale is 79 / 100 and the left margin (159 - 79) / 2 = 40, so slide x 10 lands on 40 +
    // 7.9, rounded to 48. Slide y 0 becomes 79 and y 100 becomes 0.
    EXPECT_EQ(op.drawn[0].points, (std::vector<sld::Dot>{{48, 79}, {48, 0}}));
    EXPECT_EQ(op.drawn[1].kind, sld::Item::Fill);
    EXPECT_EQ(op.drawn[1].points, (std::vector<sld::Dot>{{40, 79}, {119, 79}, {119, 0}}));
}

TEST_F(ImageTest, ASlideFromALibraryReference) {
    ASSERT_EQ(ads_start_image(h, "image1"), RTNORM);
    // The entry was stored as "WIN" and is found as "win", so the lookup ignores case, while the
    // record keeps the reference as it was written.
    EXPECT_EQ(ads_slide_image(10, 5, 100, 100, "icons(win)"), RTNORM);
    ads_end_image();
    const ImageOp& op = ops("image1").at(0);
    EXPECT_EQ(op.slide, "icons(win)");
    // At 100 by 100 the slide is drawn at scale 1, shifted by the origin (10, 5): x is 10 + 50 =
    // 60, and y runs from 5 + 100 down to 5.
    EXPECT_EQ(op.drawn.at(0).points, (std::vector<sld::Dot>{{60, 105}, {60, 5}}));
}

// Covers a library that lacks the entry and a file that does not exist. Neither failure ends the
// started image, so the end call still succeeds, and neither leaves an entry in the record.
TEST_F(ImageTest, AMissingSlideFailsAndIsLogged) {
    ASSERT_EQ(ads_start_image(h, "image1"), RTNORM);
    EXPECT_EQ(ads_slide_image(0, 0, 10, 10, "icons(nope)"), RTERROR);
    EXPECT_EQ(ads_slide_image(0, 0, 10, 10, "window"), RTERROR);
    EXPECT_EQ(ads_end_image(), RTNORM);
    EXPECT_TRUE(ops("image1").empty());
    EXPECT_TRUE(logged("no slide \"nope\""));
    EXPECT_TRUE(logged("cannot open the slide \"window.sld\""));
}

TEST_F(ImageTest, TheRecordOutlivesTheDialogForTests) {
    ASSERT_EQ(ads_start_image(h, "image1"), RTNORM);
    ads_fill_image(0, 0, 5, 5, 1);
    ads_end_image();
    // With no input lines the run cancels and closes the dialog, so the record has to be read
    // through dcl_last_closed instead of ops.
    EXPECT_EQ(run(h, {}), DLGCANCEL);
    EXPECT_EQ(dcl_last_closed()->tile("image1")->image.size(), 1u);
}
