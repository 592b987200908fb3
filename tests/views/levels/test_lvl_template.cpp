// Multilevel templates as text: the level format that names a level's layers, LVL lines read
// (escapes, short lines, bad identifiers and modes, overlays) and written back in inches.
#include "core/dfl.h"
#include "support/session.h"
#include "views/multilvl.h"
#include "views/multilvl_template.h"

#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Starts with an empty transcript because several tests check the messages printed while a
// template is read.
class LvlText : public ::testing::Test {
protected:
    void SetUp() override {
        planx::test::reset_session();
        planx::test::clear_transcript();
    }
    void TearDown() override { planx::test::reset_session(); }
};

// Lengths in the file are multiplied by the factor: 1 keeps inches and 25.4 gives millimetres.
multilvl_template parsed(const std::string& text, double factor = 1.0) {
    multilvl_template t;
    std::istringstream in(text);
    multilvl_template_parse(in, t, factor);
    return t;
}

// The factor goes the other way here, from drawing units to inches, so millimetres need 1 / 25.4.
std::string formatted(const multilvl_template& t, double factor = 1.0) {
    std::ostringstream out;
    multilvl_template_format(out, t, factor);
    return out.str();
}

const std::string header = "## a\n## b\n## c\n";
// dfl_item supplies the padded key, the colon and the line end, so a test gives just the fields.
std::string level(const std::string& fields) { return dfl_item("LEVEL", fields); }

struct format_case {
    const char* format;
    bool valid;
    const char* id;
    // Mode 0 puts the identifier before the layer name and mode 1 puts it after. Both id and mode
    // are ignored in rows that are not valid.
    int mode;
    const char* layer;  // WALL named on the level
};

// A valid format is split into identifier and mode, put together again and applied to a layer. The
// last row has an identifier of 32 characters, one more than fits.
TEST_F(LvlText, TheLevelFormatNamesLayersByConcatenation) {
    const format_case cases[] = {
        {"A1%s", true, "A1", 0, "A1WALL"},
        {"%s_02", true, "_02", 1, "WALL_02"},
        {"Lv1-%s", true, "Lv1-", 0, "Lv1-WALL"},
        // Not a level's format: never applied, the layer keeps its name.
        {"L%s-1", false, "", 0, "WALL"},
        {"%s%s", false, "", 0, "WALL"},
        {"100%%-%s", false, "", 0, "WALL"},
        {"%d%s", false, "", 0, "WALL"},
        {"%s", false, "", 0, "WALL"},
        {"", false, "", 0, "WALL"},
        {"A B%s", false, "", 0, "WALL"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456%s", false, "", 0, "WALL"},
    };
    for (const auto& c : cases) {
        std::string id;
        // Neither mode has this value, so a parse that reports success without setting the mode is
        // noticed.
        int mode = -1;
        EXPECT_EQ(multilvl_format_parse(c.format, id, mode), c.valid) << c.format;
        if (c.valid) {
            EXPECT_EQ(id, c.id) << c.format;
            EXPECT_EQ(mode, c.mode) << c.format;
            EXPECT_EQ(multilvl_format_make(id, mode), c.format) << c.format;
        }
        // Checked for invalid formats too: they must return the layer name unchanged instead of
        // being used as a format.
        EXPECT_EQ(multilvl_format_layer(c.format, "WALL"), c.layer) << c.format;
    }
}

TEST_F(LvlText, TheShippedOfficeTemplateReads) {
    // Read in binary so that the comparison below covers the line ends as well.
    std::ifstream in(std::string(PLANX_SOURCE_DIR) + "/support/template/multilvl/office.lvl", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const multilvl_template t = parsed(text.str());
    // Written again it is the shipped file, line for line.
    EXPECT_EQ(formatted(t), text.str());
    EXPECT_EQ(t.description, "Three-storey office with basement and roof");
    ASSERT_EQ(t.levels.size(), 5u);
    EXPECT_EQ(t.levels[1].id, "L1_");
    EXPECT_EQ(t.levels[1].description, "Ground floor; lobby and shops");
    EXPECT_EQ(t.levels[1].overlay, "Ground only");
    EXPECT_EQ(t.levels[1].ucs, "*WORLD*");
    // Read with factor 1, so these are the inches in the file: 144 below zero and a height of 108.
    EXPECT_DOUBLE_EQ(t.levels[0].elevation, -144);
    EXPECT_DOUBLE_EQ(t.levels[0].ceiling, 108);
    EXPECT_EQ(t.levels[4].ucs, "ROOF");
    EXPECT_DOUBLE_EQ(t.levels[4].origin[2], 480);
    ASSERT_EQ(t.overlays.size(), 3u);
    EXPECT_EQ(t.overlays[2].name, "Upper floors");
    ASSERT_EQ(t.overlays[2].entries.size(), 5u);
    EXPECT_EQ(t.overlays[2].entries[1].id, "L1_");
    // An unlocked value of 0 means that this overlay locks the ground floor's layers.
    EXPECT_EQ(t.overlays[2].entries[1].unlocked, 0.0);
}

// In a LEVEL line "\;" is a semicolon inside a field and a bare ";" ends the field. The first
// description therefore ends in a semicolon of its own. The DESCRIPTION item is a single text and
// needs no escape.
TEST_F(LvlText, WrittenAndReadBackIsTheSame) {
    const std::string text = header + dfl_item("DESCRIPTION", "Tower; two wings") +
                             level("B_;Basement\\; east and west\\;;1;Low;*WORLD*;1;2;3;0;1;0;-1;0;0;-120;108") +
                             level("A_;Ground;0;*CURRENT*;ENTRY;5;0;0;1;0;0;0;1;0;0;132.5") +
                             dfl_item("OVERLAY", "Low") + dfl_item("O_LEVEL", "B_;1;0;1") +
                             dfl_item("O_LEVEL", "A_;0;1;0");
    const multilvl_template first = parsed(text);
    // The levels stay in the order B_, A_ and are not sorted by identifier.
    ASSERT_EQ(first.levels.size(), 2u);
    EXPECT_EQ(first.levels[0].description, "Basement; east and west;");
    EXPECT_EQ(first.levels[0].mode, 1);
    const std::string written = formatted(first);
    EXPECT_THAT(written, HasSubstr("LEVEL               : B_;Basement\\; east and west\\;;1;Low;*WORLD*;1;2;3;0;1;0;-1;"
                                   "0;0;-120;108\n"));
    const multilvl_template back = parsed(written);
    // Comparing the second text with the first covers the written fields without naming them one
    // by one.
    EXPECT_EQ(formatted(back), written);
    EXPECT_THAT(written, Not(HasSubstr("\n\n")));
    EXPECT_EQ(back.description, "Tower; two wings");
    ASSERT_EQ(back.overlays.size(), 1u);
    EXPECT_EQ(back.overlays[0].entries[1].on, 0);
}

// 3000 / 25.4 is written with 15 significant digits as 118.110236220472, and 2700 / 25.4 as
// 106.299212598425.
TEST_F(LvlText, MillimetresAreWrittenInInches) {
    multilvl_template t;
    multilvl_level l;
    l.id = "L1";
    l.elevation = 3000;
    l.ceiling = 2700;
    t.levels.push_back(l);
    const std::string written = formatted(t, 1 / 25.4);
    EXPECT_THAT(written, HasSubstr(";118.110236220472;106.299212598425\n"));
    const multilvl_template back = parsed(written, 25.4);
    ASSERT_EQ(back.levels.size(), 1u);
    // The digits cut off in writing cost about 1e-11 mm after multiplying by 25.4, so the
    // tolerance is ample but an exact comparison would be too strict.
    EXPECT_NEAR(back.levels[0].elevation, 3000, 1e-9);
    EXPECT_NEAR(back.levels[0].ceiling, 2700, 1e-9);
}

struct line_case {
    const char* what;
    std::string line;
    // With 0 the line is expected to be refused, and the fields after it except message are not
    // looked at.
    std::size_t levels;
    const char* id;
    int mode;
    const char* ucs;
    double ceiling;
    const char* message;  // printed while reading, or null
};

// A bad identifier drops the level, while a bad mode, UCS name or number is replaced and the level
// kept: mode 7 becomes 0, "a,b c" becomes *CURRENT*, and 1e400, which no double can hold, becomes
// 0. The identifier "%s%n" must come back literally in the message, so it may not serve as a
// format there.
TEST_F(LvlText, OneLevelLine) {
    const line_case cases[] = {
        {"short line: missing numbers are 0", level("A1;Only two"), 1, "A1", 0, "*CURRENT*", 0, nullptr},
        {"a mode other than 0 and 1 is a prefix", level("A1;d;7;*CURRENT*;*CURRENT*;0;0;0;1;0;0;0;1;0;0;96"), 1, "A1",
         0, "*CURRENT*", 96, nullptr},
        {"suffix", level("A1;d;1;*CURRENT*;*CURRENT*;0;0;0;1;0;0;0;1;0;0;96"), 1, "A1", 1, "*CURRENT*", 96, nullptr},
        {"a lower-case identifier", level("a1;d;0;*current*;*world*"), 1, "A1", 0, "*WORLD*", 0, nullptr},
        {"blanks in the identifier", level("A 1;d;0"), 0, "", 0, "", 0, "Level \"A 1\" ignored"},
        {"a format in the identifier", level("%s%n;d;0"), 0, "", 0, "", 0, "Level \"%s%n\" ignored"},
        {"no identifier", level(";d;0"), 0, "", 0, "", 0, "Level \"\" ignored"},
        {"an identifier too long", level("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456;d"), 0, "", 0, "", 0, "ignored"},
        {"a UCS name that is not a name", level("A1;d;0;*CURRENT*;a,b c"), 1, "A1", 0, "*CURRENT*", 0,
         "UCS \"a,b c\" of level \"A1\" is not a valid name"},
        {"a number too large", level("A1;d;0;*CURRENT*;*CURRENT*;0;0;0;1;0;0;0;1;0;0;1e400"), 1, "A1", 0,
         "*CURRENT*", 0, nullptr},
        {"the key in lower case", "level               : A1;d;0\n", 0, "", 0, "", 0, nullptr},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a message can come only from the line being read.
        planx::test::clear_transcript();
        const multilvl_template t = parsed(header + c.line);
        ASSERT_EQ(t.levels.size(), c.levels) << c.what;
        if (c.message) EXPECT_THAT(planx::test::transcript_text(), HasSubstr(c.message)) << c.what;
        else EXPECT_EQ(planx::test::transcript_text(), "") << c.what;
        // A refused line leaves no level to look at, and levels[0] would be out of range.
        if (!c.levels) continue;
        EXPECT_EQ(t.levels[0].id, c.id) << c.what;
        EXPECT_EQ(t.levels[0].mode, c.mode) << c.what;
        EXPECT_EQ(t.levels[0].ucs, c.ucs) << c.what;
        EXPECT_EQ(t.levels[0].ceiling, c.ceiling) << c.what;
    }
}

// The first O_LEVEL comes before any OVERLAY and belongs to none, so it is dropped. In "upper", a1
// and A1 are the same level and the first entry counts; "A 1" is no identifier and is dropped too.
TEST_F(LvlText, OverlaysByNameTheFirstEntryOfALevelWins) {
    const multilvl_template t =
        parsed(header + dfl_item("O_LEVEL", "A1;0;0;0") + dfl_item("OVERLAY", "upper") +
               dfl_item("O_LEVEL", "a1;0;1;1") + dfl_item("O_LEVEL", "A1;1;0;0") + dfl_item("O_LEVEL", "A 1;1;0;0") +
               dfl_item("OVERLAY", "Lower") + dfl_item("O_LEVEL", "B1;1;1;0.9"));
    ASSERT_EQ(t.overlays.size(), 2u);
    // Overlays are ordered by name, not as in the file, where "upper" comes first.
    EXPECT_EQ(t.overlays[0].name, "Lower");
    EXPECT_EQ(t.overlays[1].name, "upper");
    ASSERT_EQ(t.overlays[1].entries.size(), 1u);
    EXPECT_EQ(t.overlays[1].entries[0].on, 0);
    EXPECT_EQ(t.overlays[1].entries[0].thawed, 1);
    // Written as an integer: 0.9 is locked.
    EXPECT_THAT(formatted(t), HasSubstr("O_LEVEL             : B1;1;1;0\n"));
}

// An overlay name longer than the editor's field is cut alike where it is defined and where a
// level names it, so that the level still finds it and every line written stays readable.
TEST_F(LvlText, LongOverlayNamesAreCutAlike) {
    // Six times the 49 characters that are kept, and more.
    const std::string name(300, 'o');
    std::string description;
    // Each pair is one semicolon once read, so the field takes 510 characters in the file and 255
    // in memory.
    for (int i = 0; i < 255; ++i) description += "\\;";
    const multilvl_template t = parsed(header + level("A1;" + description + ";0;" + name) +
                                       dfl_item("OVERLAY", name) + dfl_item("O_LEVEL", "A1;1;1;1"));
    ASSERT_EQ(t.levels.size(), 1u);
    ASSERT_EQ(t.overlays.size(), 1u);
    EXPECT_EQ(t.overlays[0].name, std::string(49, 'o'));
    // If one side were cut differently, the level would name an overlay that does not exist.
    EXPECT_EQ(t.levels[0].overlay, t.overlays[0].name);
    EXPECT_THAT(planx::test::transcript_text(), HasSubstr("cut to 49 characters."));
    const multilvl_template back = parsed(formatted(t));
    ASSERT_EQ(back.levels.size(), 1u);
    EXPECT_EQ(back.levels[0].overlay, t.overlays[0].name);
    EXPECT_EQ(back.levels[0].description, std::string(255, ';'));
}

// Names and descriptions that would break a LEVEL line: a ";" in an overlay name, a backslash at
// the end of one, and the longest fields there can be. Written, each reads back to itself.
TEST_F(LvlText, LevelLinesStayReadable) {
    std::string description;
    for (int i = 0; i < 255; ++i) description += "\\;";
    // The longest form a number takes with 15 digits: sign, point and a three-digit exponent, 22
    // characters after the separator.
    const std::string tiny = ";-1.23456789012345e-300";
    std::string numbers;
    // Eleven is the full count of a level's numbers: nine for the UCS, then elevation and wall
    // height. Together they add 253 characters to the line.
    for (int i = 0; i < 11; ++i) numbers += tiny;
    const multilvl_template t =
        parsed(header + level("A1;d;0;semi\\;colon;*CURRENT*") + level("B1;d;0;slash\\") +
               level("C1;" + description + ";0;" + std::string(49, 'o') + ";ABCDEFGHIJKLMNOPQRSTUVWXYZ12345" +
                     numbers + ";0;0"));
    ASSERT_EQ(t.levels.size(), 3u);
    EXPECT_EQ(t.levels[0].overlay, "semi;colon");
    // The final backslash is dropped. Written before the separator it would make "\;", and the
    // next field would be read as part of the name.
    EXPECT_EQ(t.levels[1].overlay, "slash");
    const std::string written = formatted(t);
    const multilvl_template back = parsed(written);
    ASSERT_EQ(back.levels.size(), 3u);
    EXPECT_EQ(back.levels[0].overlay, "semi;colon");
    EXPECT_EQ(back.levels[1].overlay, "slash");
    EXPECT_EQ(back.levels[2].overlay, std::string(49, 'o'));
    EXPECT_EQ(back.levels[2].description, std::string(255, ';'));
    std::istringstream lines(written);
    // getline removes the line end, so the limit is compared with the text alone, and a line must
    // stay below it.
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), multilvl_line_max) << line;
    // A name of 31 characters is accepted whole, even behind the longest description and overlay
    // name.
    EXPECT_EQ(back.levels[2].ucs, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345");
    EXPECT_EQ(formatted(back), written);
}

}  // namespace
