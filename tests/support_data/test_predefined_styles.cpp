// The shipped predefined walls, doors and windows and the sample wall, door and window style
// files: each holds its owner's keys in the order the owner writes them, every field parses as
// the reader takes it, each names a style that can be had, and the styles are what loading them
// would leave unchanged.
#include "core/dfl.h"
#include "drawing/style_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kSupport = stdfs::path(PLANX_SOURCE_DIR) / "support";
// Built from kSupport, so it has to stay below it: constants of one file are initialised in the
// order they stand.
const stdfs::path kPredefined = kSupport / "template" / "predfn";

// One key of a file format: its comma-separated fields ('i' integer, 'r' real, 's' text, 't' the
// whole value, not split), and whether it repeats.
struct Key {
    const char* key;
    // One letter per field, so the length of this text is also the number of fields the value must
    // have. A lone "t" is the exception: the value is kept whole, commas and all.
    const char* fields;
    // False means the key must come exactly once; true allows it any number of times in a row,
    // including none.
    bool repeats = false;
};

const char* const kProps = "sississi";  // name, mode, group, layer, colour, linetype, material, id

// Looked up by the file extension in lower case, without its dot. The order of the keys in each
// list is itself checked, since read_checked walks the list forwards and does not go back.
const std::map<std::string, std::vector<Key>> kFormats{
    {"pdl", {{"STYLE", "s"}, {"START_HT", "r"}, {"END_HT", "r"}}},
    {"pdd",
     {{"DESCRIPTION", "t"},
      {"STYLE", "s"},
      {"HEIGHT", "r"},
      {"WIDTH", "r"},
      {"WIDTH2", "r"},
      {"SPRING", "r"},
      {"HDR_DIST", "r"},
      {"OFFSET_INWALL", "r"},
      {"OPENPCT", "i"},
      {"JUSTIF", "i"}}},
    {"pdw",
     {{"DESCRIPTION", "t"},
      {"STYLE", "s"},
      {"HEIGHT", "r"},
      {"WIDTH", "r"},
      {"SPRING", "r"},
      {"HDR_DIST", "r"},
      {"OFFSET_INWALL", "r"},
      {"JUSTIF", "i"}}},
    {"wal",
     {{"UNIT", "s"},
      {"DESCRIPTION", "t"},
      {"WALL_COMPONENT", "srrrrisi", true},
      {"COMPONENT_POUCHE", "sisirirr", true},
      {"PROPS", kProps, true}}},
    {"dor",
     {{"UNIT", "s"},
      {"DOOR_TYPE", "i"},
      {"TOP_TYPE", "i"},
      {"TYPE_TYPE", "i"},
      {"FRAME", "rrr"},
      {"STOP", "rr"},
      {"HARDWARE", "iiirriirr"},
      {"DESCRIPTION", "t"},
      {"PROPS", kProps, true}}},
    {"win",
     {{"UNIT", "s"},
      {"WINDOW_TYPE", "i"},
      {"TOP_TYPE", "i"},
      {"FRAME", "rr"},
      {"SASH", "rr"},
      {"DIVIDED_LITES", "irrrriii"},
      {"DESCRIPTION", "t"},
      {"PROPS", kProps, true}}},
};

struct Entry {
    std::string key;
    std::vector<std::string> fields;  // one field, the whole value, for 't'
};

// The conversion must stop at the end of the text: "3.5" passes as a real, but as an integer it
// stops at the point and fails. Empty text is refused first, because there the stop position is
// already the terminator and it would pass.
bool whole_number(const std::string& s, bool integer) {
    if (s.empty()) return false;
    char* end = nullptr;
    if (integer)
        std::strtol(s.c_str(), &end, 10);
    else
        std::strtod(s.c_str(), &end);
    return *end == '\0';
}

std::string dfl_header_text() {
    std::ostringstream s;
    dfl_header(s);
    return s.str();
}

// Reads a file of one of the formats, checking the header, the writer's line form, the key order
// and every field.
std::vector<Entry> read_checked(const stdfs::path& p) {
    // substr(1) drops the dot and would throw for a file without an extension; the lookup below
    // throws for an extension that has no format.
    std::string ext = p.extension().string().substr(1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::vector<Key>& format = kFormats.at(ext);
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::string header, line;
    std::vector<Entry> out;
    std::size_t at = 0;  // the key expected next
    bool seen = false;   // format[at] was read
    // Moves on to the next key of the format. It reports a failure only when the key left behind
    // is one that must appear and was not read, so a repeating key may be absent. The callers make
    // sure that at is still inside the format.
    auto missing = [&](const char* before) {
        if (!format[at].repeats && !seen)
            ADD_FAILURE() << p.filename() << ": " << format[at].key << " missing " << before;
        ++at;
        seen = false;
    };
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line[0] == '#') {
            // Collected wherever they stand in the file, so a further "#" line lower down also
            // makes the header comparison at the end fail.
            header += line + "\n";
            continue;
        }
        if (is_blank_line(line)) continue;
        std::string key, value;
        split_key_value(line, key, value);
        // Writing the key and value back must give the same line, so padding or spacing that
        // differs from the writer's fails here even though the line could be read.
        EXPECT_EQ(line + "\n", dfl_item(key, value)) << p.filename();
        while (at < format.size() && format[at].key != key) missing(("before " + key).c_str());
        // The search ran off the end of the list. In a .pdl file with END_HT before STYLE, END_HT
        // reports STYLE and START_HT missing and moves to the last key; STYLE then finds no match
        // ahead and ends up here. From then on at stays at the end, so the later keys are reported
        // too.
        if (at == format.size()) {
            ADD_FAILURE() << p.filename() << ": " << key << " out of place or unknown";
            continue;
        }
        const Key& k = format[at];
        if (!k.repeats && seen) ADD_FAILURE() << p.filename() << ": " << key << " twice";
        seen = true;
        Entry e{key, {}};
        const int n = static_cast<int>(std::string(k.fields).size());
        if (std::string(k.fields) == "t") {
            e.fields.push_back(value);
        } else {
            // Counted on the raw value, because the loop below makes n fields whatever the split
            // gave. WALL_COMPONENT has eight letters and so needs seven commas.
            EXPECT_EQ(static_cast<int>(std::count(value.begin(), value.end(), ',')), n - 1)
                << p.filename() << " " << key << ": " << value;
            std::vector<char*> slots(n, nullptr);
            fields_clear(slots.data(), n);
            split_fields(value, slots.data(), n, ',', 1);
            for (int i = 0; i < n; ++i) {
                // A slot left null counts as empty text, which an 's' field accepts and an 'i' or
                // 'r' field fails. Since one string is pushed per letter, the tests can index the
                // fields up to the length of the format without checking the size.
                std::string f = slots[i] ? slots[i] : "";
                const char type = k.fields[i];
                if (type == 'i' || type == 'r') {
                    EXPECT_TRUE(whole_number(f, type == 'i'))
                        << p.filename() << " " << key << " field " << i + 1 << ": \"" << f << "\"";
                }
                e.fields.push_back(f);
            }
            // Comes after the loop has copied the slots into strings, so the entry does not depend
            // on them.
            fields_free(slots.data(), n);
        }
        out.push_back(e);
    }
    while (at < format.size()) missing("at the end");
    EXPECT_EQ(header, dfl_header_text()) << p.filename();
    return out;
}

// The directory is listed in no particular order, so the paths are sorted to keep test output the
// same between runs. The extension is compared with its dot and with case, and a missing directory
// throws.
std::vector<stdfs::path> files_with(const stdfs::path& dir, const std::string& ext) {
    std::vector<stdfs::path> out;
    for (const auto& e : stdfs::directory_iterator(dir))
        if (e.path().extension() == ext) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Copies the entries of one key and keeps their order in the file, which the checks on component
// order rely on.
std::vector<Entry> entries_of(const std::vector<Entry>& all, const char* key) {
    std::vector<Entry> out;
    for (const Entry& e : all)
        if (e.key == key) out.push_back(e);
    return out;
}

// For a key with several fields this is just the first field of its first entry. A missing key
// gives "", which real_of and int_of turn into 0.
std::string value_of(const std::vector<Entry>& all, const char* key) {
    auto v = entries_of(all, key);
    return v.empty() ? "" : v[0].fields[0];
}

double real_of(const std::vector<Entry>& all, const char* key) {
    return std::strtod(value_of(all, key).c_str(), nullptr);
}
int int_of(const std::vector<Entry>& all, const char* key) { return std::atoi(value_of(all, key).c_str()); }

// ------------------------------------------------------------ predefined files

TEST(Predefined, EachNamesAStyleThatExistsOrIsBuiltIn) {
    const struct {
        const char* ext;
        const char* style_folder;
        const char* style_ext;
    } kinds[] = {{".pdl", "wall", ".wal"}, {".pdd", "door", ".dor"}, {".pdw", "window", ".win"}};
    for (const auto& k : kinds) {
        const auto files = files_with(kPredefined, k.ext);
        EXPECT_FALSE(files.empty()) << k.ext;
        // Set once a file of this kind names a style other than "standard", so that the shipped
        // set has at least one file whose style must come from a style file.
        bool imports = false;
        for (const stdfs::path& p : files) {
            EXPECT_LE(p.stem().string().size(), 8u) << p.filename() << ": predefined names have at most 8 characters";
            std::string style = value_of(read_checked(p), "STYLE");
            if (style == "standard") continue;
            EXPECT_TRUE(stdfs::exists(kSupport / "styles" / k.style_folder / (style + k.style_ext)))
                << p.filename() << " names the style " << style << ", which has no style file";
            imports = true;
        }
        EXPECT_TRUE(imports) << "no predefined " << k.ext << " file has a style to import";
    }
}

// The sizes are compared exactly, which works because whole numbers such as 30 and 80 have exact
// double values.
TEST(Predefined, WallsDoorsAndWindowsOfTheirSizes) {
    for (const char* name : {"exterior.pdl", "interior.pdl"}) {
        auto e = read_checked(kPredefined / name);
        EXPECT_GT(real_of(e, "START_HT"), 0) << name;
        EXPECT_GT(real_of(e, "END_HT"), 0) << name;
    }
    const struct {
        const char* name;
        double width, height;
    } sizes[] = {{"d30x80.pdd", 30, 80}, {"d36x80.pdd", 36, 80}, {"w36x60.pdw", 36, 60}};
    for (const auto& s : sizes) {
        auto e = read_checked(kPredefined / s.name);
        EXPECT_EQ(real_of(e, "WIDTH"), s.width) << s.name;
        EXPECT_EQ(real_of(e, "HEIGHT"), s.height) << s.name;
        EXPECT_FALSE(value_of(e, "DESCRIPTION").empty()) << s.name;
        // The first letter of the name tells doors from windows here; the .pdw format has no
        // OPENPCT key to check.
        if (s.name[0] == 'd') {
            int open = int_of(e, "OPENPCT");
            EXPECT_TRUE(open >= 0 && open <= 100) << s.name;
        }
        const int justif = int_of(e, "JUSTIF");
        EXPECT_TRUE(justif == 1 || justif == 2) << s.name;
    }
}

// ------------------------------------------------------------ style files

std::vector<stdfs::path> style_files(const char* folder, const char* ext) {
    auto files = files_with(kSupport / "styles" / folder, ext);
    for (const stdfs::path& p : files)
        EXPECT_TRUE(style_name_follows_rule(p.stem().string())) << p.filename() << " breaks the style name rule";
    // Without this an empty folder would let the loops of the style tests pass with nothing
    // checked.
    EXPECT_FALSE(files.empty()) << folder;
    return files;
}

// Strictly ascending without regard to case, so "Brick" followed by "brick" fails as a repeat. A
// list of one name or none passes.
bool ascending(const std::vector<std::string>& names) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (std::size_t i = 1; i < names.size(); ++i)
        if (lower(names[i - 1]) >= lower(names[i])) return false;
    return true;
}

TEST(StyleFiles, WallStylesHoldWhatLoadingThemWouldLeave) {
    for (const stdfs::path& p : style_files("wall", ".wal")) {
        SCOPED_TRACE(p.filename().string());
        auto e = read_checked(p);
        EXPECT_EQ(value_of(e, "UNIT"), "in");
        std::vector<std::string> components, pouches, props;
        for (const Entry& c : entries_of(e, "WALL_COMPONENT")) {
            // Field 0 is the name, field 2 the thickness and field 7 the priority, counted from 0
            // along "srrrrisi".
            components.push_back(c.fields[0]);
            EXPECT_GT(std::strtod(c.fields[2].c_str(), nullptr), 0) << c.fields[0] << ": thickness";
            int priority = std::atoi(c.fields[7].c_str());
            EXPECT_TRUE(priority >= 1 && priority <= 100) << c.fields[0];
        }
        for (const Entry& c : entries_of(e, "COMPONENT_POUCHE")) pouches.push_back(c.fields[0]);
        for (const Entry& c : entries_of(e, "PROPS")) props.push_back(c.fields[0]);
        ASSERT_FALSE(components.empty());
        EXPECT_TRUE(ascending(components));
        // Comparing the whole lists checks the number, the names and the order of the pouches at
        // once.
        EXPECT_EQ(pouches, components) << "one pouche per component";
        // "*ASSEMBLY*", then each component and its pouche, nothing else.
        std::vector<std::string> want{"*ASSEMBLY*"};
        // Components Brick and Stud, for example, need the PROPS names *ASSEMBLY*, Brick,
        // Brick:pouche, Stud, Stud:pouche, in that order.
        for (const std::string& c : components) {
            want.push_back(c);
            want.push_back(c + ":pouche");
        }
        EXPECT_EQ(props, want);
        EXPECT_EQ(entries_of(e, "PROPS")[0].fields[7], "6050");
    }
}

// The component names and ids each kind's style keeps.
std::map<std::string, std::string> props_ids(const std::vector<Entry>& e) {
    // The map alone would hide a repeated name, since the later id replaces the earlier one; the
    // strict order check on the list of names catches it. "*ASSEMBLY*" sorts first because "*"
    // comes before the letters.
    std::map<std::string, std::string> out;
    std::vector<std::string> names;
    for (const Entry& c : entries_of(e, "PROPS")) {
        out[c.fields[0]] = c.fields[7];
        names.push_back(c.fields[0]);
    }
    EXPECT_TRUE(ascending(names));
    return out;
}

TEST(StyleFiles, DoorStylesUseTheDoorToolsCodesAndComponents) {
    const std::set<int> door_types{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79};
    const std::set<int> single_shapes{1, 2, 3, 4, 8, 9, 12};  // what a single or single double-acting door takes
    for (const stdfs::path& p : style_files("door", ".dor")) {
        SCOPED_TRACE(p.filename().string());
        auto e = read_checked(p);
        EXPECT_TRUE(door_types.count(int_of(e, "DOOR_TYPE")));
        // The allowed shapes are known here just for types 60 and 62, so other door types pass
        // with any TOP_TYPE.
        if (int t = int_of(e, "DOOR_TYPE"); t == 60 || t == 62) {
            EXPECT_TRUE(single_shapes.count(int_of(e, "TOP_TYPE")));
        }
        const int leaf = int_of(e, "TYPE_TYPE");
        EXPECT_TRUE(leaf >= 40 && leaf <= 53);
        const std::vector<std::string> hw = entries_of(e, "HARDWARE")[0].fields;
        // Fields 2 and 6 of "iiirriirr" are the two hardware codes, both integers from 80 to 89.
        for (int code : {std::atoi(hw[2].c_str()), std::atoi(hw[6].c_str())})
            EXPECT_TRUE(code >= 80 && code <= 89) << code;
        // The maps must be equal, so an extra component fails just as a missing one or a changed
        // id does.
        EXPECT_EQ(props_ids(e), (std::map<std::string, std::string>{{"*ASSEMBLY*", "6036"},
                                                                    {"Door", "6030"},
                                                                    {"Frame", "6034"},
                                                                    {"Glass", "6035"},
                                                                    {"Hardware", "6031"},
                                                                    {"Stop", "6033"},
                                                                    {"Swing", "6032"}}));
    }
}

TEST(StyleFiles, WindowStylesUseTheWindowToolsCodesAndComponents) {
    const std::set<int> hung_shapes{1, 2, 3, 4, 5, 8, 9, 12};  // single- and double-hung windows
    for (const stdfs::path& p : style_files("window", ".win")) {
        SCOPED_TRACE(p.filename().string());
        auto e = read_checked(p);
        const int type = int_of(e, "WINDOW_TYPE");
        EXPECT_TRUE(type >= 20 && type <= 27);
        // As with doors, the shape is checked for the types whose set is listed, 20 and 21; types
        // 22 to 27 may have any TOP_TYPE.
        if (type == 20 || type == 21) {
            EXPECT_TRUE(hung_shapes.count(int_of(e, "TOP_TYPE")));
        }
        EXPECT_EQ(props_ids(e), (std::map<std::string, std::string>{{"*ASSEMBLY*", "6024"},
                                                                    {"Frames", "6020"},
                                                                    {"Glass", "6021"},
                                                                    {"Muntins", "6022"},
                                                                    {"Sashes", "6023"}}));
    }
}

}  // namespace
