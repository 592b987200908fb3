// The library blocks of folder "01": each is a drawing whose entities an insert restyles (layer
// "0", colour and linetype BYBLOCK) about its base point; the attribute tags the tools fill are
// there; and each lies where the tools that insert it expect it, at the scale they give it.
#include "host/db/db_drawing.h"
#include "host/dxf/dxf.h"
#include "host/files/sld_library.h"
#include "tools/blocks01_names.h"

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
#include <vector>

namespace {

namespace stdfs = std::filesystem;
namespace db = planx::db;
using db::Point3;

const stdfs::path kFolder = stdfs::path(PLANX_SOURCE_DIR) / "support" / "blks" / "01";
constexpr double kTol = 1e-9;

struct Attdef {
    std::string tag;
    Point3 at;  // alignment point of a justified definition, else its insertion point
    double rotation;
    int flags;
};

struct Block {
    std::vector<const db::Entity*> entities;
    std::vector<Attdef> attdefs;
    std::vector<Point3> points;  // every corner, end and text point
    Point3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    std::unique_ptr<db::Drawing> drawing;
    void add(Point3 p) {
        points.push_back(p);
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
};

Block read_block(const std::string& name) {
    Block b;
    auto r = planx::dxf::dxf_read((kFolder / (name + ".dxf")).string());
    EXPECT_TRUE(r.ok()) << name << ": " << r.error.text();
    if (!r.ok()) return b;
    b.drawing = std::move(r.drawing);
    for (db::ObjId id : b.drawing->entities()) {
        const db::Entity* e = b.drawing->entity(id);
        b.entities.push_back(e);
        const auto& g = e->groups();
        if (e->type == "CIRCLE" || e->type == "ARC") {
            Point3 c = db::group_point(g, 10);
            double rad = db::group_real(g, 40);
            double a0 = e->type == "ARC" ? db::group_real(g, 50) : 0, a1 = e->type == "ARC" ? db::group_real(g, 51) : 0;
            if (a1 <= a0) a1 += 2 * std::numbers::pi;
            for (int i = 0; i <= 64; ++i) {
                double t = a0 + (a1 - a0) * i / 64;
                b.add({c[0] + rad * std::cos(t), c[1] + rad * std::sin(t), c[2]});
            }
        } else {
            for (int code : {10, 11, 12, 13})
                if (std::any_of(g.begin(), g.end(), [&](const db::Group& x) { return x.code == code; }))
                    b.add(db::group_point(g, code));
        }
        if (e->type == "ATTDEF") {
            bool justified = db::group_int(g, 72) != 0 || db::group_int(g, 74) != 0;
            b.attdefs.push_back({db::group_str(g, 2), db::group_point(g, justified ? 11 : 10), db::group_real(g, 50),
                                 db::group_int(g, 70)});
        }
    }
    EXPECT_FALSE(b.entities.empty()) << name << " is empty";
    return b;
}

std::vector<std::string> tags(const Block& b) {
    std::vector<std::string> out;
    for (const auto& a : b.attdefs) out.push_back(a.tag);
    return out;
}

const std::vector<std::string> kNames(std::begin(planx::tools::shipped::blocks01),
                                      std::end(planx::tools::shipped::blocks01));

TEST(Blocks01, TheFolderHoldsTheListedBlocksAndTheSlideLibraryShowsEach) {
    std::set<std::string> shipped, listed(kNames.begin(), kNames.end());
    for (const auto& e : stdfs::directory_iterator(kFolder)) shipped.insert(e.path().filename().string());
    std::set<std::string> files;
    for (const auto& n : listed) files.insert(n + ".dxf");
    EXPECT_EQ(shipped, files);

    std::ifstream in(stdfs::path(PLANX_SOURCE_DIR) / "support" / "slds" / "01.slb", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<planx::host::sld::LibEntry> dir;
    std::string why;
    ASSERT_TRUE(planx::host::sld::slb_directory(bytes, dir, why)) << why;
    std::set<std::string> slides;
    for (const auto& d : dir) slides.insert(d.name);
    for (const auto& n : listed) EXPECT_TRUE(slides.count(db::upper(n))) << n << " has no slide";
    EXPECT_EQ(slides.size(), listed.size());
}

TEST(Blocks01, EveryEntityTakesTheInsertsPropertiesAndEveryAttributeIsAsked) {
    const std::set<std::string> kinds{"LINE", "ARC", "CIRCLE", "SOLID", "TEXT", "ATTDEF", "3DFACE"};
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        Block b = read_block(name);
        if (b.drawing) {
            const db::HeaderVar* base = b.drawing->header_var("$INSBASE");
            if (base) {
                Point3 p = db::group_point(base->groups, 10);
                EXPECT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "base point";
            }
        }
        for (const db::Entity* e : b.entities) {
            const auto& g = e->groups();
            EXPECT_TRUE(kinds.count(e->type)) << e->type;
            EXPECT_EQ(db::group_str(g, 8), "0") << e->type;
            EXPECT_EQ(db::group_int(g, 62, 256), 0) << e->type;
            EXPECT_EQ(db::group_str(g, 6), "BYBLOCK") << e->type;
        }
        std::set<std::string> seen;
        for (const Attdef& a : b.attdefs) {
            EXPECT_TRUE(seen.insert(a.tag).second) << "repeated tag " << a.tag;
            EXPECT_TRUE(!a.tag.empty() && a.tag.size() <= 31 &&
                        std::all_of(a.tag.begin(), a.tag.end(), [](char c) {
                            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                        }))
                << "tag " << a.tag;
            EXPECT_EQ(a.flags & 2, 0) << a.tag << " is constant";
        }
    }
}

TEST(Blocks01, TheToolsFindTheAttributesTheyFill) {
    // The tags a tool fills by name; "first" when the tool takes the block's attributes in order.
    const struct {
        const char* block;
        std::vector<std::string> tags;
        bool first;
    } cases[] = {
        {"01pbub01", {"NUM"}, false},                                  // bubble leader numbering
        {"01pspc01", {"NAME", "FOOTAGE"}, true},                       // area bubble, NAME above FOOTAGE
        {"01pgsc01", {"NUMBER1", "NUMBER2", "NUMBER3", "NUMBER4"}, false},  // graphic scale labels
        {"01pkyn01", {"KEYNOTE"}, false},                              // keynote symbol
        {"01pkyx01", {"KEYEXT"}, false},                               // keynote legend symbol
        {"01psdw06", {"_WIDTH", "_HEIGHT"}, false},                    // door tags with size formats
        {"01psdw08", {"_WIDTH", "_HEIGHT"}, false},
        {"01pare01", {"_AREA"}, false},                                // room tags with the area format
        {"01pare02", {"_AREA"}, false},
        {"01psgb01", {"TEXT"}, false},                                 // column grid bubbles
        {"01psgb02", {"TEXT"}, false},
        {"01psgb03", {"TEXT"}, false},
        {"_rdxcam", {"NAME"}, false},                                  // camera name
    };
    for (const auto& c : cases) {
        std::vector<std::string> got = tags(read_block(c.block));
        if (c.first) {
            ASSERT_GE(got.size(), c.tags.size()) << c.block;
            EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + c.tags.size()), c.tags) << c.block;
        }
        for (const std::string& t : c.tags)
            EXPECT_TRUE(std::find(got.begin(), got.end(), t) != got.end()) << c.block << " lacks " << t;
    }
}

void expect_extents(const std::string& name, Point3 lo, Point3 hi) {
    Block b = read_block(name);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.lo[i], lo[i], 1e-6) << name << " axis " << i;
        EXPECT_NEAR(b.hi[i], hi[i], 1e-6) << name << " axis " << i;
    }
}

bool has_point(const Block& b, Point3 p) {
    return std::any_of(b.points.begin(), b.points.end(), [&](const Point3& q) {
        return std::abs(q[0] - p[0]) < kTol && std::abs(q[1] - p[1]) < kTol && std::abs(q[2] - p[2]) < kTol;
    });
}

TEST(Blocks01, EachLiesWhereItsToolExpectsIt) {
    const struct {
        const char* name;
        Point3 lo, hi;
    } cases[] = {
        {"01pbub01", {-1.75, -1.75, 0}, {1.75, 1.75, 0}},  // the leader ends 1.75 from the bubble's centre
        {"01psbd01", {-0.5, -0.5, 0}, {0.5, 0.5, 0}},      // round symbols of diameter 1 about their centre
        {"01psbb01", {-0.5, -0.5, 0}, {0.5, 0.5, 0}},
        {"01psfn01", {-0.5, -0.5, 0}, {0.5, 0.5, 0}},
        {"01psfn02", {-0.5, -0.5, 0}, {0.5, 0.5, 0}},  // the diamond's corners on the axes
        {"01psep03", {-0.5, -0.5, 0}, {0.5, 0.5, 0}},
        {"01pspc01", {0, 0, 0}, {1, 1, 0}},        // the unit square from its first corner
        {"01parw01", {0, -1.0 / 6, 0}, {1, 1.0 / 6, 0}},   // leader arrows: the tip at the base, along +X
        {"01parw03", {0, -1.0 / 6, 0}, {1, 1.0 / 6, 0}},
        {"01psah01", {-1, -1.0 / 6, 0}, {0, 1.0 / 6, 0}},  // finish arrow: aimed from -X at the base
        {"01psgb01", {-1, -0.5, 0}, {0, 0.5, 0}},  // grid bubbles touch the line's end from -X
        {"01psgb03", {-1, -0.5, 0}, {0, 0.5, 0}},
    };
    for (const auto& c : cases) expect_extents(c.name, c.lo, c.hi);

    Block diamond = read_block("01psfn02");
    for (Point3 p : {Point3{0.5, 0, 0}, {0, 0.5, 0}, {-0.5, 0, 0}, {0, -0.5, 0}}) EXPECT_TRUE(has_point(diamond, p));
    for (const char* arrow : {"01parw01", "01parw03", "01psah01"}) EXPECT_TRUE(has_point(read_block(arrow), {0, 0, 0}));

    Block brk = read_block("01psbl01");  // the break symbol spans the trimmed gap: one unit centred
    EXPECT_NEAR(brk.lo[0], -0.5, kTol);
    EXPECT_NEAR(brk.hi[0], 0.5, kTol);
    EXPECT_TRUE(has_point(brk, {-0.5, 0, 0}) && has_point(brk, {0.5, 0, 0}));

    Block hex = read_block("01psgb02");
    EXPECT_NEAR(hex.hi[0], 0, kTol);
    EXPECT_TRUE(has_point(hex, {0, 0, 0}));

    EXPECT_NEAR(read_block("01pkyn01").lo[0], 0, kTol);  // the keynote begins at the leader's end
    EXPECT_NEAR(read_block("01pkyx01").hi[0], 0, kTol);  // the legend symbol ends where its text begins

    for (const char* cell : {"01pdot01", "01pchk01"}) {  // boolean symbols fill the cell above the baseline
        Block b = read_block(cell);
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(b.lo[i], -kTol) << cell;
            EXPECT_LE(b.hi[i], 1 + kTol) << cell;
        }
    }

    Block tripod = read_block("01pucs01");  // unit axes from the origin
    for (Point3 end : {Point3{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}) EXPECT_TRUE(has_point(tripod, end));
}

TEST(Blocks01, LabelsStandWhereTheirValuesAre) {
    // The scale bar's labels are s, 5s, 10s and 20s at the bar scale s: they stand over the
    // points 1, 5, 10 and 20 units along it.
    const std::map<std::string, double> at{{"NUMBER1", 1}, {"NUMBER2", 5}, {"NUMBER3", 10}, {"NUMBER4", 20}};
    Block bar = read_block("01pgsc01");
    for (const Attdef& a : bar.attdefs) {
        if (at.count(a.tag)) {
            EXPECT_NEAR(a.at[0], at.at(a.tag), kTol) << a.tag;
        }
    }
    EXPECT_NEAR(bar.lo[0], 0, kTol);
    EXPECT_NEAR(bar.hi[0], 20, kTol);

    // The camera's name stands 0.4688 behind the camera, where its update puts it.
    for (const Attdef& a : read_block("_rdxcam").attdefs)
        if (a.tag == "NAME") {
            EXPECT_NEAR(a.at[0], -0.4688, kTol);
            EXPECT_NEAR(a.at[1], 0, kTol);
        }
}

// The axis directions in which a pointer block reaches beyond the bubble of diameter 1.
std::set<std::string> pointers(const std::string& name) {
    Block b = read_block(name);
    std::set<std::string> out;
    for (const Point3& p : b.points) {
        if (p[0] > 0.6 && std::abs(p[1]) < kTol) out.insert("+X");
        if (p[0] < -0.6 && std::abs(p[1]) < kTol) out.insert("-X");
        if (p[1] > 0.6 && std::abs(p[0]) < kTol) out.insert("+Y");
        if (p[1] < -0.6 && std::abs(p[0]) < kTol) out.insert("-Y");
    }
    return out;
}

TEST(Blocks01, PointersTurnWithTheirInserts) {
    const struct {
        const char* name;
        std::set<std::string> dirs;
    } cases[] = {
        {"01psel01", {"+X"}},  // the exterior elevation and section marker points along its rotation
        {"01psie02", {"+X"}},                    // one pointer
        {"01psie03", {"+X", "+Y"}},              // two, adjacent
        {"01psie04", {"+X", "-X"}},              // two, opposite
        {"01psie05", {"+X", "+Y", "-X"}},        // three
        {"01psie06", {"+X", "+Y", "-X", "-Y"}},  // four
    };
    for (const auto& c : cases) EXPECT_EQ(pointers(c.name), c.dirs) << c.name;

    // The section's end symbol points to the side the section looks at: +Y, which the symbol's Y
    // scale turns for the other side.
    Block end = read_block("01pssf01");
    EXPECT_NEAR(end.lo[1], 0, kTol);
    EXPECT_TRUE(has_point(end, {0, end.hi[1], 0}));
}

TEST(Blocks01, ElevationTextsReadUprightOnTheirSide) {
    // 01psep02 is inserted at text angles towards the right, 01psep01 towards the left: turned by
    // the insert's rotation, each one's texts read upright.
    for (const Attdef& a : read_block("01psep02").attdefs) EXPECT_NEAR(a.rotation, 0, kTol) << a.tag;
    for (const Attdef& a : read_block("01psep01").attdefs) EXPECT_NEAR(a.rotation, std::numbers::pi, kTol) << a.tag;
    EXPECT_FALSE(read_block("01psep01").attdefs.empty());
    EXPECT_EQ(tags(read_block("01psep01")), tags(read_block("01psep02")));
}

}  // namespace
