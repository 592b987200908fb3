// Slide shows: the SLDSHOWS record saved, merged and renamed, the show's cameras, Make giving a
// slide library in camera and frame order through DVIEW, HIDE and MSLIDE, Cancel after a Make,
// and the viewer's continuous and step modes.
#include "view_run.h"
#include "core/owned.h"
#include "host/commands/cmd_interp.h"
#include "views/mat_state.h"
#include "views/sld_show.h"
#include "core/slb.h"
#include "platform/fs/fs_file.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace view_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace cmd = planx::host::cmd;

// A wall of the house (one 3D face) and a path in front of it: a camera walking the path in 5
// frames, looking at the wall's middle, and a fixed camera to its side.
const lines scene = {
    "(entmake '((0 . \"LINE\") (10 0.0 -100.0 10.0) (11 100.0 -100.0 10.0)))",
    "(entmake '((0 . \"3DFACE\") (10 20.0 0.0 0.0) (11 80.0 0.0 0.0) (12 80.0 0.0 40.0) (13 20.0 0.0 40.0)))",
    "NRV_PLANX_CAMERAS", "!button1", "edit1=walk", "!accept", "rrow1=rb2", "!button4", "50,-100", "edit5=5",
    "edit7=50", "edit8=0", "edit9=20", "!button1", "edit1=side", "!accept", "rrow1=rb1", "edit2=150", "edit3=-50",
    "edit4=20", "edit5=1", "", "(NRV_PLANX_SETVAR \"sldshow_bail\" 1)"};

// SLDSHOW with a new show tour holding both cameras (side first: the drawing's list is by name).
const lines new_show = {"NRV_PLANX_SLDSHOW", "!button1", "edit1=tour", "!accept", "!button4", "!button1", "!button3", ""};

// The shows' libraries go to the install tree: the running defaults name it.
class Slides : public ViewRun {
protected:
    void SetUp() override {
        ViewRun::SetUp();
        planx::test::write_file(install / "defaults" / "sldshw.dfl",
                                "##\n##\n##\nDIR                 : " + dos(install) + "\nOUTPUT_VIEW         : 3\n");
    }
    static std::string dos(const stdfs::path& p) { return planx::fs::to_dos(p.string()); }
    bool library(const char* name) const {
        for (const auto& f : stdfs::directory_iterator(install))
            if (planx::fs::iequal(f.path().filename().string(), name)) return true;
        return false;
    }
};

std::vector<std::string> commands(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const auto& e : cmd::cmd_journal())
        for (const char* n : names)
            if (e.name == n) out.push_back(e.name);
    return out;
}

// The shows of the drawing's SLDSHOWS records: name, then the camera handles.
std::vector<std::vector<std::string>> saved_shows() {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : ViewRun::entities("VERTEX", "_NRV_PLANX")) {
        if (e.tag(SLD_NAME).empty()) continue;
        std::vector<std::string> show = {e.tag(SLD_NAME)};
        for (const auto& [code, text] : e.xdata)
            if (code == 1005) show.push_back(text);
        out.push_back(show);
    }
    return out;
}

// The SLDSHOWS records of the drawing.
std::vector<entity> records() {
    std::vector<entity> out;
    for (auto& e : ViewRun::entities("POLYLINE", "_NRV_PLANX"))
        if (e.tag(12000) == "SLDSHOWS") out.push_back(e);
    return out;
}

// The handle of the camera insert named (its NAME attribute follows it).
std::string camera_handle(const char* name) {
    for (const auto& a : ViewRun::entities("ATTRIB")) {
        if (a.text != name) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lX", std::strtoul(a.handle.c_str(), nullptr, 16) - 1);
        return buf;
    }
    return "";
}

TEST_F(Slides, OKSavesTheShowWithItsCamerasInOrder) {
    run(scene + new_show + lines{"rcol2=rb4", ""});
    auto shows = saved_shows();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_THAT(shows[0], ElementsAre("tour", camera_handle("side"), camera_handle("walk")));
    auto meshes = records();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0].layer, "_NRV_CONTROL");
    EXPECT_EQ(meshes[0].tag(12000), "SLDSHOWS");
    for (const auto& v : entities("VERTEX", "_NRV_PLANX")) {
        if (v.tag(SLD_NAME).empty()) continue;
        EXPECT_EQ(v.tag(SLD_VIEW), "2");
        EXPECT_FALSE(v.tag(SLD_DIR).empty());
    }
}

TEST_F(Slides, MakeGivesOneSlidePerFrameThroughDviewHideAndMslide) {
    cmd::cmd_journal_clear();
    std::string out = run(scene + new_show + lines{"rcol2=rb4", "!button5", "", ""});
    // side (1 frame), then walk (5 frames).
    EXPECT_THAT(out, HasSubstr("Processing slide 6 of 6."));
    std::vector<std::string> want;
    for (int i = 0; i < 6; ++i) want.insert(want.end(), {"DVIEW", "HIDE", "MSLIDE"});
    EXPECT_EQ(commands({"DVIEW", "HIDE", "SHADE", "MSLIDE"}), want);
    EXPECT_TRUE(library("tour.slb"));
    // The library's slides stand in the order they were made.
    std::vector<std::string> made, listed;
    for (const auto& e : cmd::cmd_journal())
        if (e.name == "MSLIDE" && !e.answers.empty()) {
            std::string n = e.answers[0].substr(e.answers[0].find_last_of('\\') + 1);
            made.push_back(n.substr(0, n.rfind('.')));
        }
    auto f = planx::fs::open_file(dos(install / "TOUR.SLB"), "rb");
    ASSERT_TRUE(f);
    nlist_ptr dir;
    int64_t size = 0;
    ASSERT_TRUE(slb_read_dir(f.get(), "tour", 0, slot_of(dir), &size));
    for (const nlist* n = dir.get(); n; n = n->NEXT) listed.emplace_back(n->STR2);
    EXPECT_EQ(listed, made);
    // The library plays once (the pass limit is 1) after it is made.
    EXPECT_THAT(out, HasSubstr("Slide show bail out reached."));
    EXPECT_EQ(commands({"VSLIDE"}).size(), 6u);
}

TEST_F(Slides, AsDisplayedSendsNoShadeOrHide) {
    cmd::cmd_journal_clear();
    run(scene + new_show + lines{"rcol2=rb5", "!button5", "", ""});
    EXPECT_TRUE(commands({"HIDE", "SHADE"}).empty());
    EXPECT_EQ(commands({"MSLIDE"}).size(), 6u);
}

TEST_F(Slides, CancelAfterMakePutsTheShowsBackAsFound) {
    run(scene + new_show + lines{"", "NRV_PLANX_SLDSHOW", "!button1", "edit1=extra", "!accept", "!button4",
                                 "!button1", "!button3", "", "!button5", "", "^C"});
    auto shows = saved_shows();
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0][0], "tour");
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(library("extra.slb"));  // the library made stays
}

TEST_F(Slides, AShowWithoutItsCameraCannotBeMade) {
    run(scene + new_show + lines{"", "ERASE", "150,-50,20", "", "ERASE", "50,-100,10", "", "ERASE", "0,-100,10", "",
                                 "NRV_PLANX_SLDSHOW", "@loaded", "^C"});
    EXPECT_TRUE(seen["loaded"].list["list2"].empty());
    EXPECT_FALSE(seen["loaded"].enabled["button5"]);
}

TEST_F(ViewRun, TwoShowsOfOneNameAreMergedUnderANewName) {
    run({"(command \"LINE\" \"0,0\" \"1,1\" \"\")"});
    // Two records, as two drawings merged would leave them.
    for (int i = 0; i < 2; ++i) {
        sldshow_handle = {};
        nlist* list = nlist_new("tour", nullptr, nullptr, 0, 0, 0.0, nullptr,
                                ads_buildlist(1001, "_NRV_PLANX", 1070, SLD_NAME, 1000, "tour", 1070, SLD_DIR, 1000,
                                              "C:\\", 1070, SLD_VIEW, 1070, 3, 0));
        sldshow_save_mesh(list);
    }
    ASSERT_EQ(records().size(), 2u);
    sldshow_handle = {};
    nlist_ptr shows;
    sldshow_load_mesh(slot_of(shows));
    ASSERT_EQ(nlist_count(shows.get()), 2);
    EXPECT_STREQ(shows->STR1, "tour");
    EXPECT_STREQ(shows->NEXT->STR1, "tour___1");
    EXPECT_THAT(alerts(), Contains(HasSubstr("The duplicate will be renamed to \"tour___1\".")));
    // One record is left, holding both under their names.
    EXPECT_EQ(records().size(), 1u);
    auto saved = saved_shows();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1][0], "tour___1");
}

TEST(SlideShowNames, DuplicatesGetACounterInTheirLastCharacters) {
    struct row {
        std::vector<const char*> taken;
        const char* name;
        const char* made;
    } rows[] = {
        {{}, "tour", "tour"},
        {{"tour"}, "tour", "tour___1"},
        {{"tour", "tour___1"}, "tour", "tour___2"},
        {{"abcdefgh"}, "abcdefgh", "abcdefg1"},
        {{"TOUR"}, "tour", "tour___1"},
    };
    for (const row& r : rows) {
        nlist_ptr list;
        for (const char* t : r.taken) nlist_insert(slot_of(list), nlist_new(t, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), 1);
        EXPECT_EQ(sldshow_unique_name(list.get(), r.name, nullptr), r.made) << r.name;
    }
}

class Viewer : public Slides {
protected:
    // A library of the walking camera's 5 frames, made with the pass limit given.
    std::string make(int bail) {
        return run(lines{"(NRV_PLANX_SETVAR \"sldshow_bail\" " + std::to_string(bail) + ")"} + scene +
                   lines{"NRV_PLANX_SLDSHOW", "!button1", "edit1=walk5", "!accept", "!button4", "list1=1", "!button3",
                         "", "!button5", "^C", "^C"});
    }
    std::string walk5() const { return dos(install / "WALK5.SLB"); }
};

TEST_F(Viewer, AContinuousShowStopsAtThePassLimit) {
    make(1);
    cmd::cmd_journal_clear();
    std::string out = run({"(NRV_PLANX_SETVAR \"sldshow_bail\" 2)", "NRV_PLANX_VSLDSHOW", walk5(), "", "^C"});
    EXPECT_EQ(commands({"VSLIDE"}).size(), 10u);
    EXPECT_THAT(out, HasSubstr("Slide show bail out reached."));
}

TEST_F(Viewer, StepModeWrapsAtBothEnds) {
    make(1);
    cmd::cmd_journal_clear();
    std::string out = run({"NRV_PLANX_VSLDSHOW", walk5(), "rcol1=rb2", "", "P", "N", "G", "9", "5", "N", "X",
                           "^C"});
    EXPECT_THAT(out, HasSubstr("The slide number must be between 1 and 5."));
    // First, Previous to the last, Next to the first, Go to 5, Next to the first.
    std::vector<std::string> shown;
    for (const auto& e : cmd::cmd_journal())
        if (e.name == "VSLIDE" && !e.answers.empty()) shown.push_back(e.answers[0]);
    ASSERT_EQ(shown.size(), 5u) << out;
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], shown[3]);
    EXPECT_EQ(shown[0], shown[4]);
    EXPECT_NE(shown[0], shown[1]);
}

TEST_F(Viewer, TheDelayIsAWholeNumberUpTo500) {
    make(1);
    run({"NRV_PLANX_VSLDSHOW", walk5(), "edit1=501", "@refused", "^C", "^C"});
    EXPECT_THAT(alerts(), Contains(HasSubstr("display delay")));
}

TEST_F(Slides, AFileThatIsNoLibraryIsRefused) {
    planx::test::write_file(install / "notlib.slb", "not a slide library");
    run({"NRV_PLANX_VSLDSHOW", dos(install / "notlib.slb"), "^C"});
    EXPECT_THAT(alerts(), Contains(HasSubstr("does not appear to be a valid")));
}

}  // namespace
}  // namespace view_test

namespace view_test {
namespace {

// Three fixed cameras a, b and c, and a show whose cameras are edited in cam_add_del.
const lines three_cameras = {"NRV_PLANX_CAMERAS", "!button1", "edit1=a", "!accept", "edit2=10", "!button1", "edit1=b",
                             "!accept", "edit2=20", "!button1", "edit1=c", "!accept", "edit2=30", ""};

struct add_case {
    const char* name;
    lines edits;  // in cam_add_del
    std::vector<const char*> order;
};

class ShowCameras : public Slides, public ::testing::WithParamInterface<add_case> {};

TEST_P(ShowCameras, AreAddedAfterTheHighlightedOne) {
    run(three_cameras + lines{"NRV_PLANX_SLDSHOW", "!button1", "edit1=tour", "!accept", "!button4"} + GetParam().edits +
        lines{"", ""});
    auto shows = saved_shows();
    ASSERT_EQ(shows.size(), 1u);
    std::vector<std::string> want = {"tour"};
    for (const char* n : GetParam().order) want.push_back(camera_handle(n));
    EXPECT_EQ(shows[0], want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowCameras,
    ::testing::Values(
        add_case{"all", {"!button1", "!button3"}, {"a", "b", "c"}},
        // a and c first; then b after the highlighted a.
        add_case{"after_anchor", {"list1=0 2", "!button3", "list2=0", "list1=1", "!button3"}, {"a", "b", "c"}},
        // With nothing in the show highlighted the cameras go in front.
        add_case{"in_front", {"list1=2", "!button3", "list2=", "list1=0", "!button3"}, {"a", "c"}},
        // Adding a camera the show has moves it: each appears once.
        add_case{"once", {"!button1", "!button3", "list2=2", "list1=0", "!button3"}, {"b", "c", "a"}},
        add_case{"removed", {"!button1", "!button3", "list2=1", "!button6"}, {"a", "c"}},
        add_case{"picked", {"!button7", "30,0,0", "10,0,0", ""}, {"c", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Slides, ALibraryOfOneSlideIsShownWithoutTheDialog) {
    cmd::cmd_journal_clear();
    std::string out = run(scene + lines{"NRV_PLANX_SLDSHOW", "!button1", "edit1=one", "!accept", "!button4", "list1=0",
                                        "!button3", "", "!button5", "", "^C"});
    EXPECT_THAT(out, HasSubstr("Viewing Slide Show ONE ...\nPress RETURN to continue: "));
    EXPECT_EQ(commands({"VSLIDE"}).size(), 1u);
}

}  // namespace
}  // namespace view_test
