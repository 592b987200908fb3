// System- and dimension-variable styles: variable and group lines written and read back (texts
// with commas included), system variables saved and restored, a dimension style with its overrides
// saved and restored into a drawing that lacks it, and the files the restore refuses.
#include "dr_run.h"

#include "drafting/varsty_file.h"
#include "platform/fs/fs_path.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace dr_test {
namespace {

using ::testing::HasSubstr;

struct line_case {
    const char* name;
    resbuf value;
    // The whole line as written, with its line end.
    const char* text;
};

resbuf real_rb(int code, double v) {
    resbuf r{};
    r.restype = static_cast<short>(code);
    r.resval.rreal = v;
    return r;
}
resbuf point_rb(int code, double x, double y, double z) {
    resbuf r{};
    r.restype = static_cast<short>(code);
    r.resval.rpoint[0] = x;
    r.resval.rpoint[1] = y;
    r.resval.rpoint[2] = z;
    return r;
}
// The value field of a resbuf is a union, so the member filled must be the one that belongs to the
// type code: the long one for RTLONG, the short one for the other integers.
resbuf int_rb(int code, int v) {
    resbuf r{};
    r.restype = static_cast<short>(code);
    if (code == RTLONG) r.resval.rlong = v;
    else r.resval.rint = static_cast<short>(v);
    return r;
}
// The string is borrowed from the caller and must not be freed. This differs from strings that
// var_line_parse or ads_getvar hand out, which the tests free.
resbuf str_rb(int code, const char* s) {
    resbuf r{};
    r.restype = static_cast<short>(code);
    r.resval.rstring = const_cast<char*>(s);
    return r;
}

class VarLine : public ::testing::TestWithParam<line_case> {};

// Written, then read back to the same value.
TEST_P(VarLine, RoundTrips) {
    const line_case& c = GetParam();
    std::string text;
    ASSERT_TRUE(var_line_text(c.name, c.value.restype, c.value, text));
    EXPECT_EQ(text, c.text);
    std::string name;
    resbuf back{};
    int none = 0;
    // The parser takes a line without its end, so the final "\n" is cut off first.
    ASSERT_TRUE(var_line_parse(std::string_view(text).substr(0, text.size() - 1), name, back, &none));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(back.restype, c.value.restype);
    // The value read back is written once more and the texts are compared, which works for
    // numbers, points and strings alike. It also allows for the least normal value, which reads
    // back slightly smaller yet prints the same 15 digits.
    std::string again;
    var_line_text(name.c_str(), back.restype, back, again);
    EXPECT_EQ(again, text);
    // These two codes carry text in a string allocated by the parser; the caller has to free it.
    if (back.restype == RTSTR || back.restype == 3) {
        EXPECT_STREQ(back.resval.rstring, c.value.resval.rstring);
        std::free(back.resval.rstring);
    }
}

// A line is name, type code, value. An RTPOINT writes two coordinates and an RT3DPOINT three. A
// comma inside a text gets a backslash so that it does not look like a separator. The cases with
// an empty name start with the comma and use group codes such as 41 or 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, VarLine,
    ::testing::Values(line_case{"ltscale", real_rb(RTREAL, 0.25), "ltscale,5001,0.25\n"},
                      line_case{"snapunit", point_rb(RTPOINT, 0.5, 2, 0), "snapunit,5002,0.5,2\n"},
                      line_case{"osmode", int_rb(RTSHORT, 33), "osmode,5003,33\n"},
                      line_case{"dimpost", str_rb(RTSTR, "<> mm, approx."), "dimpost,5005,<> mm\\, approx.\n"},
                      line_case{"insbase", point_rb(RT3DPOINT, 1, 2, 3), "insbase,5009,1,2,3\n"},
                      line_case{"cmdnum", int_rb(RTLONG, 123456), "cmdnum,5010,123456\n"},
                      line_case{"", real_rb(41, 0.18), ",41,0.18\n"},
                      line_case{"", str_rb(3, "a,b"), ",3,a\\,b\n"},
                      // The extremes of the range: 15 digits of the least normal value read back
                      // as a value just under it, and the largest value needs 17 to read back.
                      line_case{"", real_rb(40, 2.2250738585072014e-308), ",40,2.2250738585072e-308\n"},
                      line_case{"", real_rb(40, 1.7976931348623157e308), ",40,1.7976931348623157e+308\n"},
                      line_case{"", real_rb(40, -1.7976931348623157e308), ",40,-1.7976931348623157e+308\n"}),
    [](const auto& info) { return std::to_string(info.index); });

struct bad_case {
    std::string_view line;  // may hold a NUL
};

class VarLineBad : public ::testing::TestWithParam<bad_case> {};

// Refused are an empty or non-numeric value, a point short of a coordinate, 99999 for a 16-bit
// integer whose limit is 32767, a missing or non-numeric type code, 1e309 beyond the range of a
// double, and a NUL within the name. That last view gives its length of 9 because one made from
// the plain literal would end at the NUL.
TEST_P(VarLineBad, IsRefused) {
    std::string name;
    resbuf back{};
    int none = 0;
    EXPECT_FALSE(var_line_parse(GetParam().line, name, back, &none));
}

INSTANTIATE_TEST_SUITE_P(Cases, VarLineBad,
                         ::testing::Values(bad_case{"ltscale,5001,"}, bad_case{"ltscale,5001,abc"},
                                           bad_case{"snapunit,5002,1"}, bad_case{"insbase,5009,1,2"},
                                           bad_case{"osmode,5003,99999"}, bad_case{"x"}, bad_case{"x,y,1"},
                                           bad_case{"ltscale,5001,1e309"}, bad_case{std::string_view("a\\\0b,70,1", 9)}));

// Text is the last field, so everything after the second comma belongs to it. Lines whose commas
// carry no backslash therefore still read back whole.
TEST(VarLine, OldUnescapedTextsKeepTheirCommas) {
    std::string name;
    resbuf back{};
    int none = 0;
    ASSERT_TRUE(var_line_parse("dimpost,5005,a,b,c,d,e,f", name, back, &none));
    EXPECT_STREQ(back.resval.rstring, "a,b,c,d,e,f");
    std::free(back.resval.rstring);
}

class Varsty : public DraftRun {
protected:
    // The shipped styles are copied into the test's install tree, so that styles saved by a test
    // go into the copy and leave the source folder unchanged.
    void SetUp() override {
        DraftRun::SetUp();
        stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "styles", install / "styles",
                    stdfs::copy_options::recursive);
    }
    stdfs::path folder() const { return install / "styles" / "sysvars"; }
    // Returns -1e300 when the variable cannot be read or is not a real, a value far from those the
    // tests expect.
    static double real_var(const char* name) {
        resbuf rb{};
        if (ads_getvar(name, &rb) != RTNORM || rb.restype != RTREAL) return -1.0e300;
        return rb.resval.rreal;
    }
    // Returns "?" when the variable cannot be read or is not a string, which keeps a failure apart
    // from an empty value. The string from ads_getvar is freed once it is copied.
    static std::string str_var(const char* name) {
        resbuf rb{};
        if (ads_getvar(name, &rb) != RTNORM || rb.restype != RTSTR) return "?";
        std::string s = rb.resval.rstring ? rb.resval.rstring : "";
        std::free(rb.resval.rstring);
        return s;
    }
    // A file that cannot be opened gives an empty string, so the failure shows up in the caller's
    // check of the content.
    static std::string read_file(const stdfs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The answers for one file dialog: wait for it, type the name without folder or extension,
    // accept. A command that opens the dialog needs its own set directly after its name.
    static lines choose(const char* name) { return {"[get_restricted_file]", std::string("edit1=") + name, "!accept"}; }
};

// The variable is set to 1 between saving and restoring, so a 4 at the end must have come from the
// file. MINE is stored as mine.sv, and the leading "\n" in the check ties the name to the start of
// a line.
TEST_F(Varsty, SystemVariablesComeBackFromTheirStyle) {
    std::string out = run(lines{"(setvar \"ltscale\" 4.0)", "NRV_PLANX_SYSVAR_SAV"} + choose("MINE") +
                          lines{"(setvar \"ltscale\" 1.0)", "NRV_PLANX_SYSVAR_RST"} + choose("MINE"));
    EXPECT_THAT(out, HasSubstr("Variables saved to"));
    EXPECT_THAT(out, HasSubstr("System variables restored from"));
    EXPECT_THAT(read_file(folder() / "mine.sv"), HasSubstr("\nltscale,5001,4\n"));
    EXPECT_DOUBLE_EQ(real_var("ltscale"), 4.0);
}

TEST_F(Varsty, PrintListsEveryVariable) {
    const std::string path = planx::fs::to_dos((tmp->path() / "vars.txt").string());
    std::string out = run({"(setvar \"ltscale\" 2.5)", "NRV_PLANX_SYSVAR_PRT", path});
    const std::string text = read_file(tmp->path() / "vars.txt");
    // rfind with position 0 tests whether the text starts with the heading, without searching
    // further.
    EXPECT_EQ(text.rfind("\n*** DUMP OF AUTOCAD SYSTEM & DIMENSION VARIABLES ***\n____", 0), 0u);
    EXPECT_THAT(text, HasSubstr("\nltscale             2.5\n"));
    EXPECT_THAT(out, HasSubstr("System variable values printed to"));
}

// ARCH gets an arrow size of 0.3 through group 41, and dimpost is then changed on top of the
// style. The new drawing has no ARCH and dimpost is cleared there, so the style, its arrow size
// and the override must all come from the file. The override holds a comma, which takes the escape
// through a real save and restore.
TEST_F(Varsty, DimensionStyleAndOverridesComeBackIntoANewDrawing) {
    planx::test::add_table_entry("DIMSTYLE", "ARCH", {{70, std::int16_t(0)}, {41, 0.3}});
    std::string out = run(lines{"DIM1", "REStore", "ARCH", "(setvar \"dimpost\" \"<>, typ.\")", "NRV_PLANX_DIMVAR_SAV"} +
                          choose("ARCH") +
                          lines{"NEW", "No", "(setvar \"dimpost\" \"\")", "NRV_PLANX_DIMVAR_RST"} + choose("ARCH"));
    const std::string text = read_file(folder() / "arch.dv");
    // Style sections come first and are closed by the END:END line; the variables under **DIMVARS
    // follow.
    EXPECT_THAT(text, HasSubstr("\n**DIMSTYLE:ARCH:STANDARD\n"));
    EXPECT_THAT(text, HasSubstr("\n**DIMSTYLE:END:END\n**DIMVARS\n"));
    EXPECT_THAT(text, HasSubstr("\ndimpost,5005,<>\\, typ.\n"));
    EXPECT_THAT(out, HasSubstr("Dimensioning variables restored from"));
    EXPECT_EQ(str_var("dimstyle"), "ARCH");
    EXPECT_DOUBLE_EQ(real_var("dimasz"), 0.3);
    EXPECT_EQ(str_var("dimpost"), "<>, typ.");
}

// The file has a plausible group line but no section heading. It is refused before that line takes
// effect: dimasz stays 0.2 and does not become 0.5.
TEST_F(Varsty, AFileWithoutSectionsIsRefused) {
    std::ofstream(folder() / "bad.dv") << "## x\n,41,0.5\n";
    run(lines{"(setvar \"dimasz\" 0.2)", "NRV_PLANX_DIMVAR_RST"} + choose("BAD"));
    EXPECT_THAT(alerts(), ::testing::Contains("This file does not appear to be a R13 dimvar file."));
    EXPECT_DOUBLE_EQ(real_var("dimasz"), 0.2);
}

TEST_F(Varsty, ArrowBlocksMustExist) {
    // The lines meet two kinds of trouble. A missing arrow block skips that one variable, and
    // reading goes on to dimblk1, where _OPEN90 is accepted although the test makes no such block.
    // The empty value of dimasz is a format error and ends the reading, so dimtxt is never set to
    // 9.
    std::ofstream(folder() / "arrow.dv") << "**DIMSTYLE:STANDARD:STANDARD\n,2,STANDARD\n,70,0\n"
                                            "**DIMSTYLE:END:END\n**DIMVARS\ndimblk,5005,NOSUCH\n"
                                            "dimblk1,5005,_OPEN90\ndimasz,5001,\ndimtxt,5001,9\n";
    std::string out = run(lines{"NRV_PLANX_DIMVAR_RST"} + choose("ARROW"));
    EXPECT_THAT(out, HasSubstr("Could not set \"dimblk\", block \"NOSUCH\" does not exist in this drawing."));
    EXPECT_EQ(str_var("dimblk1"), "_OPEN90");
    EXPECT_THAT(out, HasSubstr("Bad file format in"));
    EXPECT_NE(real_var("dimtxt"), 9.0);  // after the bad line nothing more is read
}

}  // namespace
}  // namespace dr_test
