// The host's linetype and hatch-pattern files: the readers and the files shipped in host/data.
#include "host/files/fil_lin.h"
#include "host/files/fil_pat.h"
#include "support/case_names.h"

#include <gtest/gtest.h>

#include <string>

namespace planx::files {
namespace {

// The data folder comes from the build as a macro, so the tests do not depend on the working
// directory.
const std::string kData = PLANX_HOST_DATA;

TEST(LinFile, ParsesNamesDescriptionsAndPatterns) {
    // The second definition has blanks around its name and numbers, which the reader must drop.
    LinFile f = lin_parse(";; comment\n*DASHED,Dashed __ __\nA,.5,-.25\n*dot , Dot . .\nA, 0, -0.25\n");
    ASSERT_EQ(f.types.size(), 2u);
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.types[0].name, "DASHED");
    EXPECT_EQ(f.types[0].description, "Dashed __ __");
    EXPECT_EQ(f.types[0].dashes, (std::vector<double>{0.5, -0.25}));
    // The length adds up dashes and gaps without their signs: 0.5 + 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(f.types[0].length(), 0.75);
    // Names are found in either case, whichever way the file spells them.
    ASSERT_NE(f.find("DOT"), nullptr);
    EXPECT_EQ(f.find("dot")->dashes, (std::vector<double>{0, -0.25}));
    EXPECT_EQ(f.find("nosuch"), nullptr);
}

struct BadLin {
    const char* text;
    // How many definitions survive the bad line.
    std::size_t types;
};

// GoogleTest finds this function through the namespace of BadLin, so it has to stay beside the
// struct.
void PrintTo(const BadLin& b, std::ostream* os) { *os << b.text; }

class LinErrors : public ::testing::TestWithParam<BadLin> {};

// A bad line costs its own definition and reading goes on. In the last row the thirteen numbers of
// X are too many, yet Y after it is kept, giving one type and an error.
TEST_P(LinErrors, BadLinesAreReportedAndSkipped) {
    LinFile f = lin_parse(GetParam().text);
    EXPECT_EQ(f.types.size(), GetParam().types) << GetParam().text;
    EXPECT_FALSE(f.errors.empty()) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(All, LinErrors,
                         ::testing::Values(BadLin{"A,1,-1\n", 0}, BadLin{"*,nameless\nA,1\n", 0},
                                           BadLin{"*X,x\nA,1,abc\n", 0}, BadLin{"*X,x\nAB,1\n", 0},
                                           BadLin{"*X,x\nA,1,-1,1,-1,1,-1,1,-1,1,-1,1,-1,1\n*Y,y\nA,1\n", 1}),
                                           planx::test::PrintedName());

TEST(LinFile, HostFileHasTheCommonLinetypes) {
    auto f = lin_read(kData + "/acad.lin");
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->errors.empty());
    // Every base name must come in three scales, the plain one and those ending in 2 and X2.
    for (const char* base : {"DASHED", "HIDDEN", "CENTER", "PHANTOM", "DOT", "DASHDOT", "BORDER", "DIVIDE"})
        for (const char* suffix : {"", "2", "X2"}) {
            std::string n = std::string(base) + suffix;
            const Linetype* t = f->find(n);
            ASSERT_NE(t, nullptr) << n;
            EXPECT_GT(t->length(), 0) << n;
            EXPECT_EQ(t->alignment, 'A') << n;
        }
    // The "2" form is drawn at half scale, so twice its length equals the plain one.
    EXPECT_DOUBLE_EQ(f->find("HIDDEN2")->length() * 2, f->find("HIDDEN")->length());
    // A file that cannot be read gives no value at all, unlike one that was read but has bad
    // lines, which are listed in errors.
    EXPECT_FALSE(lin_read(kData + "/no-such.lin").has_value());
}

TEST(PatFile, ParsesFamiliesWithAndWithoutDashes) {
    // A family is an angle, an origin, an offset and then optional dashes, so five numbers are the
    // least it can have.
    PatFile f = pat_parse("; c\n*BRICK,Brick\n0, 0,0, 0,.25\n90, 0,0, .25,.25, .25,-.25\n*BAD\n1,2\n");
    ASSERT_EQ(f.patterns.size(), 2u);
    ASSERT_EQ(f.patterns[0].lines.size(), 2u);
    EXPECT_DOUBLE_EQ(f.patterns[0].lines[1].angle, 90);
    EXPECT_EQ(f.patterns[0].lines[1].dashes, (std::vector<double>{0.25, -0.25}));
    // BAD keeps its place among the patterns although its one family was rejected, so being found
    // does not prove that a pattern has lines.
    EXPECT_TRUE(f.patterns[1].lines.empty());
    ASSERT_EQ(f.errors.size(), 1u);  // the family of two numbers
    EXPECT_NE(f.find("brick"), nullptr);
}

TEST(PatFile, HostFileHasTheCommonPatterns) {
    auto f = pat_read(kData + "/acad.pat");
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->errors.empty());
    for (const char* n : {"ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI35", "ANSI36", "ANSI37", "ANSI38", "BRICK",
                          "SOLID", "LINE", "NET", "DOTS", "ANGLE", "CROSS", "ESCHER"}) {
        const Pattern* p = f->find(n);
        ASSERT_NE(p, nullptr) << n;
        // Finding the name is not enough, since a pattern whose families all failed would still be
        // listed.
        EXPECT_FALSE(p->lines.empty()) << n;
    }
}

}  // namespace
}  // namespace planx::files
