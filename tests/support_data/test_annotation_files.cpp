// The shipped data files of the drafting tools: the default keynote file, read by the keynote
// grammar (a text line ends only at a line beginning "**"); the graphic scale table, whose rows
// give every drawing scale one bar of a plottable length; and the variable lists of the variable
// styles, which name only variables the host knows and, where they are restored, can set.
#include "core/dfl.h"
#include "host/session/sv_table.h"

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

const stdfs::path kDefaults = stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults";

std::vector<std::string> lines_of(const stdfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(line.empty() || line.back() != '\r') << p << ": a CR line end";
        out.push_back(line);
    }
    return out;
}

// ------------------------------------------------------------ keynotes

struct Keynote {
    std::string id;
    std::vector<std::string> text;
};
struct Division {
    std::string name;
    std::vector<Keynote> keynotes;
};

std::string expand_tabs(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '\t' ? std::string(4, ' ') : std::string(1, c);
    return out;
}

// The keynote grammar. `strict` also ends a text at a line whose first or second character is
// "*", and stops the reading there when that line does not begin "**": the reading that a text
// such as "5*6 mm" would cut short.
std::vector<Division> read_keynotes(const std::vector<std::string>& lines, bool strict, bool* stopped = nullptr) {
    std::vector<Division> out;
    Keynote* current = nullptr;
    if (stopped) *stopped = false;
    for (const std::string& line : lines) {
        const bool ends = line.rfind("**", 0) == 0 || (strict && (line.rfind("*", 0) == 0 || (line.size() > 1 && line[1] == '*')));
        if (current && !ends) {
            if (line.empty() || (line[0] == '#' && line.rfind("##", 0) != 0)) continue;
            current->text.push_back(expand_tabs(line.rfind("##", 0) == 0 ? line.substr(1) : line));
            continue;
        }
        if (current && ends && line.rfind("**", 0) != 0) {
            if (stopped) *stopped = true;
            break;
        }
        current = nullptr;
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("***", 0) == 0) {
            out.push_back({line.substr(3), {}});
        } else if (line.rfind("**", 0) == 0) {
            std::string id;
            for (char c : line.substr(2))
                if (c != ' ' && c != '\t') id += c;
            if (out.empty()) out.push_back({"*UNNAMED*", {}});
            out.back().keynotes.push_back({id, {}});
            current = &out.back().keynotes.back();
        }
    }
    return out;
}

TEST(Keynotes, TheDefaultFileReadsWholeIntoDivisionsOfKeynotesWithText) {
    const std::vector<std::string> lines = lines_of(kDefaults / "planx.key");
    const std::vector<Division> divisions = read_keynotes(lines, false);
    ASSERT_GE(divisions.size(), 2u);
    std::set<std::string> ids;
    std::size_t keynotes = 0;
    for (const Division& d : divisions) {
        EXPECT_NE(d.name, "*UNNAMED*") << "a keynote before the first division";
        EXPECT_TRUE(!d.name.empty() && d.name[0] != ' ') << d.name;
        EXPECT_FALSE(d.keynotes.empty()) << d.name;
        for (const Keynote& k : d.keynotes) {
            ++keynotes;
            EXPECT_TRUE(ids.insert(k.id).second) << "repeated id " << k.id;
            EXPECT_LE(k.id.size(), 255u);
            EXPECT_FALSE(k.text.empty()) << k.id;
            for (const std::string& t : k.text) EXPECT_LE(t.size(), 255u) << k.id;
        }
    }
    // Every "**" line of the file is a keynote that was read.
    EXPECT_EQ(keynotes, static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                  return l.rfind("**", 0) == 0 && l.rfind("***", 0) != 0;
              })));
}

TEST(Keynotes, TheDefaultFileHoldsEveryCaseOfTheTextGrammar) {
    const std::vector<std::string> lines = lines_of(kDefaults / "planx.key");
    const std::vector<Division> divisions = read_keynotes(lines, false);
    std::map<std::string, std::vector<std::string>> text;
    for (const Division& d : divisions)
        for (const Keynote& k : d.keynotes) text[k.id] = k.text;
    bool escaped = false, tab = false, comment = false, second_star = false;
    for (const std::string& l : lines) {
        tab |= l.find('\t') != std::string::npos;
        second_star |= l.size() > 1 && l[1] == '*' && l[0] != '*';
    }
    for (const auto& [id, t] : text)
        for (const std::string& line : t) escaped |= line[0] == '#';
    // A comment line inside a keynote's text is not part of it.
    for (std::size_t i = 1; i < lines.size(); ++i)
        comment |= lines[i][0] == '#' && lines[i].rfind("##", 0) != 0 && !lines[i - 1].empty() && lines[i - 1][0] != '#';
    EXPECT_TRUE(escaped) << "a text line beginning \"##\" for one beginning \"#\"";
    EXPECT_TRUE(tab) << "a text line with a tab";
    EXPECT_TRUE(comment) << "a comment within a keynote's text";
    EXPECT_TRUE(second_star) << "a text line whose second character is \"*\"";

    // Read the strict way, that line would end the reading and lose the keynotes after it.
    bool stopped = false;
    std::size_t strict = 0, whole = 0;
    for (const Division& d : read_keynotes(lines, true, &stopped)) strict += d.keynotes.size();
    for (const Division& d : divisions) whole += d.keynotes.size();
    EXPECT_TRUE(stopped);
    EXPECT_LT(strict, whole);
}

// ------------------------------------------------------------ graphic scales

struct ScaleRow {
    double low, high, bar;
};

std::map<std::string, std::vector<ScaleRow>> scale_rows() {
    std::map<std::string, std::vector<ScaleRow>> out;
    for (const std::string& line : lines_of(kDefaults / "gscale.dft")) {
        if (line.empty() || line[0] == '#') continue;
        std::string key, value;
        split_key_value(line, key, value);
        EXPECT_TRUE(key == "VI" || key == "VM") << line;
        std::vector<double> f;
        std::stringstream s(value);
        for (std::string part; std::getline(s, part, ';');) {
            char* end = nullptr;
            f.push_back(std::strtod(part.c_str(), &end));
            EXPECT_EQ(*end, '\0') << line;
        }
        EXPECT_EQ(f.size(), 3u) << line;
        f.resize(3);
        out[key].push_back({f[0], f[1], f[2]});
    }
    return out;
}

TEST(GraphicScales, EveryDrawingScaleHasOneBarOfAPlottableLength) {
    auto rows = scale_rows();
    // The usual drawing scales of each system, and the plotted length the bar of 20 units may
    // have at them (inches, millimetres).
    const struct {
        const char* key;
        std::vector<double> scales;
        double shortest, longest;
    } systems[] = {
        {"VI", {1, 2, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192, 240, 360, 480, 600, 720, 960, 1200, 2400, 4800},
         4, 10},
        {"VM", {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 1250, 2000, 2500, 5000, 10000}, 100, 200},
    };
    for (const auto& sys : systems) {
        const auto& r = rows[sys.key];
        ASSERT_FALSE(r.empty()) << sys.key;
        EXPECT_EQ(r.front().low, 0) << sys.key;
        for (std::size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r[i].low, r[i - 1].high) << sys.key << " row " << i;
        EXPECT_GE(r.back().high, 1e9) << sys.key;
        for (double v = 1; v <= 1e6; v *= 1.5) {  // the first row whose range holds v is the only one
            int matches = 0;
            for (const ScaleRow& row : r) matches += row.low < v && v <= row.high;
            EXPECT_EQ(matches, 1) << sys.key << " " << v;
        }
        for (double v : sys.scales) {
            auto it = std::find_if(r.begin(), r.end(), [&](const ScaleRow& row) { return row.low < v && v <= row.high; });
            ASSERT_NE(it, r.end());
            const double plotted = 20 * it->bar / v;
            EXPECT_TRUE(plotted >= sys.shortest && plotted <= sys.longest) << sys.key << " 1:" << v << " " << plotted;
        }
    }
}

// ------------------------------------------------------------ variable lists

std::vector<std::string> names_of(const char* file) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(kDefaults / file)) {
        if (is_blank_line(line) || line[0] == '#') continue;
        EXPECT_EQ(line.find_first_of(" \t"), std::string::npos) << file << ": " << line;
        out.push_back(line);
    }
    return out;
}

TEST(VariableLists, EveryNameIsAHostVariableAndTheRestoredOnesCanBeSet) {
    const struct {
        const char* file;
        bool restored;
        const char* prefix;
    } lists[] = {{"allvars.dft", false, ""}, {"sysvars.dft", true, ""}, {"dimvars.dft", true, "dim"}};
    std::map<std::string, std::set<std::string>> listed;
    for (const auto& l : lists) {
        SCOPED_TRACE(l.file);
        const auto names = names_of(l.file);
        EXPECT_FALSE(names.empty());
        for (const std::string& n : names) {
            EXPECT_TRUE(listed[l.file].insert(n).second) << "repeated " << n;
            const planx::host::SvDef* def = planx::host::sv_find(n);
            ASSERT_NE(def, nullptr) << n << " is not a host variable";
            EXPECT_EQ(n.rfind(l.prefix, 0), 0u) << n;
            // The dimension style is saved with the overrides and skipped when they are restored.
            if (l.restored && n != "dimstyle") {
                EXPECT_EQ(def->flags & planx::host::kSvReadOnly, 0u) << n << " is read-only";
            }
        }
    }
    for (const char* f : {"sysvars.dft", "dimvars.dft"})
        for (const std::string& n : listed[f]) EXPECT_TRUE(listed["allvars.dft"].count(n)) << n << " is not printed";
    for (const std::string& n : listed["sysvars.dft"]) EXPECT_NE(n.rfind("dim", 0), 0u) << n << " belongs to the DV style";
}

}  // namespace
