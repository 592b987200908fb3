// The roof's components: the layer its parts take (the roof's own when they resolve to layer
// "0"), and the rendering material each face record carries when materials are on.
#include "roof_session.h"
#include "support/case_names.h"

#include <gmock/gmock.h>

namespace roof_test {
namespace {

using lines = std::vector<std::string>;

// The empty line after the third corner accepts the elevations offered; ^C brings the command back
// to its menu, where the last empty line ends it.
const lines hip = {"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!accept", "0,0", "240,0", "240,360", "", "", "^C", ""};

// The shipped roofs.dfl with the exterior component's line replaced.
std::string with_exterior(const std::string& props) {
    // The text to match runs on through the component's name, so that the PROPS lines of the other
    // components stay as shipped.
    return shipped_with({{"PROPS               : Roof Exterior", "PROPS               : " + props}});
}

TEST_F(RoofRun, PartsOnLayerZeroTakeTheRoofsLayer) {
    run(hip);
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // Checked on its own, because the faces and the roof would also agree if both had ended up on
    // layer "0".
    EXPECT_NE(all[0].layer, "0");
    for (const face& f : all[0].faces) EXPECT_EQ(f.layer, all[0].layer);
}

TEST_F(RoofRun, APartOnALayerOfItsOwnKeepsIt) {
    // The fourth item of the line is the layer and the seventh the material.
    defaults_file(with_exterior("Roof Exterior,1,NONE,SHINGLES,256,CONTINUOUS,BYLAYER,6001"));
    run(hip);
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // Component 0 is the exterior; the parts whose lines were not replaced still follow the roof.
    for (const face& f : all[0].faces) EXPECT_EQ(f.layer, f.component == 0 ? "SHINGLES" : all[0].layer);
}

TEST_F(RoofRun, ARebuiltRoofStaysOnItsLayer) {
    run(hip);
    std::string handle = roofs().at(0).handle;
    run({"LAYER", "Make", "OLD-ROOF", "", "CHPROP", by_handle(handle), "", "LAyer", "OLD-ROOF", "",
         "NRV_PLANX_ROOFS", "Update", "ALL", "", ""});
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // A new handle shows that the roof was built anew and took the layer over, not just that
    // CHPROP moved the old one.
    EXPECT_NE(all[0].handle, handle);
    EXPECT_EQ(all[0].layer, "OLD-ROOF");
    for (const face& f : all[0].faces) EXPECT_EQ(f.layer, "OLD-ROOF");
}

struct material_case {
    const char* what;
    int materials;
    const char* exterior;  // the exterior component's material
    const char* want;      // on the exterior faces
};

const material_case material_cases[] = {
    {"a material", 1, "SLATE", "SLATE"},
    {"by layer", 1, "BYLAYER", ""},
    {"materials off", 0, "SLATE", ""},
};

void PrintTo(const material_case& c, std::ostream* os) { *os << c.what; }

class Materials : public RoofRun, public ::testing::WithParamInterface<material_case> {};

TEST_P(Materials, OnTheFacesOfTheirComponent) {
    const material_case& c = GetParam();
    // The layer item stays "0", so only the material differs from row to row.
    defaults_file(with_exterior(std::string("Roof Exterior,2,NONE,0,256,CONTINUOUS,") + c.exterior + ",6001"));
    // The variable is set ahead of the Add, since the faces get their material when the roof is
    // built.
    run(lines{"(NRV_PLANX_SETVAR \"materials\" " + std::to_string(c.materials) + ")"} + hip);
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    for (const face& f : all[0].faces) EXPECT_EQ(f.material, f.component == 0 ? c.want : "") << f.component;
}

INSTANTIATE_TEST_SUITE_P(Roofs, Materials, ::testing::ValuesIn(material_cases), planx::test::PrintedName());

TEST_F(RoofRun, UpdateCountsTheRoofsItRebuilt) {
    run(hip);
    run(hip);
    run(hip);
    // Each run adds to the same drawing, so three hips now stand on the same corners and ALL has
    // to find them separately.
    std::string out = run({"NRV_PLANX_ROOFS", "Update", "ALL", "", ""});
    EXPECT_THAT(out, ::testing::HasSubstr("\n3 Roof(s) selected."));
    EXPECT_THAT(out, ::testing::HasSubstr("\n3 roof(s) updated."));
    EXPECT_EQ(roofs().size(), 3u);
}

}  // namespace
}  // namespace roof_test
