// The library blocks of folders "03", "09", "10", "12" and "15": each is drawn in the frame its
// inserts scale (unit-sized pieces with their insertion points where the tools place them,
// fixtures, dispensers and chairs full size in inches), on layer "0" in BYBLOCK, its plan block the
// view from above of its 3D block, with the attribute definitions the tools read; and the
// fixture slides show every fixture of the lists.
#include "core/names.h"
#include "host/db/db_drawing.h"
#include "host/dxf/dxf.h"
#include "host/files/sld_library.h"
#include "tools/layout_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <string>

namespace {

namespace stdfs = std::filesystem;
namespace lib = planx::tools::layout;
using lib::Frame;
using planx::db::Point3;

const stdfs::path kSupport = stdfs::path(PLANX_SOURCE_DIR) / "support";

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTol = 1e-8;

struct Box {
    Point3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    void add(const Point3& p) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
    double size(int i) const { return hi[i] - lo[i]; }
};

// An arc's extents: its ends and the quarter points its sweep passes.
void add_arc(Box& b, const Point3& c, double r, double a0, double a1) {
    const double two_pi = 2 * std::numbers::pi;
    double sweep = std::fmod(a1 - a0 + 2 * two_pi, two_pi);
    if (sweep < 1e-12) sweep = two_pi;
    auto at = [&](double a) { b.add({c[0] + r * std::cos(a), c[1] + r * std::sin(a), c[2]}); };
    at(a0);
    at(a0 + sweep);
    for (int q = 0; q < 8; ++q) {
        double a = q * std::numbers::pi / 2;
        if (std::fmod(a - a0 + 2 * two_pi, two_pi) < sweep) at(a);
    }
}

struct Read {
    Box box;
    std::map<std::string, std::string> attdefs;  // tag -> default value
};

// The block's extents and its attribute definitions; every entity must be one an insert restyles
// (layer "0", colour and linetype BYBLOCK) and of a kind the library draws with.
Read read_block(const lib::Block& k) {
    const stdfs::path file = kSupport / "blks" / k.folder / (k.name + ".dxf");
    auto r = planx::dxf::dxf_read(file.string());
    Read out;
    EXPECT_TRUE(r.ok()) << k.name << ": " << r.error.text();
    if (!r.ok()) return out;
    for (planx::db::ObjId id : r.drawing->entities()) {
        const planx::db::Entity* e = r.drawing->entity(id);
        const auto& g = e->groups();
        EXPECT_EQ(planx::db::group_str(g, 8), "0") << k.name << " " << e->type;
        EXPECT_EQ(planx::db::group_int(g, 62, 256), 0) << k.name << " " << e->type;
        EXPECT_EQ(planx::db::group_str(g, 6), "BYBLOCK") << k.name << " " << e->type;
        if (e->type == "LINE") {
            out.box.add(planx::db::group_point(g, 10));
            out.box.add(planx::db::group_point(g, 11));
        } else if (e->type == "3DFACE") {
            for (int code : {10, 11, 12, 13}) out.box.add(planx::db::group_point(g, code));
        } else if (e->type == "CIRCLE") {
            add_arc(out.box, planx::db::group_point(g, 10), planx::db::group_real(g, 40), 0, 0);
        } else if (e->type == "ARC") {
            add_arc(out.box, planx::db::group_point(g, 10), planx::db::group_real(g, 40), planx::db::group_real(g, 50),
                    planx::db::group_real(g, 51));
        } else if (e->type == "ATTDEF") {
            out.attdefs[planx::db::group_str(g, 2)] = planx::db::group_str(g, 1);
        } else {
            ADD_FAILURE() << k.name << ": unexpected " << e->type;
        }
    }
    EXPECT_TRUE(std::isfinite(out.box.lo[0])) << k.name << " draws nothing";
    return out;
}

bool in_plan(const lib::Block& k) { return k.view == 'p' || k.view == 0; }

// The unit frames, as the tools' scales expect them: the box of the 3D block (the plan block has
// the same box at Z 0).
const std::map<Frame, Box> kUnitFrames = {
    {Frame::UnitFromStart, {{0, -0.5, 0}, {1, 0.5, 1}}},  // panels, partitions: along X from the start
    {Frame::UnitCentred, {{-0.5, -0.5, 0}, {0.5, 0.5, 1}}},
    {Frame::UnitRound, {{-0.5, -0.5, 0}, {0.5, 0.5, 1}}},
    {Frame::UnitModule, {{0, 0, 0}, {1, 1, 0}}},          // one module from a grid-line crossing
    {Frame::UnitDoor, {{0, -1, 0}, {1, 0, 1}}},           // leaf open along +X, swing to -Y
    {Frame::UnitRail, {{0, -0.5, -0.5}, {1, 0.5, 0.5}}},  // one unit along X, diameter 1
    {Frame::UnitRailBend, {{-1.5, -1.5, -0.5}, {0.5, 0.5, 0.5}}},
    {Frame::UnitTable, {{0, 0, 0}, {1, 1, 1}}},  // from a corner
    {Frame::HalfTable, {{0, 0, 0}, {1, 0.5, 1}}},
};

TEST(LayoutBlocks, UnitPiecesFillTheFrameTheirInsertsScale) {
    for (const lib::Block& k : lib::all_blocks()) {
        auto it = kUnitFrames.find(k.frame);
        if (it == kUnitFrames.end()) continue;
        SCOPED_TRACE(k.name);
        Box want = it->second, got = read_block(k).box;
        if (in_plan(k)) want.lo[2] = want.hi[2] = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got.lo[i], want.lo[i], kTol) << "axis " << i;
            EXPECT_NEAR(got.hi[i], want.hi[i], kTol) << "axis " << i;
        }
    }
}

TEST(LayoutBlocks, FullSizePiecesAreInInchesWhereTheToolsPlaceThem) {
    for (const lib::Block& k : lib::all_blocks()) {
        if (k.frame != Frame::InchesWall && k.frame != Frame::InchesChair) continue;
        SCOPED_TRACE(k.name);
        const Box b = read_block(k).box;
        // Centred across its line, and of a size in inches (a unit-sized or millimetre drawing
        // fails here).
        EXPECT_NEAR(b.lo[1], -b.hi[1], kTol);
        const double largest = std::max({b.size(0), b.size(1), b.size(2)});
        EXPECT_GE(largest, 7) << "too small for inches";
        EXPECT_LE(largest, 60) << "too large for inches";
        if (k.frame == Frame::InchesWall) {
            // From the wall outwards, its back at most an inch off the wall.
            EXPECT_GE(b.lo[0], -kTol);
            EXPECT_LE(b.lo[0], 1);
        } else {
            // Facing +X with the front edge of the seat at the insertion point.
            EXPECT_NEAR(b.hi[0], 0, kTol);
            EXPECT_LT(b.lo[0], -14);
        }
        if (in_plan(k)) {
            EXPECT_NEAR(b.lo[2], 0, kTol);
            EXPECT_NEAR(b.hi[2], 0, kTol);
        } else {
            EXPECT_GT(b.size(2), 4) << "a 3D block";
            // Drawn from the floor (chairs, fixtures of no height) or about the height it is
            // mounted at, never below the floor.
            const double mounted = k.fixture ? k.fixture->mounted : 0;
            if (k.frame == Frame::InchesChair) {
                EXPECT_NEAR(b.lo[2], 0, kTol) << "stands on the floor";
            } else if (k.fixture) {
                EXPECT_GE(b.lo[2] + mounted, -kTol) << "below the floor";
            }
        }
    }
}

TEST(LayoutBlocks, PlanBlocksAreTheirSolidsSeenFromAbove) {
    std::map<std::string, Box> plans;
    for (const lib::Block& k : lib::all_blocks())
        if (k.view == 'p') plans[k.folder + k.name.substr(3)] = read_block(k).box;
    for (const lib::Block& k : lib::all_blocks()) {
        if (k.view != 'q' && k.view != 'z') continue;
        SCOPED_TRACE(k.name);
        auto plan = plans.find(k.folder + k.name.substr(3));
        ASSERT_NE(plan, plans.end()) << "no plan block";
        const Box solid = read_block(k).box;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(solid.lo[i], plan->second.lo[i], kTol) << "axis " << i;
            EXPECT_NEAR(solid.hi[i], plan->second.hi[i], kTol) << "axis " << i;
        }
        EXPECT_GT(solid.size(2), 0) << "flat";
    }
}

// The handrail tools join straight pieces (their section a circle of diameter 1 about the X axis
// at X 0 and 1) to bends at the bend's points (0, -1.5) and (-1.5, 0): there the bend's section
// must be the straight piece's, square to its direction.
TEST(LayoutBlocks, RailBendsEndWhereTheStraightPiecesMeetThem) {
    std::vector<Point3> points;
    auto r = planx::dxf::dxf_read((kSupport / "blks" / "15" / "15ztrl02.dxf").string());
    ASSERT_TRUE(r.ok());
    for (planx::db::ObjId id : r.drawing->entities())
        for (int code : {10, 11, 12, 13}) points.push_back(planx::db::group_point(r.drawing->entity(id)->groups(), code));
    const struct {
        int across;          // the axis the section lies square to
        Point3 centre;       // its centre
    } ends[] = {{1, {0, -1.5, 0}}, {0, {-1.5, 0, 0}}};
    for (const auto& end : ends) {
        std::set<std::pair<long, long>> section;
        for (const Point3& p : points) {
            if (std::abs(p[end.across] - end.centre[end.across]) > kTol) continue;
            const int along = 1 - end.across;
            const double u = p[along] - end.centre[along], w = p[2] - end.centre[2];
            EXPECT_NEAR(u * u + w * w, 0.25, 1e-9) << "off the section's circle";
            section.insert({std::lround(u * 1e6), std::lround(w * 1e6)});
        }
        EXPECT_GE(section.size(), 8u) << "end square to axis " << end.across;
    }
}

TEST(LayoutBlocks, RectangularTablesCarryTheirSizeAsAttributes) {
    // Table seating sizes a rectangular table inserted at scale 1 by its LENGTH and WIDTH
    // attributes; round tables and every other block have none.
    for (const lib::Block& k : lib::all_blocks()) {
        SCOPED_TRACE(k.name);
        const auto attdefs = read_block(k).attdefs;
        const std::string prefix = k.name.substr(0, 6);
        const bool rectangular_table =
            (prefix == "12ptbl" || prefix == "12qtbl" || prefix == "12ztbl") && k.name.substr(6) != "02";
        if (!rectangular_table) {
            EXPECT_TRUE(attdefs.empty());
            continue;
        }
        ASSERT_EQ(attdefs.size(), 2u);
        for (const char* tag : {"LENGTH", "WIDTH"}) {
            ASSERT_TRUE(attdefs.count(tag)) << tag;
            EXPECT_GT(std::atof(attdefs.at(tag).c_str()), 0) << tag;
        }
    }
}

TEST(LayoutBlocks, TheFixtureSlidesShowEveryFixtureInPlanAndIn3D) {
    namespace sld = planx::host::sld;
    std::ifstream in(kSupport / "slds" / lib::fixture_slides, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<sld::LibEntry> entries;
    std::string why;
    ASSERT_TRUE(sld::slb_directory(bytes, entries, why)) << why;
    std::set<std::string> slides;
    for (const sld::LibEntry& entry : entries) {
        slides.insert(entry.name);
        std::string data;
        sld::Slide slide;
        ASSERT_TRUE(sld::slb_extract(bytes, entry.name, data, why)) << why;
        ASSERT_TRUE(sld::sld_read(data, slide, why)) << entry.name << ": " << why;
        EXPECT_GT(slide.items.size(), 20u) << entry.name << " shows next to nothing";
    }
    std::set<std::string> want;
    for (const lib::Block& k : lib::all_blocks())
        if (k.fixture) {
            std::string name = k.name;
            want.insert(upcase(name));
        }
    EXPECT_EQ(slides, want);
}

}  // namespace
