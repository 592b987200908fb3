// Area boundaries run as a user runs AREABND: rooms outlined by lines or by walls, with and
// without a column standing in them, in inches and millimetres, each room's tag showing the
// room's area as worked out here from the outline's vertices (the column's taken away); three
// rooms in one run with one choice of tag block; the default records of area boundaries, or
// none with record_pl off; a point round which nothing closes; and the dialog's defaults file.
#include "dr_run.h"

#include "core/owned.h"
#include "support/ring_area.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace dr_test {
namespace {

using planx::test::ring_area;
using planx::test::RingVertex;

std::string kind(const entity& e) {
    for (std::size_t i = 0; i + 1 < e.xdata.size(); ++i)
        if (e.xdata[i] == std::pair<int, std::string>{1070, "12000"}) return e.xdata[i + 1].second;
    return {};
}

std::vector<std::string> group_under(const entity& e, const char* tag) {
    std::vector<std::string> out;
    bool in = false;
    for (const auto& [code, text] : e.xdata) {
        if (code == 1070) in = text == tag;
        else if (in && code == 1005) out.push_back(text);
    }
    return out;
}

double area_of(const entity& pl) {
    std::vector<RingVertex> ring;
    for (const pt& v : pl.vertices) ring.push_back({v[0], v[1], 0});
    return std::abs(ring_area(ring));
}

std::string text(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

lines rect(double x0, double y0, double x1, double y1) {
    return {"PLINE", point(x0, y0), point(x1, y0), point(x1, y1), point(x0, y1), "C"};
}

// The dialog with the boundary set from walls or from everything the user sees, then the room
// points; the room tag (the eighth block) is chosen at the first. With records the tag's name
// and number come from the room's record, else they are asked.
lines areabnd(bool walls, const std::vector<std::string>& points, bool tag = true, bool records = true) {
    lines out{"NRV_PLANX_AREABND", "[area_boundary]"};
    for (const char* t : {"toggle2", "toggle3"}) out.push_back(std::string(t) + "=" + (walls ? "1" : "0"));
    out.push_back(std::string("toggle8=") + (tag ? "1" : "0"));
    out.push_back("!accept");
    for (std::size_t i = 0; i < points.size(); ++i) {
        out.push_back(points[i]);
        if (!tag) continue;
        if (i == 0) out = out + lines{"[icon_menu]", "!button2", "!image2 ~4"};
        out.push_back("0");
        if (!records) out = out + lines{"Room " + std::to_string(i + 1), std::to_string(101 + i)};
    }
    out.push_back("");
    return out;
}

class Boundaries : public DraftRun {
protected:
    void SetUp() override {
        DraftRun::SetUp();
        for (const char* d : {"styles", "blks/08"})
            stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / d, install / d, stdfs::copy_options::recursive);
    }
    static std::vector<entity> boundaries() {
        std::vector<entity> out;
        for (const entity& e : entities("POLYLINE"))
            if (kind(e) == "AREABND") out.push_back(e);
        return out;
    }
    static std::vector<entity> tags() {
        std::vector<entity> out;
        for (const entity& e : entities("INSERT"))
            if (kind(e) == "TAG") out.push_back(e);
        return out;
    }
};

struct room_case {
    const char* name;
    bool metric;
    bool walls;       // bounded by walls, else by a polyline
    double column;    // the side of a square column in the room, 0 for none
    const char* shown;  // the tag's text, when the room's size fixes it
};

class RoomArea : public Boundaries, public ::testing::WithParamInterface<room_case> {};

TEST_P(RoomArea, TheTagShowsTheRoomLessItsColumn) {
    const room_case& c = GetParam();
    const double k = c.metric ? 25 : 1;  // 240 by 120 inches, 6000 by 3000 mm
    lines script{"(NRV_PLANX_SETVAR \"draw_3d\" 0)"};
    if (c.metric) script.push_back("(NRV_PLANX_SETVAR \"baseunit\" \"mm\")");
    if (c.walls)
        script = script + lines{"NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "", point(0, 0), point(240 * k, 0),
                                point(240 * k, 120 * k), point(0, 120 * k), "C", "^C", ""};
    else
        script = script + rect(0, 0, 240 * k, 120 * k);
    if (c.column > 0) script = script + rect(100 * k, 50 * k, 100 * k + c.column, 50 * k + c.column);
    const std::string out = run(script + areabnd(c.walls && c.column == 0, {point(30 * k, 30 * k)}));
    auto made = boundaries();
    ASSERT_EQ(made.size(), c.column > 0 ? 2u : 1u) << out;
    double area = area_of(made[0]);
    if (c.column > 0) {
        EXPECT_EQ(group_under(made[0], "10027"), std::vector<std::string>{made[1].handle});
        EXPECT_NEAR(area_of(made[1]), c.column * c.column, 1e-6);
        area -= area_of(made[1]);
    }
    auto t = tags();
    ASSERT_EQ(t.size(), 1u) << out;
    const std::string want = c.metric ? text("%.2f SQ. M.", area / 1e6) : text("%.2f SQ. FT.", area / 144);
    EXPECT_EQ(t[0].attrib("_AREA"), want);
    if (c.shown) {
        EXPECT_EQ(want, c.shown);
    }
    EXPECT_EQ(t[0].attrib("NAME"), "OFFICE");  // from the room's default record
    EXPECT_EQ(t[0].layer, "ROOM_TAGS");
    EXPECT_EQ(made[0].layer, "AREA_BOUNDARY");
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomArea,
                         ::testing::Values(room_case{"Feet", false, false, 0, "200.00 SQ. FT."},
                                           room_case{"FeetColumn", false, false, 24, "196.00 SQ. FT."},
                                           room_case{"Metres", true, false, 0, "18.00 SQ. M."},
                                           room_case{"MetresColumn", true, false, 500, "17.75 SQ. M."},
                                           room_case{"Walls", false, true, 0, nullptr},
                                           room_case{"WallsColumn", false, true, 24, nullptr}),
                         [](const auto& info) { return info.param.name; });

// Two rooms of walls, 180 by 240 each, with a door in the wall between them.
lines two_rooms() {
    return {"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "", "0,0", "360,0",
            "360,240", "0,240", "C", "^C", "", "NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "", "180,0", "180,240", "",
            "^C", "", "NRV_PLANX_DOORS", "Add", "[door_add]", "!accept", "180,120", "201.213203435596,126.213203435596",
            "", "[door_add]", "^C", ""};
}

struct header_case {
    const char* toggles;  // wall lines and header lines
    double low, high;     // the first boundary's area
};

class HeaderLines : public Boundaries, public ::testing::WithParamInterface<header_case> {};

TEST_P(HeaderLines, CloseTheDoorsGap) {
    const header_case& c = GetParam();
    lines script = two_rooms() + lines{"NRV_PLANX_AREABND", "[area_boundary]", "toggle2=0", "toggle8=0"};
    script.push_back(std::string("toggle3=") + c.toggles[0]);
    script.push_back(std::string("toggle4=") + c.toggles[1]);
    const std::string out = run(script + lines{"!accept", "90,60", ""});
    auto made = boundaries();
    if (c.high == 0) {
        EXPECT_TRUE(made.empty()) << out;  // header lines alone close nothing
        EXPECT_EQ(std::count(alerts().begin(), alerts().end(), "Could not find a closed boundary."), 1) << out;
        return;
    }
    ASSERT_FALSE(made.empty()) << out;
    EXPECT_GE(area_of(made[0]), c.low - 1e-6);
    EXPECT_LE(area_of(made[0]), c.high + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Sets, HeaderLines,
                         ::testing::Values(header_case{"11", 174.5 * 234.5, 174.5 * 234.5},  // the room's faces
                                           header_case{"10", 2 * 174.5 * 234.5, 3 * 174.5 * 234.5},  // both rooms
                                           header_case{"01", 0, 0}));

TEST_F(Boundaries, ThreeRoomsInOneRunEachGetTheirTag) {
    const std::string out = run(lines{"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "(NRV_PLANX_SETVAR \"record_pl\" 0)"} +
                                rect(0, 0, 100, 100) + rect(100, 0, 200, 100) + rect(200, 0, 300, 100) +
                                areabnd(false, {point(50, 50), point(150, 50), point(250, 50)}, true, false));
    auto made = boundaries();
    ASSERT_EQ(made.size(), 3u) << out;
    auto t = tags();
    ASSERT_EQ(t.size(), 3u) << out;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(group_under(made[i], "10026"), std::vector<std::string>{t[i].handle});
        EXPECT_EQ(t[i].block, "01PARE01");  // the one choice, the script answering no second menu
        EXPECT_EQ(t[i].attrib("NAME"), "Room " + std::to_string(i + 1));
        EXPECT_EQ(t[i].attrib("NUMBER"), std::to_string(101 + i));
        EXPECT_EQ(t[i].attrib("_AREA"), "69.44 SQ. FT.");
        EXPECT_NEAR(t[i].p10[0], 50 + 100.0 * i, 1e-9);
    }
    EXPECT_EQ(count(out, "1 polyline boundary created."), 3);
}

// The "ADE" texts of an entity.
std::vector<std::string> ade_texts(const std::string& handle) {
    std::vector<std::string> out;
    ads_name e;
    if (ads_handent(handle.c_str(), e) != RTNORM) return out;
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("ADE");
    const rb_ptr list{ads_entgetx(e, &app)};
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1000 && rb->resval.rstring) out.emplace_back(rb->resval.rstring);
    return out;
}

class Records : public Boundaries, public ::testing::WithParamInterface<int> {};

TEST_P(Records, NewBoundariesGetTheAreaRecordWhenRecordPlIsOn) {
    const int on = GetParam();
    const std::string out =
        run(lines{"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "(NRV_PLANX_SETVAR \"record_pl\" " + std::to_string(on) + ")"} +
            rect(0, 0, 100, 100) + areabnd(false, {point(50, 50)}, false));
    auto made = boundaries();
    ASSERT_EQ(made.size(), 1u) << out;
    const std::vector<std::string> want =
        on ? std::vector<std::string>{"_NRV|area|department=", "_NRV|area|name=OFFICE", "_NRV|area|number=",
                                      "#_NRV|area|occupants=0"}
           : std::vector<std::string>{};
    EXPECT_EQ(ade_texts(made[0].handle), want) << out;
}

INSTANTIATE_TEST_SUITE_P(Setting, Records, ::testing::Values(1, 0));

TEST_F(Boundaries, APointRoundWhichNothingClosesAsksAgain) {
    const std::string out = run(lines{"(NRV_PLANX_SETVAR \"draw_3d\" 0)"} + rect(0, 0, 100, 100) +
                                areabnd(false, {point(500, 500), point(50, 50)}, false));
    EXPECT_EQ(std::count(alerts().begin(), alerts().end(), "Could not find a closed boundary."), 1) << out;
    EXPECT_EQ(boundaries().size(), 1u) << out;
}

TEST_F(Boundaries, TheDefaultsFileIsReadAndKeptOnCancel) {
    const stdfs::path dfl = install / "defaults" / "areabnd.dfl";
    std::ofstream(dfl) << "##\n##\n##\nUSER                : 0\nDOORS               : 5\nFOO                 : 1\n"
                          "ASSOCTAG            : 0\n";
    std::ifstream before_in(dfl);
    std::stringstream before;
    before << before_in.rdbuf();
    run({"NRV_PLANX_AREABND", "[area_boundary]", "@dialog", "^C"});
    const auto& d = seen.at("dialog");
    EXPECT_EQ(d.value.at("toggle5"), "1");  // 5 reads as 1
    EXPECT_EQ(d.value.at("toggle8"), "0");
    EXPECT_EQ(d.value.at("toggle2"), "1");  // not in the file: the default
    std::ifstream after_in(dfl);
    std::stringstream after;
    after << after_in.rdbuf();
    EXPECT_EQ(after.str(), before.str());
}

}  // namespace
}  // namespace dr_test
