// The keynote file grammar: divisions, keynotes and their text lines, comments and the "##"
// escape, tabs, long lines, lines that belong to no keynote, a text whose second character is
// "*", an unreadable file; the lookup of chosen ids across divisions; the tab expansion.
#include "core/tabs.h"
#include "core/owned.h"
#include "drafting/dr_state.h"
#include "drafting/keynote_file.h"
#include "host/session/in_source.h"
#include "platform/fs/fs_path.h"
#include "support/files.h"
#include "support/session.h"
#include "support/temp_dir.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace host = planx::host;

// A division as "name: id[line|line] id[...]".
std::vector<std::string> shown(const nlist* divisions) {
    // Follows the three levels of the list: NEXT leads to the neighbour on a level, NESTED one
    // level down. A division without keynotes gives "EMPTY:" and a keynote without text gives
    // "K[]", so missing parts show in a comparison.
    std::vector<std::string> out;
    for (const nlist* d = divisions; d; d = d->NEXT) {
        std::string s = std::string(d->STR1) + ":";
        for (const nlist* k = d->NESTED; k; k = k->NEXT) {
            s += std::string(" ") + k->STR1 + "[";
            for (const nlist* t = k->NESTED; t; t = t->NEXT) s += std::string(t->STR1) + (t->NEXT ? "|" : "");
            s += "]";
        }
        out.push_back(s);
    }
    return out;
}

class KeynoteFile : public ::testing::Test {
protected:
    // Optional, so that the directory is made in SetUp after the session has been reset, and each
    // test gets its own.
    std::optional<planx::test::TempDir> tmp;
    void SetUp() override {
        planx::test::reset_session();
        planx::test::register_program();
        tmp.emplace("planx-keynotes");
        // The name of the last keynote file is a global that outlives a test. It is cleared here
        // and in TearDown so that no test starts with the file of another.
        keynote_file_name.clear();
        // Comes last so that text printed while setting up is not taken for a warning; the grammar
        // cases without one expect an empty transcript.
        planx::test::clear_transcript();
    }
    void TearDown() override {
        keynote_file_name.clear();
        planx::test::reset_session();
    }
    // Writes the text to the temporary directory and returns the path in DOS form, which is the
    // form the program's file functions are given in these tests.
    std::string file(const std::string& text, const char* name = "notes.key") {
        planx::test::write_file(tmp->path() / name, text);
        return planx::fs::to_dos((tmp->path() / name).string());
    }
};

struct grammar_case {
    const char* name;
    std::string text;
    std::vector<std::string> divisions;
    const char* warning;  // printed, or null for none
};

class KeynoteGrammar : public KeynoteFile, public ::testing::WithParamInterface<grammar_case> {};

TEST_P(KeynoteGrammar, ReadsTheDivisionsAndKeynotes) {
    const grammar_case& c = GetParam();
    nlist_ptr divisions;
    // The path is a temporary string, but it lives to the end of the full expression, so the
    // pointer from c_str() stays valid during the read.
    EXPECT_EQ(keynote_read_file(file(c.text).c_str(), slot_of(divisions)), 1);
    EXPECT_EQ(shown(divisions.get()), c.divisions);
    // Text lines read from a file carry 1 in INT1, whatever the case.
    for (const nlist* d = divisions.get(); d; d = d->NEXT)
        for (const nlist* k = d->NESTED; k; k = k->NEXT)
            for (const nlist* t = k->NESTED; t; t = t->NEXT) EXPECT_EQ(t->INT1, 1);
    // A case without a warning is as strict as one with it: the reader must then print nothing at
    // all.
    if (c.warning)
        EXPECT_THAT(planx::test::transcript_text(), HasSubstr(c.warning));
    else
        EXPECT_THAT(planx::test::transcript_text(), IsEmpty());
}

// The two lengths lie on either side of the limit: 255 characters are kept without a word, 300 are
// cut to 255 and reported.
const std::string long300(300, 'x');
const std::string exact255(255, 'y');

// Blanks are dropped from an id, so " A 1 \t" gives "A1", while a division name keeps its leading
// blank. Under a keynote "##" stands for a text line that begins with "#"; before the first
// keynote such a line is dropped without a warning. In "line_read_in_pieces" the line of 500
// characters is read in two parts: the 498 a's are cut to 255, and "bc" becomes a text line of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeynoteGrammar,
    ::testing::Values(
        grammar_case{"no_division", "**A1\nFirst line\n", {"*UNNAMED*: A1[First line]"}, nullptr},
        grammar_case{"divisions_in_order",
                     "***03 CONCRETE\n**03-1\nSLAB\n**03-2\n***04\n**04-1\nWALL\nTIES\n",
                     {"03 CONCRETE: 03-1[SLAB] 03-2[]", "04: 04-1[WALL|TIES]"}, nullptr},
        grammar_case{"blanks", "*** Lead\n** A 1 \t\nx\n", {" Lead: A1[x]"}, nullptr},
        grammar_case{"comments_and_escape",
                     "# head\n##also a comment\n**K\n##4 BARS\n# skipped\n\nlast\n", {"*UNNAMED*: K[#4 BARS|last]"},
                     nullptr},
        grammar_case{"tab_is_four_blanks", "**T\na\tb\n", {"*UNNAMED*: T[a    b]"}, nullptr},
        grammar_case{"crlf", "***D\r\n**K\r\nline\r\n", {"D: K[line]"}, nullptr},
        grammar_case{"division_without_keynotes", "***EMPTY\n***FULL\n**K\n", {"EMPTY:", "FULL: K[]"}, nullptr},
        grammar_case{"same_id_twice", "**K\none\n**K\ntwo\n", {"*UNNAMED*: K[one] K[two]"}, nullptr},
        // Only "**" ends a keynote: a text with "*" second, or beginning with one "*", is text.
        grammar_case{"star_second_is_text", "**06-1\n2*6 STUDS\n*NOTE\n**06-2\nPLY\n",
                     {"*UNNAMED*: 06-1[2*6 STUDS|*NOTE] 06-2[PLY]"}, nullptr},
        grammar_case{"stray_line_is_reported", "***D\nnot a keynote\n**K\nx\n", {"D: K[x]"},
                     "Line 2 of the keynote file"},
        grammar_case{"exactly_255_stays", "**L\n" + exact255 + "\n", {"*UNNAMED*: L[" + exact255 + "]"}, nullptr},
        grammar_case{"long_line_is_cut", "**L\n" + long300 + "\n", {"*UNNAMED*: L[" + std::string(255, 'x') + "]"},
                     "is longer than 255 characters"},
        grammar_case{"line_read_in_pieces", "**L\n" + std::string(498, 'a') + "bc\n",
                     {"*UNNAMED*: L[" + std::string(255, 'a') + "|bc]"}, "is longer than 255 characters"},
        grammar_case{"empty_file", "", {}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeynoteFile, AFileThatCannotBeOpenedLeavesTheListAndWarns) {
    // The list starts with an entry of its own, to show that a failed open returns 0 and leaves
    // alone what the caller had.
    nlist_ptr divisions{nlist_new("KEEP", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr)};
    const std::string missing = planx::fs::to_dos((tmp->path() / "none.key").string());
    EXPECT_EQ(keynote_read_file(missing.c_str(), slot_of(divisions)), 0);
    EXPECT_EQ(shown(divisions.get()), std::vector<std::string>{"KEEP:"});
    EXPECT_THAT(planx::test::transcript_text(), HasSubstr("Could not open file"));
}

TEST_F(KeynoteFile, TheLookupCollectsEveryOccurrenceWithoutRegardToCase) {
    const std::string path = file("***A\n**K-1\none\n**OTHER\nno\n***B\n**k-1\ntwo\n");
    nlist_ptr wanted;
    // nlist_add returns the new node, so the mark in INT2 can be set at once; the lookup later
    // sets it to 1 for an id it finds.
    nlist_add(slot_of(wanted), "k-1", NLIST_LAST)->INT2 = 0;
    nlist_add(slot_of(wanted), "MISSING", NLIST_LAST)->INT2 = 0;
    // The lookup asks for the file itself, and this line is the answer to its prompt.
    host::input::source().set_lines({path});
    EXPECT_EQ(keynote_file_lookup(wanted.get()), 1);
    // A mark and not a count: K-1 occurs in both divisions and INT2 is still 1.
    EXPECT_EQ(wanted->INT2, 1);
    // The texts of both occurrences are gathered under the one wanted entry in file order, "one"
    // from division A and then "two" from B. The text of OTHER is not taken.
    ASSERT_EQ(nlist_count(wanted->NESTED), 2);
    EXPECT_STREQ(wanted->NESTED->STR1, "one");
    EXPECT_STREQ(wanted->NESTED->NEXT->STR1, "two");
    // An id that is not in the file keeps its 0 and gets no text, yet the lookup as a whole still
    // returns 1.
    EXPECT_EQ(wanted->NEXT->INT2, 0);
    EXPECT_EQ(wanted->NEXT->NESTED, nullptr);
    EXPECT_EQ(keynote_file_name, path);
}

TEST_F(KeynoteFile, ACancelledLookupKeepsTheFileName) {
    // Set beforehand, so that a cancelled prompt that cleared or replaced the name would be
    // noticed.
    keynote_file_name = "C:\\KEEP.KEY";
    nlist_ptr wanted;
    nlist_add(slot_of(wanted), "K", NLIST_LAST);
    host::input::source().set_lines({"^C"});
    EXPECT_EQ(keynote_file_lookup(wanted.get()), 0);
    EXPECT_EQ(keynote_file_name, "C:\\KEEP.KEY");
}

struct tabs_case {
    std::string in;
    int size;
    std::string out;
    int cut;
};

TEST(ExpandTabs, BlanksPerTabAndTheCut) {
    // Each tab becomes the given number of blanks, and a size of 0 or less removes it. The result
    // is held to 255 characters: 253 letters and a tab of 4 would make 257, so two blanks are lost
    // and cut is 1, while 251 and 4 make exactly 255 and nothing is cut.
    const tabs_case cases[] = {
        {"a\tb", 4, "a    b", 0},
        {"\t\t", 2, "    ", 0},
        {"a\tb", 0, "ab", 0},
        {"a\tb", -3, "ab", 0},
        {std::string(255, 'z'), 4, std::string(255, 'z'), 0},
        {std::string(256, 'z'), 4, std::string(255, 'z'), 1},
        // The blanks of a tab that no longer fit are cut too.
        {std::string(253, 'z') + "\t", 4, std::string(253, 'z') + "  ", 1},
        {std::string(251, 'z') + "\t", 4, std::string(251, 'z') + "    ", 0},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        // Starts at a value that no case expects, so the check also fails if the function leaves
        // cut unset when nothing was cut.
        int cut = -1;
        expand_tabs(s, c.size, &cut);
        EXPECT_EQ(s, c.out) << c.in.size();
        EXPECT_EQ(cut, c.cut) << c.in.size();
    }
}

}  // namespace
