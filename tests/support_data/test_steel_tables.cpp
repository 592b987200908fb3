// The section tables of the steel tool, read as the tool reads them: every line has the fields of
// its kind, names a block the host accepts, and gives an outline that can be drawn with its
// fillets; the W8X31 line is that of the tool's worked example.
#include "core/dfl.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kSteel = stdfs::path(PLANX_SOURCE_DIR) / "support" / "steel";

enum class Kind { SBeam, WBeam, Angle, Channel };

struct TableFile {
    const char* file;
    Kind kind;
    int fields;
};
const TableFile kTables[] = {
    {"sbeams.txt", Kind::SBeam, 8},
    {"wbeams.txt", Kind::WBeam, 9},
    {"lbeams.txt", Kind::Angle, 6},
    {"cbeams.txt", Kind::Channel, 6},
};

using Row = std::vector<std::string>;

// Lines of at most 498 characters; "#" and blank lines skipped; exactly n fields at "," with
// blanks and tabs removed.
std::vector<Row> read_table(const TableFile& t) {
    std::ifstream in(kSteel / t.file, std::ios::binary);
    EXPECT_TRUE(in) << t.file;
    std::vector<Row> rows;
    std::string line;
    while (dfl_read_line(in, line)) {
        EXPECT_NE(line.back(), '\r') << t.file;
        EXPECT_EQ(line.back(), '\n') << t.file << ": a line longer than the reader takes";
        if (line[0] == '#' || is_blank_line(line)) continue;
        if (line.back() == '\n') line.pop_back();
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), t.fields - 1) << t.file << ": " << line;
        char* f[9] = {};
        split_fields(line, f, t.fields, ',', 1);
        Row r;
        for (int i = 0; i < t.fields; ++i) r.push_back(f[i] ? f[i] : "");
        fields_free(f, t.fields);
        rows.push_back(r);
    }
    return rows;
}

double num(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    EXPECT_TRUE(!s.empty() && *end == '\0') << "\"" << s << "\" is no number";
    return v;
}

TEST(SteelTables, EveryLineNamesABlockAndGivesItsDimensions) {
    for (const TableFile& t : kTables) {
        SCOPED_TRACE(t.file);
        const std::vector<Row> rows = read_table(t);
        EXPECT_GE(rows.size(), 15u) << "a series an engineer looks for";
        std::set<std::string> names;
        for (const Row& r : rows) {
            SCOPED_TRACE(r[0]);
            EXPECT_TRUE(symbol_name_valid(r[0].c_str(), 0, nullptr)) << "not a block name";
            EXPECT_TRUE(names.insert(r[0]).second) << "listed twice";
            for (int i = 2; i < t.fields; ++i) EXPECT_GT(num(r[i]), 0) << "field " << i + 1;
            // The block is named after the designation: the whole depth, then the second number.
            std::string second = r[3];
            std::replace(second.begin(), second.end(), '.', '_');
            const std::string depth = std::to_string(static_cast<int>(num(r[2])));
            EXPECT_EQ(r[0].substr(1, depth.size() + 1 + second.size()), depth + "X" + second);
        }
    }
}

// The outline is drawn by filleting its corners; each fillet needs room on both lines it joins.
TEST(SteelTables, EveryOutlineHasRoomForItsFillets) {
    for (const TableFile& t : kTables)
        for (const Row& r : read_table(t)) {
            SCOPED_TRACE(r[0]);
            switch (t.kind) {
            case Kind::SBeam:
            case Kind::WBeam: {
                const bool w = t.kind == Kind::WBeam;
                const double d = num(r[w ? 4 : 2]), tw = num(r[w ? 5 : 4]), b = num(r[w ? 6 : 5]),
                             tf = num(r[w ? 7 : 6]);
                // The flange outstand takes the web fillet (radius tf) and, on S beams, the tip
                // fillet (tf - 0.001); the clear web takes two web fillets.
                const double outstand = (b - tw) / 2;
                EXPECT_GT(outstand, w ? tf : 2 * tf - 0.001);
                EXPECT_GT(d - 2 * tf, 2 * tf);
                break;
            }
            case Kind::Channel: {
                const double d = num(r[2]), th = num(r[4]), b = num(r[5]);
                EXPECT_GT(b - th, 2 * th - 0.001);  // flange: web fillet and tip fillet
                EXPECT_GT(d - 2 * th, 2 * th);      // web: the two web fillets
                break;
            }
            case Kind::Angle: {
                const double leg = num(r[2]), other = num(r[3]), th = num(r[4]);
                EXPECT_GE(leg, other) << "long leg first";
                EXPECT_GT(other - th, 2 * th - 0.001);
                EXPECT_GT(leg - th, 2 * th - 0.001);
                break;
            }
            }
        }
}

TEST(SteelTables, TheWorkedExampleLineIsListed) {
    const Row want{"W8X31", "x", "8", "31", "8.00", "0.285", "7.995", "0.435", "0.4375"};
    bool found = false;
    for (const Row& r : read_table(kTables[1]))
        if (r[0] == "W8X31") {
            found = true;
            EXPECT_EQ(r, want);
        }
    EXPECT_TRUE(found);
}

}  // namespace
