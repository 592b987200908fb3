// The navigator's sample library, read by the navigator's file grammar: the index arranges every
// entry in a division and a group and shows all four views and function items; every entry's
// data section is there with keys its readers know, function lines blkins can run, standards
// table sections that give the values its block type needs, record styles that are shipped, and
// descriptions that the description file or the help file holds.
#include "core/dfl.h"
#include "core/stdtbl.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// Reads the sample library's index, data and description files with small parsers of its own and
// checks that they agree with each other and with the shipped tables, record styles and help
// topics. read_index gives one Item per entry, sections gives the tagged blocks of lines, and the
// lower-cased tag joins the two. The parsers record failures while they read and still return what
// they got, so the tests can go on to the checks that follow. The program's own code splits keys
// from values and parses the standards tables.
const stdfs::path kSupport = stdfs::path(PLANX_SOURCE_DIR) / "support";
const stdfs::path kNav = kSupport / "nav";

// getline drops the newline but, as the file is opened in binary, a carriage return would stay at
// the end of the line and reach the later comparisons.
std::vector<std::string> lines_of(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        EXPECT_LE(line.size(), 499u) << p;
        out.push_back(line);
    }
    return out;
}

// Splits at sep, where a backslash before sep makes it plain text: "a\;b; c" at ';' without blanks
// gives "a;b" and "c". There is at least one field, even for an empty string, and a trailing
// separator adds an empty one. no_blanks drops spaces and tabs everywhere, not just at the ends.
std::vector<std::string> split(const std::string& s, char sep, bool no_blanks) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Tested before the plain separator, and both characters are consumed. A backslash before
        // anything else is kept, which is why "^\standard" comes through whole.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == sep) {
            out.back() += sep;
            ++i;
        } else if (s[i] == sep) {
            out.emplace_back();
        } else if (!no_blanks || (s[i] != ' ' && s[i] != '\t')) {
            out.back() += s[i];
        }
    }
    return out;
}

// The cast is needed because tolower is undefined for negative char values.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// One index entry, with the division and group headings it stood under. view is a lower-case
// letter; 'f' marks a function item.
struct Item {
    std::string division, group, slide, block, data, tag;
    char view;
};

std::vector<Item> read_index() {
    std::vector<Item> out;
    std::string division, group;
    for (const std::string& line : lines_of(kNav / "standard.nvx")) {
        if (line.empty() || line[0] == '#') continue;
        // Three stars must be tested before two, since a division line also begins with "**".
        if (line.rfind("***", 0) == 0) {
            division = line.substr(3);
            // A new division has no group yet, so an entry directly below it is reported instead
            // of falling into the previous division's last group.
            group.clear();
        } else if (line.rfind("**", 0) == 0) {
            EXPECT_FALSE(division.empty()) << "a group before any division: " << line;
            group = line.substr(2);
        } else {
            EXPECT_FALSE(group.empty()) << "an entry before any group: " << line;
            auto f = split(line, ';', true);
            EXPECT_EQ(f.size(), 5u) << line;
            // The size check doesn't stop the loop, so a short line is padded to keep the indexing
            // below in range.
            f.resize(5);
            // An empty view field means 'p'; otherwise only its first letter counts, in either
            // case.
            char view = f[2].empty() ? 'p' : static_cast<char>(std::tolower(static_cast<unsigned char>(f[2][0])));
            // The line's order is slide, block, view, data, tag, while Item keeps view last.
            out.push_back({division, group, f[0], f[1], f[3], f[4], view});
        }
    }
    return out;
}

// The sections of a data or description file: tag (lower case) to its lines.
std::map<std::string, std::vector<std::string>> sections(const stdfs::path& p) {
    std::map<std::string, std::vector<std::string>> out;
    // Points into the map; this stays valid as tags are added, because std::map doesn't move its
    // elements.
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : lines_of(p)) {
        if (line.rfind("**", 0) == 0) {
            std::string tag = lower(line.substr(2));
            EXPECT_FALSE(out.count(tag)) << p << ": tag " << tag << " twice";
            // A repeated tag is reported above, and its lines are then added to the first
            // section's.
            current = &out[tag];
            continue;
        }
        // A star in the first or second column ends the section, and lines are dropped until the
        // next tag. Real tags never get here, having been handled above.
        if (!line.empty() && (line[0] == '*' || (line.size() > 1 && line[1] == '*'))) current = nullptr;
        // Comment lines are left out but blank ones are kept, so readers of a section have to skip
        // them.
        if (!current || (!line.empty() && line[0] == '#')) continue;
        current->push_back(line);
    }
    return out;
}

// The help file's topics, as keywords (the separators dropped).
std::set<std::string> help_keywords() {
    std::ifstream in(kSupport / "planxwin.hlp");
    std::set<std::string> out;
    std::string prev, line;
    while (std::getline(in, line)) {
        // A topic is a line followed by a row of dashes of exactly its own length, so a heading of
        // five characters needs five dashes. It is stored as written.
        if (!prev.empty() && line == std::string(prev.size(), '-')) out.insert(prev);
        prev = line;
    }
    return out;
}

// Reduces a topic to the form the help headings have: "Wall, Door/A" becomes "WallDoorA". Case is
// kept, so it must match the heading.
std::string keyword(std::string topic) {
    std::erase_if(topic, [](char c) { return c == '_' || c == ',' || c == ' ' || c == '/'; });
    return topic;
}

TEST(NavLibrary, TheIndexShowsEveryViewAndEntriesHaveUniqueTags) {
    const auto items = read_index();
    ASSERT_FALSE(items.empty());
    std::set<char> views;
    std::set<std::string> tags;
    for (const Item& i : items) {
        views.insert(i.view);
        EXPECT_TRUE(std::string("peqzf").find(i.view) != std::string::npos) << i.tag;
        // Tags are compared in lower case because the data sections are looked up that way; two
        // that differ only in case would share one section.
        EXPECT_TRUE(tags.insert(lower(i.tag)).second) << "tag " << i.tag << " twice";
        EXPECT_EQ(i.data, "^\\standard") << i.tag;
        // The slide name has to repeat the tag exactly as the index writes it, case included.
        EXPECT_EQ(i.slide, "^/standard(" + i.tag + ")") << i.tag;
        EXPECT_FALSE(i.block.empty()) << i.tag;
    }
    EXPECT_EQ(views, (std::set<char>{'p', 'e', 'q', 'z', 'f'}));
}

// Walks each entry's section line by line, with open holding the name of the block being read, or
// nothing outside one. Each line is an opening, a closing, block content or a known key, tested in
// that order.
TEST(NavLibrary, EveryEntryHasADataSectionItsReadersTake) {
    auto data = sections(kNav / "standard.nvi");
    auto texts = sections(kNav / "standard.nvd");
    const auto help = help_keywords();
    std::set<std::string> records;
    for (const auto& e : stdfs::directory_iterator(kSupport / "styles" / "record"))
        if (e.path().extension() == ".rec") records.insert(e.path().stem().string());
    const std::set<std::string> keys{"DIR",     "GRP",     "FUNC",       "LISPFUNC",   "SWAP_2D",
                                     "SWAP_3D", "SWAP_QUICK", "HEIGHT_OFF", "RECORDS", "DESCRIPTION"};
    // How many values a block type takes from its standards table section; 0 means that no section
    // is read.
    const std::map<std::string, int> values_of_type{{"real", 0},   {"schem", 0},   {"unit_1", 1},  {"unit_1s", 1},
                                                    {"unit_1z", 1}, {"unit_2", 2}, {"unit_2xy", 2}, {"unit_3", 3}};
    // Set when the two kinds of function item are met, so the test can't pass on a library that
    // lacks either.
    bool lisp = false, function = false;
    ASSERT_NO_FATAL_FAILURE(planx::test::reset_session());
    for (const Item& item : read_index()) {
        SCOPED_TRACE(item.tag);
        // Has to stop the test, since the lookup below would otherwise create an empty section and
        // find nothing wrong in it.
        ASSERT_TRUE(data.count(lower(item.tag))) << "no data section";
        std::string open;
        bool func = false;
        for (const std::string& line : data[lower(item.tag)]) {
            if (is_blank_line(line)) continue;
            std::string key, value;
            split_key_value(line, key, value);
            // "ATTRIBUTES->" opens the block ATTRIBUTES and "<-ATTRIBUTES" closes it. Blocks don't
            // nest, so one name is enough to keep.
            if (key.size() > 2 && key.substr(key.size() - 2) == "->") {
                EXPECT_TRUE(open.empty()) << "a block opened inside " << open;
                open = key.substr(0, key.size() - 2);
                continue;
            }
            if (key.rfind("<-", 0) == 0) {
                EXPECT_EQ(key.substr(2), open) << "closing another block";
                open.clear();
                continue;
            }
            // A key outside the list is taken as content, which is allowed only between an opening
            // and its closing; a misspelt key outside a block fails here.
            if (!keys.count(key)) {
                EXPECT_FALSE(open.empty()) << "a line outside a block: " << line;
                if (open == "ATTRIBUTES") {
                    EXPECT_EQ(split(line, ',', false).size(), 2u) << line;
                }
                if (open == "RELATED_SLIDES") {
                    auto f = split(line, ';', true);
                    // Fatal, because the next line reads the second field.
                    ASSERT_EQ(f.size(), 2u) << line;
                    EXPECT_TRUE(std::string("epqz").find(lower(f[1])) != std::string::npos) << line;
                }
                continue;
            }
            // Inside a DESCRIPTION block a known key is still checked by the branches below; in
            // any other block it is an error.
            EXPECT_TRUE(open.empty() || open == "DESCRIPTION") << key << " inside " << open;
            if (key == "FUNC") {
                func = true;
                auto f = split(value, ',', false);
                EXPECT_LE(f.size(), 25u);
                // Anything but blkins is accepted for function items alone, and its arguments
                // aren't examined.
                if (lower(f[0]) != "blkins") {
                    function = true;
                    EXPECT_EQ(item.view, 'f') << "only a function item runs another function";
                    continue;
                }
                // Nine fields are the function name and eight items: block type, unit, table
                // reference, section or size, and at least four t or f flags.
                ASSERT_GE(f.size(), 9u) << "blkins needs its eight items";
                ASSERT_TRUE(values_of_type.count(lower(f[1]))) << "block type " << f[1];
                EXPECT_TRUE(f[2] == "in" || f[2] == "mm") << "unit " << f[2];
                for (std::size_t i = 5; i < f.size(); ++i) EXPECT_TRUE(f[i] == "t" || f[i] == "f") << f[i];
                const int needed = values_of_type.at(lower(f[1]));
                if (lower(f[1]) == "schem") {
                    EXPECT_FALSE(f[4].empty()) << "schem needs its defaults-database size";
                }
                // real and schem leave here: they need no table section, so fields 3 and 4 aren't
                // taken as a file and a section.
                if (needed == 0) continue;
                // The standards table section gives every value the block type picks.
                std::string path = (kSupport / "defaults" / (f[3].substr(2) + ".tbl")).string();
                // The path above drops the first two characters, so the reference must begin with
                // "^/" for the name to be right: "^/doors" leads to defaults/doors.tbl.
                ASSERT_EQ(f[3].rfind("^/", 0), 0u) << f[3];
                std::ifstream in(path, std::ios::binary);
                ASSERT_TRUE(in) << path;
                stdtbl_data table;
                ASSERT_EQ(stdtbl_parse(in, f[4].c_str(), path, table), 1) << f[4];
                // Both sets are required whatever unit the line names: unit_2 needs VI1, VI2, VM1
                // and VM2.
                for (int i = 0; i < needed; ++i) {
                    EXPECT_NE(table.vi[i].get(), nullptr) << f[4] << " VI" << i + 1;
                    EXPECT_NE(table.vm[i].get(), nullptr) << f[4] << " VM" << i + 1;
                }
            } else if (key == "LISPFUNC") {
                // Also counts as the item's function, so a function item may have LISPFUNC in
                // place of FUNC.
                lisp = func = true;
                EXPECT_EQ(item.view, 'f');
                EXPECT_TRUE(value.size() > 2 && value.front() == '(' && value.back() == ')') << value;
            } else if (key == "HEIGHT_OFF") {
                EXPECT_EQ(value.front(), '[');
                // Exactly two bracketed parts are expected, the first at the very start of the
                // value.
                EXPECT_EQ(std::count(value.begin(), value.end(), '['), 2) << value;
            } else if (key == "RECORDS") {
                for (const std::string& r : split(value, ',', true)) EXPECT_TRUE(records.count(r)) << "record style " << r;
            } else if (key == "DESCRIPTION") {
                // Two forms are accepted: planx with a help topic, or the standard description
                // file with a tag, which is matched without regard to case.
                auto f = split(value, ';', false);
                ASSERT_EQ(f.size(), 2u) << value;
                if (lower(f[0]) == "planx")  // a function item's help topic
                    EXPECT_TRUE(help.count(keyword(f[1]))) << "help topic " << f[1];
                else
                    EXPECT_TRUE(f[0] == "^\\standard" && texts.count(lower(f[1]))) << "description " << value;
            } else if (key == "DIR" || key.rfind("SWAP_", 0) == 0) {
                EXPECT_EQ(value.rfind("^/", 0), 0u) << key << " " << value;
            }
        }
        // Catches a block still open at the end of the section, which no later line could reveal.
        EXPECT_TRUE(open.empty()) << open << " left open";
        if (item.view == 'f') {
            EXPECT_TRUE(func) << "a function item without a function";
        }
    }
    EXPECT_TRUE(lisp) << "no item is driven by a LISP routine";
    EXPECT_TRUE(function) << "no item runs another function";
}

TEST(NavLibrary, SwappableEntriesNameEachOther) {
    // An entry's swap names are of the other views, each the block of an entry of its group in
    // that view, so that a swap finds the version the group shows there.
    auto data = sections(kNav / "standard.nvi");
    // Group, then view, to the block names shown there. The division isn't part of the key, so
    // groups of the same name in two divisions are pooled.
    std::map<std::string, std::map<char, std::set<std::string>>> groups;
    const auto items = read_index();
    for (const Item& i : items) groups[i.group][i.view].insert(i.block);
    const std::map<std::string, char> view_of{{"SWAP_2D", 'p'}, {"SWAP_3D", 'z'}, {"SWAP_QUICK", 'q'}};
    int swaps = 0;
    for (const Item& i : items)
        for (const std::string& line : data[lower(i.tag)]) {
            std::string key, value;
            split_key_value(line, key, value);
            if (!view_of.count(key)) continue;
            ++swaps;
            const char v = view_of.at(key);
            // A swap to the entry's own view would change nothing, so it is an error.
            EXPECT_NE(v, i.view) << i.tag << ": " << key;
            // Only the name after the last slash of either kind is compared: "^/03/03zabc" gives
            // "03zabc". With no slash, npos + 1 wraps to 0 and the whole value is used.
            EXPECT_TRUE(groups[i.group][v].count(value.substr(value.find_last_of("/\\") + 1))) << i.tag << ": " << key;
        }
    // Fails if no swap key was met, as the loop would then have checked nothing.
    EXPECT_GT(swaps, 0);
}

}  // namespace
