// Associative tags run as a user runs TAGS over a small plan of walls with a door: the tag texts
// of a door and a window in either unit system, the two-way link, a tag picked standing for its
// object, a second tag of the same block, Identify both ways, Update after the tagged wall changed
// and after a tag was erased, and a door on a locked layer, which keeps no tag at all.
#include "dr_run.h"

#include <fstream>
#include <sstream>

namespace dr_test {
namespace {

// The handles of the object's tag list, in order.
std::vector<std::string> tag_list(const entity& e) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& [code, text] : e.xdata) {
        if (code == 1070) in = text == "10026";
        else if (in && code == 1005) out.push_back(text);
        else if (in && code == 1002 && text == "}") in = false;
    }
    return out;
}

// The handle a tag holds under 10025, empty without one.
std::string tagged(const entity& e) {
    for (std::size_t i = 0; i + 1 < e.xdata.size(); ++i)
        if (e.xdata[i] == std::pair<int, std::string>{1070, "10025"}) return e.xdata[i + 1].second;
    return {};
}

const std::string pick_door = "(ssname (ssget \"X\" '((0 . \"INSERT\") (8 . \"DOORS\"))) 0)";

// A plan of four walls with one door in the bottom wall, in inches or millimetres.
lines plan(bool metric) {
    const double k = metric ? 30 : 1;  // the door of 30 in or 900 mm
    const std::string swing = point(60 * k - 15 * k + 30 * k * std::sqrt(0.5), 30 * k * std::sqrt(0.5));
    lines out{"(NRV_PLANX_SETVAR \"draw_3d\" 0)"};
    if (metric) out.push_back("(NRV_PLANX_SETVAR \"baseunit\" \"mm\")");
    return out + lines{"NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "", point(0, 0), point(240 * k, 0),
                       point(240 * k, 180 * k), point(0, 180 * k), "C", "^C", "",
                       "NRV_PLANX_DOORS", "Add", "[door_add]", "!accept", point(60 * k, 0), swing, "", "[door_add]", "^C", ""};
}

// TAGS Add with the n-th block of the icon menu (from 1), tagging what the answer picks at the
// point, then the attributes not filled.
lines add_tag(int block, const std::string& pick, const std::string& at, const lines& attributes = {}) {
    const int page = (block - 1) / 6;
    lines out{"Add", "[icon_menu]"};
    for (int i = 0; i < page; ++i) out.push_back("!button2");
    out.push_back("!image" + std::to_string((block - 1) % 6 + 1) + " ~4");
    return out + lines{pick, "#drag " + at, at, "0"} + attributes + lines{""};
}

class Tags : public DraftRun {
protected:
    void SetUp() override {
        DraftRun::SetUp();
        stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "styles", install / "styles",
                    stdfs::copy_options::recursive);
        stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "blks" / "08", install / "blks" / "08",
                    stdfs::copy_options::recursive);
        // Doors of 900 mm in metric drawings.
        const stdfs::path dfl = install / "defaults" / "dooradd.dfl";
        std::ifstream in(dfl);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::string s = text.str();
        s.replace(s.find("[30][800]"), 9, "[30][900]");
        std::ofstream(dfl) << s;
    }

    static std::vector<entity> tags() {
        std::vector<entity> out;
        for (const entity& e : entities("INSERT"))
            if (!tagged(e).empty()) out.push_back(e);
        return out;
    }

    static entity door() {
        for (const entity& e : entities("INSERT"))
            if (e.layer == "DOORS") return e;
        ADD_FAILURE() << "no door";
        return {};
    }
};

struct unit_case {
    const char* name;
    bool metric;
    bool window;  // the window in the top wall, else the door
    const char* width;
    const char* height;
};

class SizeTag : public Tags, public ::testing::WithParamInterface<unit_case> {};

TEST_P(SizeTag, ShowsTheOpeningsSizesInTheDrawingsUnits) {
    const unit_case& c = GetParam();
    const double k = c.metric ? 30 : 1;
    lines script = plan(c.metric);
    if (c.window) script = script + lines{"NRV_PLANX_WINDOWS", "Add", "[win_add]", "!accept", point(120 * k, 180 * k), "",
                                          "[win_add]", "^C", ""};
    const std::string layer = c.window ? "WINDOWS" : "DOORS";
    const std::string pick = "(ssname (ssget \"X\" '((0 . \"INSERT\") (8 . \"" + layer + "\"))) 0)";
    const std::string out = run(script + lines{"NRV_PLANX_TAGS"} + add_tag(5, pick, point(60, -60)) + lines{"X"});
    auto made = tags();
    ASSERT_EQ(made.size(), 1u) << out;
    EXPECT_EQ(made[0].block, "01PSDW06");
    EXPECT_EQ(made[0].attrib("_WIDTH"), c.width);
    EXPECT_EQ(made[0].attrib("_HEIGHT"), c.height);
    entity object;
    for (const entity& e : entities("INSERT"))
        if (e.layer == layer) object = e;
    EXPECT_EQ(tagged(made[0]), object.handle);
    EXPECT_EQ(tag_list(object), std::vector<std::string>{made[0].handle});
    EXPECT_EQ(made[0].layer, "DOOR_TAGS");
}

INSTANTIATE_TEST_SUITE_P(Kinds, SizeTag,
                         ::testing::Values(unit_case{"DoorInches", false, false, "30.0000", "80.0000"},
                                           unit_case{"DoorMillimetres", true, false, "90 cm", "210 cm"},
                                           unit_case{"WindowInches", false, true, "60.0000", "60.0000"},
                                           unit_case{"WindowMillimetres", true, true, "120 cm", "160 cm"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Tags, ATagPickedStandsForItsObject) {
    const std::string out = run(plan(false) + lines{"NRV_PLANX_TAGS"} + add_tag(5, pick_door, point(60, -60)) +
                                add_tag(6, "(entlast)", point(60, -90)) + lines{"X"});
    auto made = tags();
    ASSERT_EQ(made.size(), 2u) << out;
    EXPECT_EQ(count(out, "Tag selected, referencing tagged object ..."), 1) << out;
    EXPECT_EQ(made[1].block, "01PSDW08");
    EXPECT_EQ(tagged(made[1]), door().handle);
    EXPECT_EQ(made[1].attrib("NUMBER"), "");  // the door record's number, not given yet
    EXPECT_EQ(made[1].attrib("_WIDTH"), "30.0000");
    EXPECT_EQ(tag_list(door()), (std::vector<std::string>{made[1].handle, made[0].handle}));
}

TEST_F(Tags, ASecondTagOfTheBlockIsAskedForAndIdentifyFindsBoth) {
    const std::string out =
        run(plan(false) + lines{"NRV_PLANX_TAGS"} + add_tag(5, pick_door, point(60, -60)) +
            // The same block again: No skips the door, Yes tags it a second time.
            lines{"Add", "[icon_menu]", "!image5 ~4", pick_door, "[px_yes_nod]", "!button2", pick_door,
                  "[px_yes_nod]", "!button1", "#drag 90,-60", "90,-60", "0", ""} +
            lines{"Identify", pick_door, "(entlast)", "(car (entsel \"\" ))", "", "X"});
    auto made = tags();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(tag_list(door()), (std::vector<std::string>{made[1].handle, made[0].handle}));
    EXPECT_EQ(count(out, "The selected object is referenced by 2 tags."), 1) << out;
    EXPECT_EQ(count(out, "The selected tag references the highlighted entity."), 1) << out;
}

TEST_F(Tags, UpdateFollowsTheWallAndDropsErasedTags) {
    // A tag block of our own showing a wall's length, offered after the shipped ones.
    const stdfs::path blocks = install / "blks" / "01";
    std::ifstream in(blocks / "01psdw06.dxf");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (std::size_t at; (at = s.find("_WIDTH")) != std::string::npos;) s.replace(at, 6, "_WALL_LENGTH");
    std::ofstream(blocks / "01ptst01.dxf") << s;
    std::ofstream(install / "defaults" / "assoctag.dfl", std::ios::app)
        << "TAG_BLK             : Wall,^/01(01psdw06),^/01/01ptst01,Size3_8,\n";
    const std::string baseline = "(ssname (ssget \"X\" '((0 . \"LINE\") (8 . \"WALLS_BLINE\"))) 0)";
    const std::string out = run(
        plan(false) + lines{"NRV_PLANX_TAGS"} + add_tag(5, pick_door, point(60, -60)) +
        lines{"Add", "[icon_menu]", "!button2", "!image4 ~4", baseline, "#drag 120,-60", "120,-60", "0", "", ""} +
        lines{"X", "(setq b " + baseline + ")", "(setq e (entget b))",
              "(entmod (subst (cons 11 (list 300.0 0.0 0.0)) (assoc 11 e) e))", "(entdel (ssname (ssget \"X\" '((2 . \"01PSDW06\"))) 0))",
              "NRV_PLANX_TAGS", "Update", "ALL", "", "Identify", "(ssname (ssget \"X\" '((2 . \"01PTST01\"))) 0)", "", "X"});
    auto made = tags();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].block, "01PTST01");
    EXPECT_EQ(made[0].attrib("_WALL_LENGTH"), "300");  // 240 when placed; no spec: the raw value
    EXPECT_EQ(count(out, "1 tag(s) updated."), 1) << out;
    EXPECT_TRUE(tag_list(door()).empty());
}

TEST_F(Tags, ATagOfAGoneObjectSaysSo) {
    const std::string out =
        run(plan(false) + lines{"NRV_PLANX_TAGS"} + add_tag(5, pick_door, point(60, -60)) +
            lines{"X", "(entdel " + pick_door + ")", "NRV_PLANX_TAGS", "Identify", "(entlast)", "", "Update", "ALL", "", "X"});
    EXPECT_EQ(count(out, "This tag references an entity that no longer exists."), 1) << out;
    EXPECT_EQ(count(out, "0 tag(s) updated."), 1) << out;
}

TEST_F(Tags, ADoorOnALockedLayerKeepsNoTag) {
    const std::string out = run(plan(false) + lines{"LAYER", "Lock", "DOORS", "", "NRV_PLANX_TAGS"} +
                                add_tag(5, pick_door, point(60, -60)) + lines{"X"});
    EXPECT_TRUE(tags().empty()) << out;
    EXPECT_TRUE(tag_list(door()).empty());
}

}  // namespace
}  // namespace dr_test
