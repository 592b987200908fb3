// The sample multilevel templates, read as the level commands read them: every level has its
// sixteen fields with an identifier that no other level's begins or ends with, every overlay
// names the levels it sets, the heights are in inches whatever unit the building was laid out in,
// and writing what was read back gives the file again.
#include "core/dfl.h"
#include "core/names.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// Parses the sample templates of the multilevel folder into Template records with the program's
// own line reader and splitters, then checks names, cross references, heights and a byte-for-byte
// rewrite. Three of the four tests go through read_template, which records failures itself while
// it parses, so a malformed line fails whichever test is reading it. The tests share no parsed
// data: each lists the folder and reads the files anew, and can run alone or in any order.
const stdfs::path kTemplates = stdfs::path(PLANX_SOURCE_DIR) / "support" / "template" / "multilvl";

// The tests address fields by position: 0 identifier, 1 description, 2 mode, 3 overlay name, 4 a
// symbol name or *CURRENT* or *WORLD*, 5 to 15 numbers. Among the numbers, 8 to 10 and 11 to 13
// are the two UCS axes and 15 is the ceiling height.
struct Level {
    std::vector<std::string> f;  // the 16 fields, unescaped
};
// An overlay owns the O_LEVEL lines that follow its OVERLAY line, up to the next OVERLAY; the
// flags stay text, so a test can tell "1" from "01".
struct Overlay {
    std::string name;
    std::vector<std::vector<std::string>> entries;  // identifier, on, thawed, unlocked
};
// raw collects every line read, comments and blank lines included, for the rewrite test to compare
// against; header collects just the lines that start with '#', wherever they stand in the file.
struct Template {
    std::string header, description, raw;
    std::vector<Level> levels;
    std::vector<Overlay> overlays;
};

// Returns exactly n strings whatever the line holds. The text is copied out of the split pointers
// before fields_free gives them up.
std::vector<std::string> fields(const std::string& value, int n) {
    std::vector<char*> f(n, nullptr);
    split_fields(value, f.data(), n, ';', 0);
    std::vector<std::string> out;
    // A slot left null becomes an empty string, so callers may index up to n - 1 even after a
    // short line.
    for (char* s : f) out.push_back(s ? s : "");
    fields_free(f.data(), n);
    return out;
}

// Semicolons that split the value (those without a backslash before them).
int separators(const std::string& value) {
    int n = 0;
    // In "a\;b;c" the first semicolon follows a backslash and is passed over, so the count is 1,
    // which stands for two fields.
    for (std::size_t i = 0; i < value.size(); ++i)
        if (value[i] == ';' && (i == 0 || value[i - 1] != '\\')) ++n;
    return n;
}

// Sorts each line by its key into the Template. Its checks are non-fatal, so it hands back what it
// could read even from a faulty file.
Template read_template(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    Template t;
    std::string line;
    while (dfl_read_line(in, line, 998)) {
        // Taken before the newline is removed below, because the rewrite test compares line ends
        // too.
        t.raw += line;
        if (line[0] == '#') {
            t.header += line;
            continue;
        }
        if (is_blank_line(line)) continue;
        if (line.back() == '\n') line.pop_back();
        std::string key, value;
        split_key_value(line, key, value);
        if (key == "DESCRIPTION") {
            t.description = value;
        } else if (key == "LEVEL") {
            // Counted on the unsplit value because fields() pads a short line with empty strings,
            // which would hide a missing field.
            EXPECT_EQ(separators(value), 15) << line;
            t.levels.push_back({fields(value, 16)});
        } else if (key == "OVERLAY") {
            t.overlays.push_back({value, {}});
        } else if (key == "O_LEVEL") {
            // The expectation doesn't stop the function, so the test for an empty list is repeated
            // below: back() on an empty vector is undefined.
            EXPECT_FALSE(t.overlays.empty()) << "an entry before any overlay";
            EXPECT_EQ(separators(value), 3) << line;
            if (!t.overlays.empty()) t.overlays.back().entries.push_back(fields(value, 4));
        } else {
            // Failing here keeps a misspelt key from dropping its line unnoticed.
            ADD_FAILURE() << "a key the reader ignores: " << key;
        }
    }
    return t;
}

// Directory order is unspecified, so the paths are sorted to give the same sequence on each run.
// Entries aren't filtered by extension, which lets the name test catch a stray file.
std::vector<stdfs::path> templates() {
    std::vector<stdfs::path> out;
    for (const auto& e : stdfs::directory_iterator(kTemplates)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

std::string upper(std::string s) { return upcase(s); }

// Two identifiers conflict when equal, or when the shorter begins or ends the longer.
bool conflict(const std::string& a, const std::string& b) {
    // With equal lengths s is b and l is a, and both comparisons cover the whole string. "L1"
    // conflicts with "L10" and with "AL1", but not with "AL1B". Since l is never the shorter, the
    // subtraction below can't wrap.
    const std::string& s = a.size() < b.size() ? a : b;
    const std::string& l = a.size() < b.size() ? b : a;
    return l.compare(0, s.size(), s) == 0 || l.compare(l.size() - s.size(), s.size(), s) == 0;
}

// Text that is no number gives 0, so a garbled ceiling height fails the check that it is above
// zero.
double real(const std::string& s) { return std::atof(s.c_str()); }

TEST(LevelTemplates, TheSamplesAreLevelTemplatesOfEightCharacterNames) {
    const std::vector<stdfs::path> all = templates();
    // Without a minimum, an empty folder would let the loop pass having checked nothing.
    EXPECT_GE(all.size(), 2u);
    for (const stdfs::path& p : all) {
        EXPECT_EQ(p.extension(), ".lvl") << p;
        EXPECT_LE(p.stem().string().size(), 8u) << p;
    }
}

TEST(LevelTemplates, LevelsAndOverlaysAreWhatTheLevelCommandsAccept) {
    for (const stdfs::path& p : templates()) {
        SCOPED_TRACE(p.filename().string());
        const Template t = read_template(p);
        std::ostringstream header;
        // The '#' lines must equal what the program writes at the head of such a file, with no
        // further comment lines.
        dfl_header(header);
        EXPECT_EQ(t.header, header.str());
        EXPECT_FALSE(t.description.empty());
        ASSERT_GE(t.levels.size(), 2u);
        std::set<std::string> overlay_names;
        // Overlay names are gathered before the levels are looked at, because field 3 of a level
        // refers to them.
        for (const Overlay& o : t.overlays) {
            EXPECT_LE(o.name.size(), 12u) << o.name;
            for (char c : o.name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_');
            overlay_names.insert(o.name);
        }
        // The comparison is strict and in upper case, so it also rules out two names that differ
        // only in case.
        for (std::size_t i = 1; i < t.overlays.size(); ++i)
            EXPECT_LT(upper(t.overlays[i - 1].name), upper(t.overlays[i].name)) << "overlays in name order";
        std::set<std::string> ids;
        for (std::size_t i = 0; i < t.levels.size(); ++i) {
            const std::vector<std::string>& f = t.levels[i].f;
            SCOPED_TRACE(f[0]);
            EXPECT_EQ(f[0], upper(f[0]));
            EXPECT_TRUE(symbol_name_valid(f[0].c_str(), 0, nullptr));
            // Comparing each level with the earlier ones covers every pair once.
            for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(conflict(f[0], t.levels[j].f[0])) << t.levels[j].f[0];
            ids.insert(f[0]);
            EXPECT_TRUE(f[2] == "0" || f[2] == "1") << "mode " << f[2];
            // The overlay name has to match in case as well, since the set holds the names as
            // written.
            EXPECT_TRUE(f[3] == "*CURRENT*" || overlay_names.count(f[3])) << "overlay " << f[3];
            EXPECT_TRUE(f[4] == "*CURRENT*" || f[4] == "*WORLD*" || symbol_name_valid(f[4].c_str(), 0, nullptr));
            // The UCS axes: unit vectors at right angles.
            const double x[3] = {real(f[8]), real(f[9]), real(f[10])}, y[3] = {real(f[11]), real(f[12]), real(f[13])};
            // The squared length is enough here: an axis of 0.6, 0.8, 0 gives 0.36 + 0.64 = 1.
            EXPECT_NEAR(x[0] * x[0] + x[1] * x[1] + x[2] * x[2], 1, 1e-12);
            EXPECT_NEAR(y[0] * y[0] + y[1] * y[1] + y[2] * y[2], 1, 1e-12);
            EXPECT_NEAR(x[0] * y[0] + x[1] * y[1] + x[2] * y[2], 0, 1e-12);
            EXPECT_GT(real(f[15]), 0) << "ceiling height";
        }
        for (const Overlay& o : t.overlays) {
            std::set<std::string> seen;
            for (const auto& e : o.entries) {
                EXPECT_TRUE(ids.count(e[0])) << o.name << ": " << e[0] << " is no level";
                EXPECT_TRUE(seen.insert(e[0]).second) << o.name << ": " << e[0] << " twice";
                for (int k = 1; k < 4; ++k) EXPECT_TRUE(e[k] == "0" || e[k] == "1") << o.name << " " << e[0];
            }
            // The checks above reject unknown and repeated identifiers; this one finds a level the
            // overlay leaves out.
            EXPECT_EQ(seen, ids) << o.name << " sets every level";
        }
    }
}

// Heights are kept in inches: a template laid out in inches has whole inches, one laid out in
// millimetres whole millimetres once converted back.
TEST(LevelTemplates, HeightsAreInchesOfTheUnitTheBuildingWasLaidOutIn) {
    int metric = 0, imperial = 0;
    for (const stdfs::path& p : templates()) {
        SCOPED_TRACE(p.filename().string());
        const Template t = read_template(p);
        // The file name alone tells the unit: a stem ending in "_mm" is metric, any other is
        // imperial.
        const bool mm = p.stem().string().ends_with("_mm");
        (mm ? metric : imperial)++;
        for (const Level& l : t.levels)
            for (int k : {14, 15}) {
                // 3000 mm is kept as 118.110236220472 inches; times 25.4 that is within about
                // 1e-11 of 3000, well inside the tolerance.
                const double v = real(l.f[k]) * (mm ? 25.4 : 1);
                EXPECT_NEAR(v, std::round(v), 1e-9) << l.f[0] << " field " << k + 1;
            }
    }
    // Both kinds must occur, or one of the two conversions would go untested.
    EXPECT_GE(metric, 1);
    EXPECT_GE(imperial, 1);
}

// What is read, written again with the level editor's formats, is the file byte for byte; a
// description holding ";" comes back unchanged.
TEST(LevelTemplates, WritingWhatWasReadGivesTheFileAgain) {
    bool escaped = false;
    for (const stdfs::path& p : templates()) {
        SCOPED_TRACE(p.filename().string());
        const Template t = read_template(p);
        std::ostringstream out;
        dfl_header(out);
        // The order of writing is fixed: header, description, all levels, then each overlay
        // followed by its entries. A file in another order fails even if its content is the same.
        out << dfl_item("DESCRIPTION", t.description);
        for (const Level& l : t.levels) {
            const std::vector<std::string>& f = l.f;
            // fields() has removed the backslashes, so a semicolon found here was an escaped one
            // in the file.
            escaped |= f[1].find(';') != std::string::npos;
            char numbers[512];
            // Numbers go through double and back, so a file must hold them as %.15g prints them:
            // 96.0 would return as 96 and fail. Eleven numbers of at most 22 characters and ten
            // semicolons fit the buffer easily.
            std::snprintf(numbers, sizeof numbers, "%.15g;%.15g;%.15g;%.15g;%.15g;%.15g;%.15g;%.15g;%.15g;%.15g;%.15g",
                          real(f[5]), real(f[6]), real(f[7]), real(f[8]), real(f[9]), real(f[10]), real(f[11]),
                          real(f[12]), real(f[13]), real(f[14]), real(f[15]));
            // The description gets its backslashes back, or its semicolons would split the line
            // into more than 16 fields.
            out << dfl_item("LEVEL", f[0] + ";" + escape_sep(f[1], ';') + ";" +
                                         std::to_string(std::atoi(f[2].c_str())) + ";" + f[3] + ";" + f[4] + ";" +
                                         numbers);
        }
        for (const Overlay& o : t.overlays) {
            out << dfl_item("OVERLAY", o.name);
            for (const auto& e : o.entries)
                out << dfl_item("O_LEVEL", e[0] + ";" + std::to_string(std::atoi(e[1].c_str())) + ";" +
                                               std::to_string(std::atoi(e[2].c_str())) + ";" +
                                               std::to_string(static_cast<int>(real(e[3]))));
        }
        EXPECT_EQ(out.str(), t.raw);
    }
    // Makes sure the escaping was really exercised by at least one sample.
    EXPECT_TRUE(escaped) << "no sample holds a description with \";\"";
}

}  // namespace
