// Every roof shape built by a scripted Add over a plan: one mesh with the roof's tags in their
// stored order, its faces tagged by component and footprint edge, and a sloped area that equals
// the area its eaves cover in plan times the slope factor of its pitch (every plane here has
// the same pitch).
#include "roof_session.h"

#include <gmock/gmock.h>

#include <cmath>

namespace roof_test {
namespace {

using ::testing::ElementsAreArray;

// The defaults: rise 6 on a run of 12, eave overhang 18, gable overhang 24.
constexpr double eave = 18, gable = 24;
const double slope_factor = std::sqrt(1 + 0.5 * 0.5);

struct shape_case {
    const char* name;
    int position;                    // in the shape list of roof_add
    std::vector<std::string> plan;   // what is drawn first
    std::vector<std::string> options;  // dialog actions before OK
    std::vector<std::string> picks;  // the footprint and the planes
    int exterior, fascia, soffit, interior;  // faces per component
    int hidden;                      // invisible exterior faces
    double plan_area;                // what the eaves cover
};

void PrintTo(const shape_case& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> corners = {"0,0", "240,0", "240,360"};
const std::vector<std::string> far_face = wall_face(480, -100, 340, 0, 1000);
const std::vector<std::string> near_face = wall_face(-120, -100, 340, 0, 1000);
const std::vector<std::string> far_pick = {"10,480", "Y"};

const shape_case cases[] = {
    {"hip", 0, rectangle(0, 0, 240, 360), {}, corners, 4, 4, 0, 0, 0, (240 + 2 * eave) * (360 + 2 * eave)},
    {"square hip", 0, rectangle(0, 0, 240, 240), {}, {"0,0", "240,0", "240,240"}, 4, 4, 0, 0, 0,
     (240 + 2 * eave) * (240 + 2 * eave)},
    {"gable", 1, rectangle(0, 0, 240, 360), {}, corners, 6, 6, 0, 0, 4, (240 + 2 * eave) * (360 + 2 * gable)},
    {"gable with soffits and interior", 1, rectangle(0, 0, 240, 360), {"!toggle1", "!toggle2"}, corners, 6, 6, 6, 2,
     4, (240 + 2 * eave) * (360 + 2 * gable)},
    {"shed", 2, rectangle(0, 0, 240, 360), {}, corners, 4, 4, 0, 0, 3, (240 + 2 * gable) * (360 + 2 * eave)},
    {"polygon", 3, {"PLINE", "0,0", "240,0", "240,240", "0,240", "C"}, {}, {"0,0"}, 4, 4, 0, 0, 0,
     (240 + 2 * eave) * (240 + 2 * eave)},
    {"gable hip", 4, rectangle(0, 0, 240, 360), {}, corners, 5, 5, 0, 0, 2, (240 + 2 * eave) * (360 + gable + eave)},
    {"hip with soffits and interior", 0, rectangle(0, 0, 240, 360), {"!toggle1", "!toggle2"}, corners, 4, 4, 4, 4, 0,
     (240 + 2 * eave) * (360 + 2 * eave)},
    {"projected hip", 5, far_face, {}, corners + far_pick, 3, 3, 0, 0, 0, (240 + 2 * eave) * (480 + eave)},
    {"projected gable", 6, far_face, {}, corners + far_pick, 4, 4, 0, 0, 2, (240 + 2 * eave) * (480 + gable)},
    {"projected shed", 7, far_face, {}, corners + far_pick, 3, 4, 0, 0, 2, (240 + 2 * gable) * (480 + eave)},
    // The bay's three sides all lie half the chord from the chord's middle: one pitch throughout.
    {"projected polygon", 8, std::vector<std::string>{"PLINE", "0,0", "0,-120", "240,-120", "240,0", ""} + far_face,
     {}, std::vector<std::string>{"0,0"} + far_pick, 5, 5, 0, 0, 0, (240 + 2 * eave) * (120 + eave + 480)},
    {"projected ridge", 9, far_face + near_face, {}, corners + far_pick + std::vector<std::string>{"10,-120", "Y"}, 4,
     4, 0, 0, 0, (240 + 2 * eave) * (480 + 120)},
    // The interior pass between the halves leaves the second half where the first one ends.
    {"projected ridge with interior", 9, far_face + near_face, {"!toggle2"},
     corners + far_pick + std::vector<std::string>{"10,-120", "Y"}, 4, 4, 0, 4, 0, (240 + 2 * eave) * (480 + 120)},
};

class Shapes : public RoofRun, public ::testing::WithParamInterface<shape_case> {};

TEST_P(Shapes, OneMeshWithItsTagsFacesAndArea) {
    const shape_case& c = GetParam();
    std::vector<std::string> lines = c.plan;
    lines = lines + std::vector<std::string>{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=" + std::to_string(c.position)};
    lines = lines + c.options + std::vector<std::string>{"!accept"} + c.picks;
    // Accept the elevations, end the footprints, close the dialog and leave the menu.
    lines = lines + std::vector<std::string>{"", "", "^C", ""};
    std::string out = run(lines);
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u) << out;
    const roof& r = all.front();
    EXPECT_EQ(r.count(0), c.exterior);
    EXPECT_EQ(r.count(1), c.fascia);
    EXPECT_EQ(r.count(2), c.soffit);
    EXPECT_EQ(r.count(3), c.interior);
    int hidden = 0;
    for (const face& f : r.faces) hidden += f.component == 0 && f.invisible();
    EXPECT_EQ(hidden, c.hidden);
    EXPECT_EQ(r.vertices, 4 * static_cast<int>(r.faces.size()));
    EXPECT_NEAR(r.area(0), c.plan_area * slope_factor, 1e-6 * c.plan_area);
    const bool projected = c.position >= 5;
    std::vector<int> want = {12000, 17601, 17606, 17602, 17603, 17604, 17605, 17608, 12016, 17617};
    if (projected) want.push_back(17610);
    if (c.position == 9) want.push_back(17611);
    want.push_back(17616);
    want.push_back(12010);
    EXPECT_THAT(r.tags(), ElementsAreArray(want));
    for (const face& f : r.faces) {
        EXPECT_GE(f.component, 0);
        EXPECT_GE(f.code, 0);
    }
    std::string file = std::string("roofs-") + c.name + ".dxf";
    for (char& ch : file)
        if (ch == ' ') ch = '-';
    save(file);
}

INSTANTIATE_TEST_SUITE_P(Roofs, Shapes, ::testing::ValuesIn(cases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    return n;
});

TEST_F(RoofRun, ASquareHipWithEqualPitchesIsFourTriangles) {
    run(rectangle(0, 0, 240, 240) + std::vector<std::string>{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!accept", "0,0",
                                                              "240,0", "240,240", "", "", "^C", ""});
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    std::vector<int> codes;
    for (const face& f : all[0].faces) {
        if (f.component != 0) continue;
        EXPECT_TRUE(f.triangle());
        codes.push_back(f.code);
    }
    EXPECT_THAT(codes, ::testing::UnorderedElementsAre(1, 2, 3, 4));
}

}  // namespace
}  // namespace roof_test
