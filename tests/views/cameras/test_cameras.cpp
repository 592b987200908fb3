// The camera command: cameras made and updated as inserts of the camera block with their data and
// name, the checks of the dialog (same points, frames of a moving camera, path required), the
// frames and frame distance along a path, and the pick buttons' statuses 100 to 107.
#include "view_run.h"
#include "views/cam_geom.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace view_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

constexpr double pi = std::numbers::pi;

// A new camera named cam1 at (0,-50,5) looking at (0,0,5), from the dialog's first opening.
const lines new_camera = {"NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "edit2=0", "edit3=-50",
                          "edit4=5",           "edit7=0",  "edit8=0",    "edit9=5"};

// Inserts come back in the drawing's own order, and those of other blocks are dropped. The default
// application of entities() applies, so tag() on the results reads the _NRV_RDX data.
std::vector<entity> cameras() {
    std::vector<entity> out;
    for (auto& e : ViewRun::entities("INSERT"))
        if (e.block == "_RDXCAM") out.push_back(e);
    return out;
}

// The attribute is found by its handle, which has to be one above the insert's in hexadecimal: for
// an insert 2A it is 2B. This holds as long as the name is created straight after its insert.
// Without a match an empty entity comes back, so a check of its text fails rather than crashes.
entity name_of(const entity& insert) {
    for (auto& e : ViewRun::entities("ATTRIB"))
        if (std::strtoul(e.handle.c_str(), nullptr, 16) == std::strtoul(insert.handle.c_str(), nullptr, 16) + 1)
            return e;
    return {};
}

// Read after the run, because the expected camera scale and name height are fractions of the
// current view height.
double viewsize() {
    resbuf rb;
    return ads_getvar("VIEWSIZE", &rb) == RTNORM ? rb.resval.rreal : 0;
}

TEST_F(ViewRun, ANewCameraIsAnInsertWithItsDataAndName) {
    // new_camera leaves the dialog open. The empty answer added here is its OK, which writes the
    // insert.
    run(new_camera + lines{""});
    auto made = cameras();
    // An assertion that ends the test, since made[0] below needs an element.
    ASSERT_EQ(made.size(), 1u);
    const entity& c = made[0];
    EXPECT_EQ(c.p10, (pt{0, -50, 5}));
    EXPECT_NEAR(c.rotation, pi / 2, 1e-9);  // towards the target
    EXPECT_NEAR(c.xscale, 0.1 * viewsize(), 1e-9);
    EXPECT_EQ(c.layer, "CAMERAS");
    EXPECT_EQ(c.tag(CAM_KIND), "RDX_CAMERA");
    EXPECT_EQ(c.tag(CAM_MATERIAL), "DONT_RENDER");
    EXPECT_EQ(c.tag(CAM_MOVES), "0");
    EXPECT_DOUBLE_EQ(c.tag_real(CAM_Y), -50);
    EXPECT_DOUBLE_EQ(c.tag_real(TGT_Z), 5);
    // The script sets no path, frame count or lens, so these are the values a fixed camera gets by
    // default.
    EXPECT_EQ(c.tag(CAM_PATH), "0");
    EXPECT_DOUBLE_EQ(c.tag_real(CAM_FRAMES), 1);
    EXPECT_DOUBLE_EQ(c.tag_real(CAM_LENS0), 50);
    EXPECT_EQ(name_of(c).text, "cam1");
    // The items come in the order of the table, the kind first.
    ASSERT_GE(c.xdata.size(), 2u);
    // Item 0 is the 1070 code and item 1 its value, as read() leaves out the application name.
    EXPECT_EQ(c.xdata[1].second, "RDX_CAMERA");
}

TEST_F(ViewRun, AnExistingCameraFollowsItsBlockAndItsNewTarget) {
    // MOVE takes the last entity and shifts it by 10 in X, outside the dialog. "@open" records the
    // fields before the two target edits, so it shows what the command read back from the block.
    run(new_camera + lines{"", "MOVE", "L", "", "0,0", "10,0", "NRV_PLANX_CAMERAS", "@open", "edit7=10", "edit8=-100",
                           ""});
    EXPECT_EQ(seen["open"].value["edit2"], "10.0000");  // the block was moved
    auto made = cameras();
    // Still one insert: the second OK updates the camera and adds none.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].p10, (pt{10, -50, 5}));
    // From (10,-50) to the target (10,-100) the view runs along negative Y, hence 3π/2.
    EXPECT_NEAR(made[0].rotation, 3 * pi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(made[0].tag_real(CAM_X), 10);
    const entity name = name_of(made[0]);
    // The name stands behind the camera, across the view.
    EXPECT_LT(dist(name.p11, {10, -50 + 0.4688 * made[0].xscale, 5}), 1e-9);
    // The view angle 3π/2 less a quarter turn gives π.
    EXPECT_NEAR(name.rotation, pi, 1e-9);
    EXPECT_NEAR(name.height, 0.01 * viewsize(), 1e-9);
}

struct refusal_case {
    const char* name;
    lines answers;  // in the dialog, after the new camera's name
    const char* alert;
};

// Each row starts from a camera just added with its fields untouched, then applies its own
// answers. An empty last answer presses OK; frame_distance_zero has none, so its alert has to come
// before OK.
class CameraRefusals : public ViewRun, public ::testing::WithParamInterface<refusal_case> {};

TEST_P(CameraRefusals, KeepTheDialogOpen) {
    // The closing ^C leaves the dialog that the refusal kept open. Had OK been accepted, the
    // camera would have been written and cameras() would not be empty.
    run(lines{"NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept"} + GetParam().answers + lines{"^C"});
    EXPECT_THAT(alerts(), Contains(HasSubstr(GetParam().alert)));
    EXPECT_TRUE(cameras().empty());
}

// same_points types the target only, so it relies on a new camera point starting at the origin.
// The lambda turns each row's name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraRefusals,
    ::testing::Values(
        refusal_case{"same_points", {"edit7=0", "edit8=0", "edit9=0", ""},
                     "The camera point and the target point cannot be the same point."},
        refusal_case{"moving_without_path", {"rrow1=rb2", ""}, "A path entity must be specified for a moving camera."},
        refusal_case{"target_without_path", {"rrow2=rb4", ""}, "A path entity must be specified for a moving target."},
        refusal_case{"lens_zero", {"edit10=0", ""}, "must be positive and non-zero"},
        refusal_case{"frame_distance_zero", {"rrow1=rb2", "edit6=0"}, "must be positive and non-zero"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewRun, OKWithoutACameraIsRefused) {
    run({"NRV_PLANX_CAMERAS", "", "^C"});
    EXPECT_THAT(alerts(), Contains(HasSubstr("No cameras have been added.")));
}

// The count rises to 3 on the switch to a moving camera, before a path is picked. ^C then ends the
// dialog, since OK would be refused without a path.
TEST_F(ViewRun, AMovingCameraGetsAtLeastThreeFrames) {
    run(lines{"NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "rrow1=rb2", "@moving", "^C"});
    EXPECT_EQ(seen["moving"].value["edit5"], "3");
    EXPECT_TRUE(seen["moving"].enabled["edit6"]);
    EXPECT_FALSE(seen["moving"].enabled["bcolumn1"]);
}

// The frames and frame distance along a path, from the distance typed at the pick prompt.
struct frames_case {
    const char* name;
    std::string path;   // a LISP expression making the path
    const char* pick;   // a point on it
    const char* distance;
    // Compared as text with the dialog's fields, so the spacing needs its four decimals.
    const char* frames;
    const char* spacing;
    bool alert;
};

// The three paths are all 100 long, so the rows differ only by kind of path and typed distance.
// The square is a closed polyline with four sides of 25. The circle has radius 50/π, thus
// circumference 2π · 50/π = 100.
const std::string line100 = "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 100.0 0.0 0.0)))";
const std::string square100 = "(progn (entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 1))) "
                              "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0))) "
                              "(entmake '((0 . \"VERTEX\") (10 25.0 0.0 0.0))) "
                              "(entmake '((0 . \"VERTEX\") (10 25.0 25.0 0.0))) "
                              "(entmake '((0 . \"VERTEX\") (10 0.0 25.0 0.0))) (entmake '((0 . \"SEQEND\"))))";
// Built with list and cons because a quoted list would leave (/ 50.0 pi) unevaluated.
const std::string circle100 = "(entmake (list '(0 . \"CIRCLE\") '(10 0.0 0.0 0.0) (cons 40 (/ 50.0 pi))))";

class FramesFromPath : public ViewRun, public ::testing::WithParamInterface<frames_case> {};

TEST_P(FramesFromPath, FollowTheFrameDistance) {
    const frames_case& c = GetParam();
    // The path must exist before the dialog opens. Button 4 picks it and button 5 then asks for
    // the distance; "@after" records the dialog that comes back.
    run(lines{c.path, "NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "rrow1=rb2", "!button4", c.pick,
              "!button5", c.distance, "@after", "^C"});
    EXPECT_EQ(seen["after"].value["edit5"], c.frames);
    EXPECT_EQ(seen["after"].value["edit6"], c.spacing);
    EXPECT_EQ(seen["after"].value["textp2"], c.path == line100 ? "line" : c.path == square100 ? "polyline" : "circle");
    // Any alert of the run counts, so the rows expecting none also prove that the picks raised
    // none.
    const bool alerted = !alerts().empty();
    EXPECT_EQ(alerted, c.alert);
}

// On the closed square, 100 / 30 = 3.33 gives 3 frames with none added, 100 / 3 = 33.3333 apart;
// 20 divides evenly into 5. The open line at 10 gives 10 + 1 = 11. The circle is picked at X =
// 50/π = 15.9154943, where it crosses the axis.
INSTANTIATE_TEST_SUITE_P(
    Cases, FramesFromPath,
    ::testing::Values(
        // 100 / 30 = 3.33: 3, and one more for an open path; the distance is then 100 / 3.
        frames_case{"line_30", line100, "50,0", "30", "4", "33.3333", false},
        // 60 is more than half the line: the alert, then 100 / 50 + 1 = 3 frames 50 apart.
        frames_case{"line_60", line100, "50,0", "60", "3", "50.0000", true},
        frames_case{"line_10", line100, "50,0", "10", "11", "10.0000", false},
        frames_case{"square_30", square100, "10,0", "30", "3", "33.3333", false},
        frames_case{"square_20", square100, "10,0", "20", "5", "20.0000", false},
        // A circle's DIVIDE points are circumference / frames apart: it counts as closed.
        frames_case{"circle_30", circle100, "15.9154943,0", "30", "3", "33.3333", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewRun, PickButtonsSetPointsAndAreReopened) {
    run(lines{"NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "!button3", "3,4,5", "@camera", "!button6",
              "7,8,9", "@target", "^C"});
    EXPECT_EQ(seen["camera"].name, "rdx90_cameras");
    EXPECT_EQ(seen["camera"].value["edit2"], "3.0000");
    EXPECT_EQ(seen["camera"].value["edit4"], "5.0000");
    EXPECT_EQ(seen["target"].value["edit8"], "8.0000");
    // The camera point picked first must survive the second pick and the reopening of the dialog.
    EXPECT_EQ(seen["target"].value["edit2"], "3.0000");
}

TEST_F(ViewRun, TheTargetPathIsPickedAndShown) {
    run(lines{line100, "NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "rrow2=rb4", "!button7", "50,0",
              "@picked", "^C"});
    EXPECT_EQ(seen["picked"].value["textp6"], "line");
    EXPECT_FALSE(seen["picked"].value["textp8"].empty());
    // No distance is typed here: a moving target also gets 3 frames, and on an open path of 100
    // they leave two gaps of 50.
    EXPECT_EQ(seen["picked"].value["edit5"], "3");
    EXPECT_EQ(seen["picked"].value["edit6"], "50.0000");
}

TEST_F(ViewRun, AnOtherObjectIsNoPath) {
    // The pick at 5,5 hits the point entity and is turned down. The prompt asks again, and 50,0
    // answers it with the line, so that ^C reaches the dialog.
    std::string out = run(lines{"(entmake '((0 . \"POINT\") (10 5.0 5.0 0.0)))", line100, "NRV_PLANX_CAMERAS",
                                "!button1", "edit1=cam1", "!accept", "rrow1=rb2", "!button4", "5,5", "50,0", "^C"});
    EXPECT_THAT(out, HasSubstr("The object selected is not a line, circle, arc, or 2D/3D polyline."));
}

TEST_F(ViewRun, SelectingACameraMakesItCurrent) {
    // cam2 is put at (100,0,0), well away from cam1, so the later pick at 0,-50,5 can only mean
    // cam1. Its Y of -50 in edit3 shows that the fields follow the selection.
    run(new_camera + lines{"!button1", "edit1=cam2", "!accept", "edit2=100", "edit3=0", "edit4=0", "", "NRV_PLANX_CAMERAS",
                           "@first", "!button2", "0,-50,5", "@picked", "^C"});
    EXPECT_EQ(seen["first"].value["list1"], "0");
    EXPECT_EQ(seen["picked"].value["list1"], "0");
    EXPECT_EQ(seen["picked"].value["edit3"], "-50.0000");
}

TEST_F(ViewRun, APerspectiveViewportGivesTheCamera) {
    // The camera at (30,40,0) is hypot(30,40) = 50 from the target, so DISTANCE 50 turns
    // perspective on without moving it. In a perspective view ZOOM takes a lens length, which
    // comes back in edit10.
    run(lines{"DVIEW", "", "POINTS", "0,0,0", "30,40,0", "DISTANCE", "50", "ZOOM", "35", "", "NRV_PLANX_CAMERAS",
              "!button1", "edit1=cam1", "!accept", "!button8", "@snapped", "^C"});
    EXPECT_EQ(seen["snapped"].value["edit7"], "0.0000");
    EXPECT_EQ(seen["snapped"].value["edit10"], "35.0000");
    EXPECT_EQ(seen["snapped"].value["edit5"], "1");
    const double x = std::atof(seen["snapped"].value["edit2"].c_str());
    const double y = std::atof(seen["snapped"].value["edit3"].c_str());
    // The fields hold four decimals, so distance and direction are compared to 1e-3.
    EXPECT_NEAR(std::hypot(x, y), 50, 1e-3);
    EXPECT_NEAR(std::atan2(y, x), std::atan2(40, 30), 1e-3);
}

TEST_F(ViewRun, ThePreviewStepsThroughTheFramesAndWraps) {
    // In the preview an empty answer means Next, P Previous and X leaves it.
    std::string out = run(lines{line100, "NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "rrow1=rb2", "!button4",
                                "50,0", "edit7=50", "edit8=50", "!button9", "", "", "", "P", "X", "^C"});
    EXPECT_THAT(out, HasSubstr("Calculating points ..."));
    // Frame 1, then Next to 2 and 3, Next from the last to 1, Previous from 1 to the last.
    const std::string frames[] = {"Viewing frame 1 of 3.", "Viewing frame 2 of 3.", "Viewing frame 3 of 3.",
                                  "Viewing frame 1 of 3.", "Viewing frame 3 of 3."};
    std::size_t at = 0;
    for (const std::string& f : frames) {
        // Each search starts just past the previous match. This checks the order and makes the
        // second "frame 1 of 3" a separate message.
        at = out.find(f, at);
        ASSERT_NE(at, std::string::npos) << f << "\n" << out;
        ++at;
    }
}

TEST_F(ViewRun, AnErasedPathIsResetWithAnAlert) {
    // The first OK stores the camera with its path; the line is then erased at 50,0. Opening the
    // dialog again is enough to raise the alert, turn the camera back to a fixed one and clear the
    // path's text.
    run(lines{line100, "NRV_PLANX_CAMERAS", "!button1", "edit1=cam1", "!accept", "rrow1=rb2", "!button4", "50,0",
              "edit7=50", "edit8=50", "", "ERASE", "50,0", "", "NRV_PLANX_CAMERAS", "@reset", "^C"});
    EXPECT_THAT(alerts(), Contains(HasSubstr("The camera path for camera \"cam1\" is no longer valid.")));
    EXPECT_EQ(seen["reset"].value["rrow1"], "rb1");
    EXPECT_EQ(seen["reset"].value["textp4"], "");
}

}  // namespace
}  // namespace view_test
