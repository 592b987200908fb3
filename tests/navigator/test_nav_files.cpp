// The navigator's library files: the index grammar into divisions, groups and view lists, the
// data-file sections read for insertion and for display, the description files, and the lines
// the generator writes read back by the readers.
#include "core/nlist.h"
#include "core/settings.h"
#include "host/session/tr_transcript.h"
#include "navigator/nav_files.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"
#include "support/session.h"
#include "support/temp_dir.h"

#include <optional>
#include <sstream>

#include <gtest/gtest.h>

namespace {

namespace host = planx::host;
using planx::dirs;
using planx::settings;

class NavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        planx::test::reset_session();
        planx::test::reset_program();
        // Added after the reset. This is the folder that a leading "^" in a slide name stands for
        // in the tests below.
        nlist_add(slot_of(dirs().sld_dirs), "C:\\LIB\\SLDS", NLIST_LAST);
        // Drops whatever the setup printed, so that the tests see only messages of the call they
        // check.
        planx::test::clear_transcript();
    }
    void TearDown() override { planx::test::reset_session(); planx::test::reset_program(); }
};

// Each group as "division/group: plan | elevation | quick | full" of block names.
std::vector<std::string> shape(const nav_index& index) {
    std::vector<std::string> out;
    for (const nav_division& d : index)
        for (const nav_group& g : d.groups) {
            std::string s = d.name + "/" + g.name + ":";
            // An empty list leaves only its bar, so a group without entries reads "G: | | |". An
            // item with an empty block name adds a lone blank, which shows as two blanks before
            // the bar.
            for (std::size_t v = 0; v < 4; ++v) {
                if (v) s += " |";
                for (const nav_item& it : g.views[v]) s += " " + it.block;
            }
            out.push_back(s);
        }
    return out;
}

// One index text with the expected return value, the expected groups as the function above prints
// them, and a warning that must appear.
struct index_case {
    const char* name;
    std::string text;
    int result;
    std::vector<std::string> groups;
    const char* printed;  // a warning printed, or null
};

// Items of kind f are placed at the end of all four lists, after the view's own items and in file
// order, wherever they stand in the group. Blanks are taken out of entry fields, so "blk 1"
// becomes "blk1", but stay in division and group names. The line of bare semicolons still counts
// as a plan entry with an empty name. A division without groups is enough for a result of 1.
const index_case kIndexes[] = {
    {"function items end every view list",
     "***D\n**G\ns1;p1;p;f;t1\ns2;fn;f;f;t2\ns3;e1;e;f;t3\n", 1, {"D/G: p1 fn | e1 fn | fn | fn"}, nullptr},
    {"quick items then the function items",
     "***D\n**G\ns;q1;q;f;t\ns;fn1;F;f;t\ns;q2;Q;f;t\ns;fn2;f;f;t\n", 1, {"D/G: fn1 fn2 | fn1 fn2 | q1 q2 fn1 fn2 | fn1 fn2"},
     nullptr},
    {"unknown and empty letters are plan", "***D\n**G\ns;a;x;f;t\ns;b;;f;t\n ;;;;\n", 1, {"D/G: a b  | | |"}, nullptr},
    {"comments, blank lines and names with blanks",
     "# lib\n\n***Big Division\n**My Group\n s 1 ; blk 1 ; z ; f ; t\n", 1, {"Big Division/My Group: | | | blk1"}, nullptr},
    {"entries after a division header stay with the last group",
     "***A\n**G1\ns;a;p;f;t\n***B\ns;b;p;f;t\n**G2\ns;c;p;f;t\n", 1, {"A/G1: a b | | |", "B/G2: c | | |"}, nullptr},
    {"an entry before any group is skipped", "***A\ns;lost;p;f;t\n**G\ns;a;p;f;t\n", 1, {"A/G: a | | |"},
     "\nWARNING: Line 2 of the index file comes before any group and was skipped."},
    {"a group before any division is skipped with its entries", "**G0\ns;lost;p;f;t\n***A\n**G\ns;a;p;f;t\n", 1,
     {"A/G: a | | |"}, "\nWARNING: Line 1 of the index file comes before any division and was skipped."},
    {"a division without groups", "***A\n***B\n**G\n", 1, {"B/G: | | |"}, nullptr},
    {"no division", "**G\ns;a;p;f;t\n# nothing\n", 0, {},
     "\nWARNING: Line 1 of the index file comes before any division and was skipped."},
};

TEST_F(NavFiles, IndexGrammar) {
    for (const index_case& c : kIndexes) {
        SCOPED_TRACE(c.name);
        planx::test::clear_transcript();
        // Alerts are compared against this count, so ones raised earlier do not matter.
        const std::size_t alerts_before = host::transcript().alerts().size();
        std::istringstream in(c.text);
        nav_index index;
        EXPECT_EQ(nvx_parse(in, index), c.result);
        EXPECT_EQ(shape(index), c.groups);
        const std::string out = planx::test::transcript_text();
        if (c.printed) EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        else EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        const auto& alerts = host::transcript().alerts();
        // Only an index without a division raises an alert. Skipped lines print a warning and the
        // rest is still read.
        if (!c.result) {
            ASSERT_EQ(alerts.size(), alerts_before + 1);
            EXPECT_EQ(alerts.back(), "ERROR: There are no divisions defined in this index file.");
        } else {
            EXPECT_EQ(alerts.size(), alerts_before);
        }
    }
}

TEST_F(NavFiles, IndexFieldsAndSlides) {
    // The backslash before a semicolon makes it part of the field, so the slide of the second
    // entry is "a;b" and the fields after it do not shift.
    std::istringstream in("***D\n**G\n^/standard(15ptoi01);15ptoi01;p;^\\standard;15ptoi01\n"
                          "a\\;b;blk;e;data.nvi;tag\n");
    nav_index index;
    ASSERT_EQ(nvx_parse(in, index), 1);
    const nav_item& a = index[0].groups[0].views[NAV_LIST_PLAN][0];
    EXPECT_EQ(a.slide, "^/standard(15ptoi01)");
    // The slide field stays as written, while the path has "^" replaced by the slide folder,
    // slashes turned into backslashes and letters raised to capitals.
    EXPECT_EQ(a.slide_path, "C:\\LIB\\SLDS\\STANDARD(15PTOI01)");
    EXPECT_EQ(a.data_file, "^\\standard");
    EXPECT_EQ(a.tag, "15ptoi01");
    EXPECT_EQ(a.view, NAV_VIEW_PLAN);
    const nav_item& b = index[0].groups[0].views[NAV_LIST_ELEV][0];
    EXPECT_EQ(b.slide, "a;b");
    EXPECT_EQ(b.view, NAV_VIEW_ELEV);
}

TEST_F(NavFiles, ViewCodes) {
    // The first letter decides and its case does not matter, so "zeta" counts as z. An unknown or
    // empty letter falls back to 2, the plan view.
    const std::pair<const char*, int> codes[] = {{"f", 1}, {"F", 1}, {"p", 2}, {"e", 3}, {"q", 4}, {"Q", 4},
                                                 {"z", 5}, {"zeta", 5}, {"x", 2}, {"", 2}};
    for (const auto& [letter, code] : codes) EXPECT_EQ(nav_view_code(letter), code) << letter;
}

TEST_F(NavFiles, MissingIndexFile) {
    nav_index index;
    // An entry put in beforehand shows that a failed read leaves the caller's index as it was.
    index.push_back({"kept", {}});
    EXPECT_EQ(nvx_read("C:\\NO\\SUCH\\DIR\\X.NVX", index), 0);
    // Reported as a file that cannot be read, not as an index without divisions.
    const std::string out = planx::test::transcript_text();
    EXPECT_NE(out.find("C:\\NO\\SUCH\\DIR\\X.NVX"), std::string::npos) << out;
    EXPECT_EQ(out.find("no divisions"), std::string::npos) << out;
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].name, "kept");
}

// The section "other" comes first so that a reader that ignored tags would return "Wrong". The
// line " *ends here" closes the Door section despite its leading blank, so the GRP line after it
// must not count. Inside the attributes block one line starts with the word GRP to show how such a
// line affects the group.
const char* const kData =
    "# data\n"
    "**other\n"
    "GRP:Wrong\n"
    "**Door\n"
    "DIR:^/08\n"
    "GRP:Doors Group\n"
    "FUNC:blkins,real,in,,,t,f\n"
    "SWAP_3D:^/08/08zdrr14\n"
    "RECORDS:door , area,Bath\n"
    "ATTRIBUTES->:\n"
    "NUMBER , 101\n"
    "GRP words here\n"
    "<-ATTRIBUTES:\n"
    "RELATED_SLIDES->:\n"
    "^/standard(08zdrr02);q\n"
    ";x\n"
    "<-RELATED_SLIDES:\n"
    "DESCRIPTION->:\n"
    "First line.\n"
    "\n"
    "Last line.\n"
    "<-DESCRIPTION:\n"
    "DESCRIPTION:^\\standard;leaves\n"
    " *ends here\n"
    "GRP:After\n";

struct entry_result {
    std::string block_path, group, swap_2d, swap_3d, swap_quick;
    std::vector<std::string> items;
    int kind;
};

// The block's own path goes into the swap name that matches its view: plan fills swap_2d, quick
// fills swap_quick and full fills swap_3d, while elevation and function entries fill none. A
// SWAP_3D line supplies the 3D name. The block path is the DIR text, a backslash and the block
// name, or the name alone without a DIR line.
TEST_F(NavFiles, EntryForInsertion) {
    struct entry_case {
        const char* name;
        std::string text, tag;
        int view;
        int record_pl;
        int found;
        std::string block_path, group, swap_2d, swap_3d, swap_quick;
        std::size_t items;
        int kind;
        // Attributes keep the blanks around their comma, "NUMBER " and " 101", which is why the
        // joined text reads "NUMBER | 101". Records lose their blanks and come sorted without
        // regard to case: area, Bath, door.
        std::vector<std::string> attributes, records;
    };
    const entry_case cases[] = {
        // The last GRP line (a block line's first word) wins; the section ends at " *".
        {"plan entry", kData, "door", NAV_VIEW_PLAN, 1, 1, "^/08\\BLK", "words here", "^/08/blk", "^/08/08zdrr14", "",
         25, NAV_KIND_FUNC, {"NUMBER | 101"}, {"area", "Bath", "door"}},
        {"quick 3D entry, records off", kData, "DOOR", NAV_VIEW_QUICK, 0, 1, "^/08\\BLK", "words here", "",
         "^/08/08zdrr14", "^/08/blk", 25, NAV_KIND_FUNC, {"NUMBER | 101"}, {}},
        {"elevation entry keeps the swap names", kData, "door", NAV_VIEW_ELEV, 1, 1, "^/08\\BLK", "words here", "",
         "^/08/08zdrr14", "", 25, NAV_KIND_FUNC, {"NUMBER | 101"}, {"area", "Bath", "door"}},
        {"no DIR line", "**t\nFUNC:blkins\n", "t", NAV_VIEW_FULL, 1, 1, "blk", "", "", "blk", "", 25, NAV_KIND_FUNC, {}, {}},
        {"a LISP entry", "**t\nLISPFUNC:(foo \"a\")\n", "t", NAV_VIEW_FUNC, 1, 1, "blk", "", "", "", "", 0, NAV_KIND_LISP, {}, {}},
        {"a plain entry", "**t\nGRP:G\n", "t", NAV_VIEW_PLAN, 1, 1, "blk", "G", "blk", "", "", 0, 0, {}, {}},
        {"a missing tag", kData, "nothere", NAV_VIEW_PLAN, 1, 0, "", "", "", "", "", 0, 0, {}, {}},
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.name);
        // With this setting at 0 the RECORDS line gives no records, as the second row expects.
        settings().record_pl = c.record_pl;
        nav_entry e;
        // Block name and view are inputs here: the parser builds the path and chooses the swap
        // name from them, so both are set before the call.
        e.block_path = "blk";
        e.view = c.view;
        int kind = 0;
        std::string lisp;
        std::istringstream in(c.text);
        ASSERT_EQ(nvi_parse_entry(in, c.tag, e, &kind, lisp), c.found);
        // For a missing tag only the return value is checked.
        if (!c.found) continue;
        EXPECT_EQ(e.block_path, c.block_path);
        EXPECT_EQ(e.group, c.group);
        EXPECT_EQ(e.swap_2d, c.swap_2d);
        EXPECT_EQ(e.swap_3d, c.swap_3d);
        EXPECT_EQ(e.swap_quick, c.swap_quick);
        // A FUNC line always gives the full 25 items, however few it names, and the other kinds
        // give none.
        EXPECT_EQ(e.items.size(), c.items);
        EXPECT_EQ(kind, c.kind);
        if (kind == NAV_KIND_LISP) {
            EXPECT_EQ(lisp, "(foo \"a\")");
        }
        std::vector<std::string> attrs, recs;
        for (const nlist* a = e.attributes.get(); a; a = a->NEXT) attrs.push_back(std::string(a->STR1) + "|" + a->STR2);
        for (const nlist* r = e.records.get(); r; r = r->NEXT) recs.push_back(r->STR1);
        EXPECT_EQ(attrs, c.attributes);
        EXPECT_EQ(recs, c.records);
    }
    settings().record_pl = 1;
}

TEST_F(NavFiles, FuncItems) {
    nav_entry e;
    e.block_path = "b";
    int kind = 0;
    std::string lisp;
    std::istringstream in("**t\nFUNC:NRV_PLANX_DOORADD, standard ,x\n");
    ASSERT_EQ(nvi_parse_entry(in, "t", e, &kind, lisp), 1);
    // The list is padded to its fixed length, so code may index past the three items given and
    // finds empty texts there. Blanks within an item are kept, as " standard " shows.
    ASSERT_EQ(e.items.size(), nav_func_items);
    EXPECT_EQ(e.items[0], "NRV_PLANX_DOORADD");
    EXPECT_EQ(e.items[1], " standard ");
    EXPECT_EQ(e.items[2], "x");
    EXPECT_EQ(e.items[3], "");
}

TEST_F(NavFiles, EntryForDisplay) {
    nav_display d;
    std::istringstream in(kData);
    ASSERT_EQ(nvi_parse_display(in, "door", d, 1), 1);
    EXPECT_EQ(d.group, "words here");
    // For display the folder is dropped and the bare file name remains, while reading for
    // insertion keeps "^/08/08zdrr14".
    EXPECT_EQ(d.swap_3d, "08zdrr14");
    ASSERT_EQ(d.related.size(), 2u);
    EXPECT_EQ(d.related[0].slide_path, "C:\\LIB\\SLDS\\STANDARD(08ZDRR02)");
    // The letter q is turned into a readable label. An unknown letter such as x is its own label,
    // and an empty slide name gives an empty path but keeps the item.
    EXPECT_EQ(d.related[0].label, "Quick 3D");
    EXPECT_EQ(d.related[1].slide_path, "");
    EXPECT_EQ(d.related[1].label, "x");
    // The text block keeps its blank line; the reference alone replaces the lines read so far.
    EXPECT_EQ(d.description, (std::vector<std::string>{"^\\standard", "leaves"}));

    nav_display text;
    // Blank lines count only inside the description block: the one between the texts is kept and
    // the one after the end mark is not. The end of the file closes the section here.
    std::istringstream again("**t\nDESCRIPTION->:\nOne.\n\nTwo.\n<-DESCRIPTION:\n\n");
    ASSERT_EQ(nvi_parse_display(again, "t", text, 0), 1);
    EXPECT_EQ(text.description, (std::vector<std::string>{"One.", "", "Two."}));
}

// Tags match without regard to case and sections of the same tag are joined, so "a" also collects
// the line under "**A". An empty tag returns the whole file with its header lines. Lines starting
// with "#" are dropped either way.
TEST_F(NavFiles, Descriptions) {
    const std::string text = "# notes\n**a\nA1\n# skip\nA2\n**b\nB1\n**A\nA3\n";
    struct desc_case {
        const char* tag;
        int found;
        std::vector<std::string> lines;
    };
    const desc_case cases[] = {
        {"a", 1, {"A1", "A2", "A3"}},
        {"b", 1, {"B1"}},
        {"", 1, {"**a", "A1", "A2", "**b", "B1", "**A", "A3"}},
        {"c", 0, {}},
    };
    for (const desc_case& c : cases) {
        SCOPED_TRACE(c.tag);
        std::istringstream in(text);
        std::vector<std::string> lines;
        EXPECT_EQ(nvd_parse(in, c.tag, lines), c.found);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(NavFiles, LongLinesContinue) {
    // A call hands out at most 499 characters and the rest of the line comes with the next one:
    // 600 gives 499 and then 101. Nothing is lost, but a caller sees one long line as two. The
    // carriage return is removed together with the line feed.
    std::istringstream in(std::string(600, 'x') + "\nshort\r\n");
    std::string line;
    ASSERT_TRUE(nav_read_line(in, line));
    EXPECT_EQ(line.size(), 499u);
    ASSERT_TRUE(nav_read_line(in, line));
    EXPECT_EQ(line, std::string(101, 'x'));
    ASSERT_TRUE(nav_read_line(in, line));
    EXPECT_EQ(line, "short");
    EXPECT_FALSE(nav_read_line(in, line));
}

TEST_F(NavFiles, WrittenLinesReadBack) {
    std::ostringstream idx;
    nvx_write_division(idx, "New");
    nvx_write_group(idx, "Group 1");
    nvx_write_entry(idx, "^\\SLDS\\LIB(DOOR)", "DOOR", NAV_VIEW_QUICK, "C:\\NAV\\NEW.NVI", "DOOR_nrv_0");
    // The writer turns the view code into its letter and drops the extension of the data file,
    // while the tag keeps its case.
    EXPECT_EQ(idx.str(), "***New\n**Group 1\n^\\SLDS\\LIB(DOOR);DOOR;q;C:\\NAV\\NEW;DOOR_nrv_0\n");
    std::istringstream in(idx.str());
    nav_index index;
    ASSERT_EQ(nvx_parse(in, index), 1);
    EXPECT_EQ(index[0].groups[0].views[NAV_LIST_QUICK][0].tag, "DOOR_nrv_0");

    struct func_case {
        int type;
        std::array<int, 5> options;
        const char* line;
    };
    // The type chooses the scale word: 0 gives real, 4 gives unit_3 and 7 gives unit_2xy. For real
    // the table file and tag are left empty although the call passes them. The five options become
    // t or f in their order.
    const func_case funcs[] = {
        {0, {1, 0, 0, 0, 0}, "blkins,real,mm,,,t,f,f,f,f"},
        {4, {1, 1, 0, 1, 1}, "blkins,unit_3,mm,^\\TBL,door,t,t,f,t,t"},
        {7, {0, 0, 1, 0, 0}, "blkins,unit_2xy,mm,^\\TBL,door,f,f,t,f,f"},
    };
    for (const func_case& f : funcs) EXPECT_EQ(nvi_func_line(f.type, "mm", "^\\TBL", "door", f.options), f.line);

    std::vector<std::string> desc;
    // A line starting with ">>>" is a reference to a description file. It closes the open text
    // block and becomes a one-line entry, and the text after it opens a new block.
    nvi_description_lines({"One", "Two", ">>>^\\standard;leaves", "Three"}, desc);
    EXPECT_EQ(desc, (std::vector<std::string>{"DESCRIPTION->:", "One", "Two", "<-DESCRIPTION:",
                                               "DESCRIPTION:^\\standard;leaves", "DESCRIPTION->:", "Three",
                                               "<-DESCRIPTION:"}));

    std::ostringstream data;
    // One written entry is read back by both parsers, each on a stream of its own because a parse
    // uses the stream up.
    nvi_write_entry(data, {"DOOR", "^\\BLKS", "Door Group With A Very Long Name Indeed", "blkins,real,in,,,t,t,f,f,f",
                           "[36][914.4]", desc});
    nav_entry e;
    e.block_path = "DOOR";
    e.view = NAV_VIEW_PLAN;
    int kind = 0;
    std::string lisp;
    std::istringstream back(data.str());
    ASSERT_EQ(nvi_parse_entry(back, "door", e, &kind, lisp), 1);
    // After the round trip the group name has lost its blanks and is cut to 31 characters, which
    // takes the final d.
    EXPECT_EQ(e.group, "DoorGroupWithAVeryLongNameIndee");
    EXPECT_EQ(e.block_path, "^\\BLKS\\DOOR");
    EXPECT_EQ(e.items[1], "real");
    EXPECT_EQ(kind, NAV_KIND_FUNC);
    nav_display d;
    std::istringstream shown(data.str());
    ASSERT_EQ(nvi_parse_display(shown, "DOOR", d, 1), 1);
    // The reference replaces the lines read before it, so One and Two are gone. Three follows the
    // reference and is added after it.
    EXPECT_EQ(d.description, (std::vector<std::string>{"^\\standard", "leaves", "Three"}));
}

}  // namespace
