// The library blocks of folder "08": every name the window, door and custom-opening builders can
// ask for, composed here from their naming rules, is a drawing in support/blks/08 (and nothing
// else is), and each drawing has the extents of its kind's unit convention.
#include "host/db/db_drawing.h"
#include "host/dxf/dxf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>

namespace {

namespace stdfs = std::filesystem;
using planx::db::Point3;

const stdfs::path kFolder = stdfs::path(PLANX_SOURCE_DIR) / "support" / "blks" / "08";

// ------------------------------------------------------------ the names the builders ask for

// Leaf types: the number of their blocks and whether they have glass blocks.
struct LeafRule {
    int type_type;
    const char* nn;
    bool glass;
};
const LeafRule kLeafRules[] = {{40, "02", false}, {41, "08", true},  {42, "09", true},  {43, "10", false},
                               {44, "11", true},  {45, "01", false}, {46, "07", true},  {47, "03", true},
                               {48, "04", false}, {49, "05", false}, {50, "06", false}, {51, "12", true},
                               {52, "13", true},  {53, "14", false}};

const LeafRule& leaf_rule(int type_type) {
    for (const LeafRule& r : kLeafRules)
        if (r.type_type == type_type) return r;
    return kLeafRules[0];  // an unknown leaf type is drawn flush
}

struct LeafNames {
    std::string leaf, top, glass, glass_top;
};

// The four leaf names the door block builder looks up for a door.
LeafNames door_leaf_names(bool draw_3d, int type_type, int top_type, int door_type) {
    if (!draw_3d) return {"08pdrr02", "08pdrr02", "", ""};
    const LeafRule& r = leaf_rule(type_type);
    const std::string nn = r.nn;
    const std::set<int> rectangular_types{67, 68, 69, 70, 71, 77, 78, 79};
    const int shape = rectangular_types.count(door_type) ? 1 : top_type;
    const bool paired = door_type == 61 || door_type == 64 || door_type == 73;
    char x = 0;
    switch (shape) {
    case 2: x = paired ? 'f' : 'g'; break;
    case 3: x = paired ? 'q' : 'h'; break;
    case 4: x = 'q'; break;
    case 8: x = 't'; break;
    case 9: x = paired ? 't' : 'p'; break;
    case 12: x = paired && type_type == 45 ? 'q' : 'h'; break;
    default: break;
    }
    if (x == 0) return {"08zdrr" + nn, "08zdrr" + nn, r.glass ? "08zdgr" + nn : "", ""};
    return {"08zdrb" + nn, std::string("08zdr") + x + nn, r.glass && type_type != 41 ? "08zdgb" + nn : "",
            r.glass ? std::string("08zdg") + x + nn : ""};
}

// The hardware blocks of one side's code; a push bar also needs its bar.
std::vector<std::string> door_hardware_names(bool draw_3d, int code) {
    const std::map<int, const char*> numbers{{80, "01"}, {81, "02"}, {82, "03"}, {83, "04"}, {84, "06"},
                                             {85, "05"}, {86, "08"}, {87, "09"}, {88, "10"}, {89, "11"}};
    const std::string prefix = draw_3d ? "08zdnb" : "08pdnb";
    auto it = numbers.find(code);
    std::vector<std::string> out{prefix + (it == numbers.end() ? "01" : it->second)};
    if (code == 84) out.push_back(prefix + "07");
    return out;
}

std::set<std::string> names_asked_for() {
    std::set<std::string> names;
    for (bool draw_3d : {false, true}) {
        for (int type_type = 38; type_type <= 55; ++type_type)
            for (int top_type = 0; top_type <= 18; ++top_type)
                for (int door_type = 58; door_type <= 81; ++door_type) {
                    LeafNames n = door_leaf_names(draw_3d, type_type, top_type, door_type);
                    for (const std::string* s : {&n.leaf, &n.top, &n.glass, &n.glass_top})
                        if (!s->empty()) names.insert(*s);
                }
        for (int code = 78; code <= 91; ++code)
            for (const std::string& s : door_hardware_names(draw_3d, code)) names.insert(s);
    }
    // Windows: the simple 2D symbol, a frame member and glass in plan; custom openings: the
    // opening-only block.
    for (const char* s : {"08pwsp02", "08pwic01", "08pwic02", "08zopn01"}) names.insert(s);
    return names;
}

TEST(Blocks08, EveryNameTheBuildersAskForIsShippedAndNothingElse) {
    const std::set<std::string> wanted = names_asked_for();
    EXPECT_EQ(wanted.size(), 194u);
    std::set<std::string> shipped;
    for (const auto& e : stdfs::directory_iterator(kFolder)) {
        if (e.path().extension() == ".dxf")
            shipped.insert(e.path().stem().string());
        else
            ADD_FAILURE() << "not a block drawing: " << e.path();
    }
    for (const std::string& n : wanted) EXPECT_TRUE(shipped.count(n)) << n << " is not shipped";
    for (const std::string& n : shipped) EXPECT_TRUE(wanted.count(n)) << n << " is shipped but never asked for";
}

// ------------------------------------------------------------ extents by kind

struct Box {
    Point3 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::infinity()};
    Point3 hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()};
    void add(const Point3& p) {
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
};

// The block's extents; every entity must be one the builders' inserts restyle: on layer "0",
// colour and linetype BYBLOCK.
Box block_extents(const std::string& name) {
    auto r = planx::dxf::dxf_read((kFolder / (name + ".dxf")).string());
    EXPECT_TRUE(r.ok()) << name << ": " << r.error.text();
    Box b;
    if (!r.ok()) return b;
    for (planx::db::ObjId id : r.drawing->entities()) {
        const planx::db::Entity* e = r.drawing->entity(id);
        const auto& g = e->groups();
        EXPECT_EQ(planx::db::group_str(g, 8), "0") << name << " " << e->type;
        EXPECT_EQ(planx::db::group_int(g, 62, 256), 0) << name << " " << e->type;
        EXPECT_EQ(planx::db::group_str(g, 6), "BYBLOCK") << name << " " << e->type;
        if (e->type == "LINE") {
            b.add(planx::db::group_point(g, 10));
            b.add(planx::db::group_point(g, 11));
        } else if (e->type == "3DFACE") {
            for (int code : {10, 11, 12, 13}) b.add(planx::db::group_point(g, code));
        } else if (e->type == "CIRCLE") {
            Point3 c = planx::db::group_point(g, 10);
            double rad = planx::db::group_real(g, 40);
            b.add({c[0] - rad, c[1] - rad, c[2]});
            b.add({c[0] + rad, c[1] + rad, c[2]});
        } else {
            ADD_FAILURE() << name << ": unexpected " << e->type;
        }
    }
    EXPECT_TRUE(std::isfinite(b.lo[0])) << name << " is empty";
    return b;
}

constexpr double kTol = 1e-8;

void expect_box(const std::string& name, const Box& b, Point3 lo, Point3 hi) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.lo[i], lo[i], kTol) << name << " axis " << i;
        EXPECT_NEAR(b.hi[i], hi[i], kTol) << name << " axis " << i;
    }
}

void expect_within(const std::string& name, const Box& b, Point3 lo, Point3 hi) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(b.lo[i], lo[i] - kTol) << name << " axis " << i;
        EXPECT_LE(b.hi[i], hi[i] + kTol) << name << " axis " << i;
    }
}

std::vector<std::string> shipped_with_prefix(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& n : names_asked_for())
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

TEST(Blocks08, LeavesAndTheirGlassFillTheUnitLeaf) {
    // X 0..1 along the leaf, Y -1..0 across it, Z 0..1 up; glass inside.
    for (const char* prefix : {"08zdrr", "08zdrb"})
        for (const std::string& n : shipped_with_prefix(prefix)) expect_box(n, block_extents(n), {0, -1, 0}, {1, 0, 1});
    for (const char* prefix : {"08zdgr", "08zdgb"})
        for (const std::string& n : shipped_with_prefix(prefix))
            expect_within(n, block_extents(n), {0, -1, 0}, {1, 0, 1});
}

TEST(Blocks08, LeafTopsRiseAsHighAsTheirScaleGivesTheShape) {
    // The top of a leaf 36 wide is inserted with the Z scale the builder gives its shape; its
    // unit height is the shape's rise above the leaf's rectangular part over that scale.
    const double w = 36, spring = 20;
    const struct {
        char letter;
        double rise, z_scale;
    } cases[] = {
        {'g', std::sqrt(w * w - (w / 2) * (w / 2)), w},  // Gothic: the equilateral arch over the leaf
        {'f', std::sqrt(4 * w * w - w * w), w},          // one leaf of a paired Gothic door
        {'h', w / 2, w},                                 // Half-round
        {'h', spring, 2 * spring},                       // Half-ellipse, drawn by the same block
        {'q', w, w},                                     // Quarter-round
        {'t', spring, spring},                           // Trapezoid
        {'p', spring, spring},                           // Pentagon
    };
    for (const auto& c : cases) {
        const double top = c.rise / c.z_scale;
        for (const std::string& n : shipped_with_prefix(std::string("08zdr") + c.letter))
            expect_box(n, block_extents(n), {0, -1, 0}, {1, 0, top});
        for (const std::string& n : shipped_with_prefix(std::string("08zdg") + c.letter))
            expect_within(n, block_extents(n), {0, -1, 0}, {1, 0, top});
    }
}

TEST(Blocks08, PlanSymbolsSpanTheirUnitBands) {
    const struct {
        const char* name;
        Point3 lo, hi;
    } cases[] = {
        {"08pdrr02", {0, -1, 0}, {1, 0, 0}},       // 2D leaves, jambs and stops
        {"08pwic01", {0, -0.5, 0}, {1, 0.5, 0}},   // a frame member about the band's centre
        {"08pwic02", {0, 0, 0}, {1, 0, 0}},        // glass: inserted with a Y scale of 0
        {"08pwsp02", {0, -0.5, 0}, {1, 0.5, 0}},   // simple window, frame depth about the wall's centre
        {"08zopn01", {0, -0.5, -1}, {1, 0.5, 0}},  // the unit opening below its header
    };
    for (const auto& c : cases) expect_box(c.name, block_extents(c.name), c.lo, c.hi);
}

TEST(Blocks08, HardwareIsInInchesOnTheLeafsFace) {
    for (const std::string& n : shipped_with_prefix("08zdnb")) {
        Box b = block_extents(n);
        const bool bar = n == "08zdnb07";
        // Out from the face (X 0 on the face, the bar held off it by its brackets), inch sized.
        if (bar)
            EXPECT_GT(b.lo[0], 0) << n;
        else
            EXPECT_NEAR(b.lo[0], 0, kTol) << n;
        EXPECT_LE(b.hi[0], 6) << n;
        if (bar) {
            EXPECT_NEAR(b.lo[1], 0, kTol) << n;  // one unit along the leaf
            EXPECT_NEAR(b.hi[1], 1, kTol) << n;
        } else {
            EXPECT_TRUE(b.lo[1] <= 0 && b.hi[1] >= 0 && b.hi[1] - b.lo[1] <= 12) << n;
        }
        EXPECT_TRUE(b.lo[2] <= 0 && b.hi[2] >= 0 && b.hi[2] - b.lo[2] <= 20) << n;  // about its height

        // The plan block of the same number is its view from above.
        std::string plan = "08pdnb" + n.substr(6);
        Box p = block_extents(plan);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(p.lo[i], b.lo[i], kTol) << plan << " axis " << i;
            EXPECT_NEAR(p.hi[i], b.hi[i], kTol) << plan << " axis " << i;
        }
        EXPECT_NEAR(p.lo[2], 0, kTol) << plan;
        EXPECT_NEAR(p.hi[2], 0, kTol) << plan;
    }
}

}  // namespace
