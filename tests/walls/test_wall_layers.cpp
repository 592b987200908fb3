// The layers derived from a wall's layer: which formats may name layers, the literal filling of
// the one "%s", the 31-character rule with its notice, and the baseline layer made when missing.
#include "drawing/tbl.h"
#include "wall_engine/wall_layers.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Plain tables of strings check the format functions on their own, with no drawing behind them.
// Deriving a full name goes through the fixture, because wall_layer_name also prints to the
// captured output and can add a layer to the drawing. Those tests therefore look at three results:
// the returned flag, the name filled in, and what was printed or made.
class WallLayers : public WallsTest {};

TEST(WallLayerFormats, OnlyOnePlaceForTheName) {
    const struct {
        const char* format;
        int valid;
    } rows[] = {
        {"%s_BLINE", 1}, {"%s", 1}, {"A-%s-HDR", 1}, {"BLINE", 0}, {"%s_%s", 0},  {"%n%s", 0},
        {"%d_%s", 0},    {"%s%%", 0}, {"%", 0},      {"s%", 0},    {"%S_X", 0},   {"", 0},
        {"%s_123456789012345678901234567", 1},  // 30 characters
        {"%s_1234567890123456789012345678", 0},  // 31
    };
    // The last two rows fix the length limit, which counts the "%s" itself: "%s_" plus 27 digits
    // is 30 characters and passes, one digit more is 31 and fails.
    for (const auto& r : rows) EXPECT_EQ(wall_layer_format_valid(r.format), r.valid) << r.format;
}

TEST(WallLayerFormats, TheNameGoesInLiterally) {
    EXPECT_EQ(wall_layer_format_apply("%s_BLINE", "A-WALL"), "A-WALL_BLINE");
    // Percent signs in the layer name must survive as text; passing the name through a
    // printf-style call as a format would consume arguments that do not exist.
    EXPECT_EQ(wall_layer_format_apply("X-%s", "100%s%d%n"), "X-100%s%d%n");
    EXPECT_EQ(wall_layer_format_apply("NOPLACE", "A"), "NOPLACE");
}

TEST_F(WallLayers, DerivedNamesAndTheirLength) {
    const std::string thirty(30, 'W');
    const struct {
        const char* name;
        std::string layer;
        int kind;
        // The long rows keep 31 minus the length of the format, "%s" included: 31 - 8 = 23 letters
        // before "_BLINE", 31 - 7 = 24 before "_HEAD" or "_SILL".
        std::string expected;
        // The word the notice uses for the kind, or null when the name fits and no notice may
        // appear.
        const char* notice;
    } rows[] = {
        {"baseline", "A-WALL", WALL_LAYER_BASELINE, "A-WALL_BLINE", nullptr},
        {"header", "A-WALL", WALL_LAYER_HEADER, "A-WALL_HEAD", nullptr},
        {"sill", "A-WALL", WALL_LAYER_SILL, "A-WALL_SILL", nullptr},
        {"long baseline", thirty, WALL_LAYER_BASELINE, std::string(23, 'W') + "_BLINE", "BASELINE"},
        {"long header", thirty, WALL_LAYER_HEADER, std::string(24, 'W') + "_HEAD", "HEADER"},
        {"long sill", thirty, WALL_LAYER_SILL, std::string(24, 'W') + "_SILL", "SILL"},
        {"just fits", std::string(23, 'W'), WALL_LAYER_BASELINE, std::string(23, 'W') + "_BLINE", nullptr},
    };
    const wall_layer_formats formats;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // StartsWith below needs the notice first in the output, so text from the previous row has
        // to go.
        clear_output();
        std::string name;
        ASSERT_EQ(wall_layer_name(formats, r.layer, name, r.kind), 1);
        EXPECT_EQ(name, r.expected);
        EXPECT_LE(name.size(), 31u);
        // (The host echoes the LAYER command that makes a baseline layer.)
        if (r.notice)
            EXPECT_THAT(out(), StartsWith("\nTruncating wall " + std::string(r.notice) + " layer to \"" +
                                          r.expected.substr(0, r.expected.rfind('_')) + "\" ... "));
        else
            EXPECT_THAT(out(), Not(HasSubstr("Truncating")));
    }
    std::string name;
    EXPECT_EQ(wall_layer_name(formats, "A-WALL", name, 204), 0) << "no such kind";
}

TEST_F(WallLayers, OnlyTheBaselineLayerIsMade) {
    wall_layer_formats formats;
    formats.baseline_color = 3;
    std::string name;
    ASSERT_EQ(wall_layer_name(formats, "P-WALL", name, WALL_LAYER_HEADER), 1);
    // Checked before the baseline call, so the header request alone is shown to make no layer.
    EXPECT_FALSE(tbl_exists("LAYER", "P-WALL_HEAD"));
    ASSERT_EQ(wall_layer_name(formats, "P-WALL", name, WALL_LAYER_BASELINE), 1);
    tbl_layer layer;
    tbl_init_layer(layer);
    ASSERT_EQ(tbl_read_layer("P-WALL_BLINE", layer, 1, nullptr), 1);
    // The color comes from the formats passed in, not from a default.
    EXPECT_EQ(layer.color, 3);
    EXPECT_STREQ(layer.ltype, "CONTINUOUS");
}

}  // namespace
