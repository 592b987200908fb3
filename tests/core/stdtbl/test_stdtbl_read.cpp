// Reading standards tables: which section is read, how entries are mended and keys skipped, and
// where the table files are found.
#include "core/dirs.h"
#include "core/settings.h"
#include "core/stdtbl.h"
#include "stdtbl_session.h"

#include <gmock/gmock.h>

#include <sstream>

using planx::settings;

using namespace stdtbl_test;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;

namespace {

// Feeds short table texts to stdtbl_parse through a string stream, and table files on disk to
// stdtbl_find and stdtbl_read, then compares the filled stdtbl_data with what is expected.
// entries() flattens a linked nlist into strings, so a whole list is compared at once, order
// included. Messages are read back through the session's out() and alerts(), with clear_output()
// between cases whose messages differ. The parsing tests need no files; the last three work on the
// session's install tree, and FindingTheFile puts a user tree in front of it.
struct Read : StdtblSession {};

// "display=value" of each node.
std::vector<std::string> entries(const nlist* list) {
    // A null list gives an empty vector, which is why a case can write {} for a list the section
    // never fills.
    std::vector<std::string> out;
    for (const nlist* n = list; n; n = n->NEXT) {
        std::ostringstream s;
        // The stream's default format drops trailing zeros, so 50.0 comes out as "50" and 0.125
        // stays "0.125"; expected strings must be written that way.
        s << n->STR1 << "=" << n->REAL;
        out.push_back(s.str());
    }
    return out;
}

TEST_F(Read, SectionsAndEntries) {
    struct Case {
        const char* name;
        const char* text;
        const char* tag;
        int found;
        std::vector<std::string> vi1, vm1, vi2;
        const char* title0;
        const char* title1;
    };
    // In the "grid" case x=9 belongs to another section, a=1 is taken, and **more ends the
    // reading, so c=3 in the second **grid is not reached. Among the value texts, " 2.5in" gives
    // 2.5 because the leading blank and the trailing letters are ignored, while "abc" and the
    // overflowing 1e999 both give 0.
    const Case cases[] = {
        {"plain", "**textht\nVI1 [1/8\"][0.125]\nVM1 [2.5 mm][2.5]\n", "textht", 1, {"1/8\"=0.125"}, {"2.5 mm=2.5"}, {},
         "PLANX Standards Tables", "Length"},
        {"tag without regard to case, CR LF lines", "**TextHt\r\nTITLE0 [Heights]\r\nvi1 [a][1]\r\n", "TEXTHT", 1,
         {"a=1"}, {}, {}, "Heights", "Length"},
        {"only the first section of the tag, up to the next header",
         "**other\nVI1 [x][9]\n**grid\nTITLE1 [Long]\nVI1 [a][1]\n**more\nVI1 [b][2]\n**grid\nVI1 [c][3]\n", "grid", 1,
         {"a=1"}, {}, {}, "PLANX Standards Tables", "Long"},
        {"comments, empty lines and lines without a key",
         "**t\n# note\n\n   \n[no key][4]\nVI2 [w][5]\nVI1:[a][1]\n", "t", 1, {"a=1"}, {}, {"w=5"},
         "PLANX Standards Tables", "Length"},
        {"value texts as decimal numbers", "**t\nVI1 [a][ 2.5in]\nVI1 [b][abc]\nVI1 [c][5e1]\nVI1 [d][1e999]\n", "t",
         1, {"a=2.5", "b=0", "c=50", "d=0"}, {}, {}, "PLANX Standards Tables", "Length"},
        {"a header with a trailing blank is another tag", "**textht \nVI1 [a][1]\n", "textht", 0, {}, {}, {},
         "PLANX Standards Tables", "Length"},
        {"a missing section", "VI1 [a][1]\n", "textht", 0, {}, {}, {}, "PLANX Standards Tables", "Length"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        stdtbl_data data;
        EXPECT_EQ(stdtbl_parse(in, c.tag, "T.TBL", data), c.found) << c.name;
        // The digit of a key is one more than its index: VI1 fills vi[0], VM1 fills vm[0] and VI2
        // fills vi[1].
        EXPECT_EQ(entries(data.vi[0].get()), c.vi1) << c.name;
        EXPECT_EQ(entries(data.vm[0].get()), c.vm1) << c.name;
        EXPECT_EQ(entries(data.vi[1].get()), c.vi2) << c.name;
        EXPECT_EQ(data.titles[0], c.title0) << c.name;
        EXPECT_EQ(data.titles[1], c.title1) << c.name;
        // No case sets TITLE3, so its default must survive whether or not the section was found.
        EXPECT_EQ(data.titles[3], "Height") << c.name;
    }
}

TEST_F(Read, BadEntriesAreMendedWithTheirLineNumbers) {
    // A text ends at a NUL byte, so one that begins with it is missing.
    using namespace std::string_literals;
    std::istringstream in("# head\n**t\nVI1 [][2]\nVM3 [b]\nVI1 []\nVI1 [\0x][3]\n"s);
    stdtbl_data data;
    ASSERT_EQ(stdtbl_parse(in, "t", "C:\\X\\T.TBL", data), 1);
    EXPECT_THAT(entries(data.vi[0].get()), ElementsAre("???" "=2", "???" "=1", "???" "=3"));
    EXPECT_THAT(entries(data.vm[2].get()), ElementsAre("b=1"));
    EXPECT_EQ(out(),
              "\nSTDTBL_SYNTAX: No diplay value on line 3 of table \"C:\\X\\T.TBL\"."
              "\nSTDTBL_SYNTAX: No actual value on line 4 of table \"C:\\X\\T.TBL\"."
              "\nSTDTBL_SYNTAX: No diplay value on line 5 of table \"C:\\X\\T.TBL\"."
              "\nSTDTBL_SYNTAX: No actual value on line 5 of table \"C:\\X\\T.TBL\"."
              "\nSTDTBL_SYNTAX: No diplay value on line 6 of table \"C:\\X\\T.TBL\".");
}

TEST_F(Read, UnknownKeysAreSkippedAndNamedUnderSpy) {
    for (int on : {0, 1}) {
        clear_output();
        settings().spy = on;
        std::istringstream in("**t\nVX1 [a][1]\nVI1 [b][2]\n");
        stdtbl_data data;
        ASSERT_EQ(stdtbl_parse(in, "t", "T.TBL", data), 1);
        EXPECT_THAT(entries(data.vi[0].get()), ElementsAre("b=2"));
        EXPECT_EQ(out(), on ? "\nSTDTABLE_SYNTAX: Line 2 of table \"T.TBL\"."
                              "\nWARNING: Unrecognized table tag \"VX1\", ignored ..."
                            : "");
    }
}

TEST_F(Read, FreeEmptiesTheListsOnly) {
    std::istringstream in("**t\nTITLE2 [Deep]\nVI1 [a][1]\nVM2 [b][2]\n");
    stdtbl_data data;
    ASSERT_EQ(stdtbl_parse(in, "t", "T.TBL", data), 1);
    stdtbl_free(data);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(data.vi[i].get(), nullptr);
        EXPECT_EQ(data.vm[i].get(), nullptr);
    }
    // The title read from the section outlives the call, so only the entry lists are released.
    EXPECT_EQ(data.titles[2], "Deep");
}

TEST_F(Read, ShippedTablesHaveBothUnitSystems) {
    struct Case {
        std::string ref;
        const char* tag;
        int values;
    };
    for (const Case& c : {Case{"^/textht", "textht", 1}, Case{"^/cgrids", "cgrids", 2}}) {
        // stdtbl_read replaces the reference with the full path of the table it found, so it gets
        // a copy and c.ref stays usable in messages.
        std::string ref = c.ref;
        stdtbl_data data;
        ASSERT_EQ(stdtbl_read(ref, c.tag, data), 1) << c.ref;
        EXPECT_EQ(ref, dos(install / "Defaults") + "\\" + upper(c.tag) + ".TBL");
        for (int i = 0; i < c.values; ++i) {
            ASSERT_GE(nlist_count(data.vi[i].get()), 3) << c.ref << " " << i;
            ASSERT_GE(nlist_count(data.vm[i].get()), 3) << c.ref << " " << i;
            for (const nlist* list : {data.vi[i].get(), data.vm[i].get()})
                for (const nlist* n = list; n; n = n->NEXT) EXPECT_GT(n->REAL, 0.0) << c.ref << " " << n->STR1;
        }
        // Any message here would mean that a shipped table has an entry the reader had to mend.
        EXPECT_EQ(out(), "") << c.ref;
    }
}

TEST_F(Read, FindingTheFile) {
    // A separate user tree's defaults come first; the install tree's are searched after them.
    stdfs::create_directories(root / "User" / "Defaults");
    write_file(root / "User" / "Defaults" / "cgrids.tbl", "**cgrids\nVI1 [mine][1]\n");
    // The variable must be set before setup_dirs(), which works out the directories again.
    setenv("PLANXUSER", (root / "User").string().c_str(), 1);
    setup_dirs();
    clear_output();
    std::string path;
    EXPECT_EQ(stdtbl_find("^/cgrids", path), 1);
    EXPECT_THAT(path, EndsWith("\\USER\\DEFAULTS\\CGRIDS.TBL"));
    // A backslash after the caret and a written extension are accepted too. The user tree has no
    // such table, so the search goes on to the install tree, without an alert.
    EXPECT_EQ(stdtbl_find("^\\TEXTHT.TBL", path), 1);
    EXPECT_EQ(path, dos(install / "Defaults") + "\\TEXTHT.TBL");
    EXPECT_TRUE(alerts().empty());

    // Missing everywhere: the alert names the install tree's path.
    EXPECT_EQ(stdtbl_find("^/nosuch", path), 0);
    EXPECT_EQ(path, dos(install / "Defaults") + "\\NOSUCH.TBL");
    EXPECT_THAT(alerts(), ElementsAre("Could not find standard table\n\"" + path + "\"."));
}

TEST_F(Read, ReadFailures) {
    // A directory named like the table is no table.
    stdfs::create_directories(install / "Defaults" / "dir.tbl");
    struct Case {
        const char* ref;
        const char* tag;
        const char* printed;
        const char* alert;
    };
    // A missing file is announced by an alert, a missing section only by a printed line.
    const Case cases[] = {
        {"^/nosuch", "x", "", "Could not find standard table\n\""},
        {"^/dir", "x", "", "Could not find standard table\n\""},
        {"^/textht", "nosuch", "\nCould not find tag \"nosuch\" in table \"", ""},
    };
    const std::string tbl = dos(install / "Defaults") + "\\";
    for (const auto& c : cases) {
        clear_output();
        std::string ref = c.ref;
        stdtbl_data data;
        EXPECT_EQ(stdtbl_read(ref, c.tag, data), 0) << c.ref;
        // The reference is replaced by a path even when reading fails, and the messages below
        // quote it.
        EXPECT_THAT(ref, HasSubstr(tbl)) << c.ref;
        if (*c.printed) {
            EXPECT_EQ(out(), c.printed + ref + "\".") << c.ref;
        }
        if (*c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert + ref + "\".")) << c.ref;
        } else {
            EXPECT_TRUE(alerts().empty()) << c.ref;
        }
    }
}

}  // namespace
