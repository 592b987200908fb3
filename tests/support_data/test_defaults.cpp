// The shipped defaults files of walls, doors, windows, custom openings, stairs, roofs, parallel
// lines, area boundaries and reports: each is found where the program looks for it, opens with the
// data-file header, writes every line as the data-file writer does, and the core's reader takes
// back every key, in order, with its value.
#include "core/dfl.h"
#include "core/nlist.h"
#include "core/rundefs.h"
#include "drawing/props.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kDefaults = stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults";

// One line as its owner gives it: a pair of lengths (inches, then millimetres), or a single value.
struct Item {
    const char* key;
    const char* value;  // a single value, or null for a pair
    double imperial = 0, metric = 0;
};
Item pair(const char* key, double imperial, double metric) { return {key, nullptr, imperial, metric}; }
Item one(const char* key, const char* value) { return {key, value}; }

struct DefaultsFile {
    const char* name;
    int running_id;  // 0: a support file of its own, not a running-defaults file
    std::vector<Item> items;
};

const std::vector<DefaultsFile>& shipped_files() {
    static const std::vector<DefaultsFile> files{
        {"wall_lay.dfl",
         0,
         {one("BLINE_FSTR", "%s_BLINE"), one("HDR_FSTR", "%s_HEAD"), one("SILL_FSTR", "%s_SILL"),
          one("BLINE_COLOR", "1")}},
        {"walladd.dfl", 5005, {pair("START_HT", 96, 3000), pair("END_HT", 96, 3000)}},
        {"wall_dim.dfl",
         5013,
         {one("OVERALL", "1"), one("JOGS", "1"), one("WALLS", "1"), one("CLOSING", "1"), one("OPENINGS", "1"),
          one("ORIENTATION", "400"), one("ROTATION", "0"), one("OPENING_REF", "404")}},
        {"dooradd.dfl",
         5003,
         {pair("HEIGHT", 80, 2100), pair("WIDTH", 30, 800), pair("WIDTH2", 15, 400), pair("HDR_DIST", 80, 2100),
          pair("OFFSET", 0, 0), pair("OFFSET_INWALL", 0, 0), pair("SPRING", 30, 800), one("OPENPCT", "50"),
          one("JUSTIF", "2"), one("HDR_TOG", "1"), one("OFFSET_TOG", "0"), pair("SCHEM_THICKNESS", 0.0325, 0.1)}},
        {"winadd.dfl",
         5002,
         {pair("HEIGHT", 60, 1600), pair("WIDTH", 60, 1200), pair("HDR_DIST", 80, 2500), pair("OFFSET", 0, 0),
          pair("OFFSET_IW", 0, 0), pair("SPRING", 30, 800), one("JUSTIF", "2"), one("HDR_TOG", "1"),
          one("OFFSET_TOG", "0"), pair("AR_MULL_WD", 4, 100), pair("AR_MIN_WD", 6, 150), pair("AR_F2F_HT", 120, 3000),
          one("AR_FLR_COUNT", "1")}},
        {"cstmadd.dfl",
         5007,
         {pair("HEIGHT", 80, 2100), pair("WIDTH", 30, 800), pair("THICKNESS", 1.75, 50), pair("HDR_DIST", 80, 2100),
          pair("OFFSET", 0, 0), one("OPENING_ONLY", "0"), pair("OFFSET_IW", 0, 0), pair("SPRING", 15, 400),
          one("BLOCK", ""), one("TYPE", "1"), one("SCALE", "0"), one("HDR_TOG", "1"), one("OFFSET_TOG", "0"),
          one("JUSTIF", "2")}},
        {"stairadd.dfl",
         5004,
         {pair("TOTAL_RISE", 120, 3050), pair("TREAD_RUN", 10, 250), one("DIRECTION", "0"), one("TOTAL_RISERS", "17"),
          pair("MAX_TREAD_RISE", 9, 220), pair("MIN_TREAD_RISE", 4, 75), pair("MAX_TREAD_RUN", 18, 500),
          pair("MIN_TREAD_RUN", 9, 75), pair("MIN_STAIR_WIDTH", 24, 600)}},
        {"parll.dfl", 5014, {pair("WIDTH", 6, 50), one("JUSTIF", "501")}},
        {"areabnd.dfl",
         5015,
         {one("USER", "0"), one("BASELINES", "1"), one("WALLS", "1"), one("HEADERS", "0"), one("DOORS", "0"),
          one("WINDOWS", "0"), one("OPENINGS", "0"), one("ASSOCTAG", "1")}},
        {"rep_add.dfl",
         5016,
         {one("USER", "1"), one("WALLS", "0"), one("DOORS", "0"), one("WINDOWS", "0"), one("OPENINGS", "0"),
          one("AREABND", "0"), one("ALL", "0"), one("OUTPUT_TYPE", "0")}},
        {"rep_page.dfl", 0, {pair("PAGE_LEN", 0, 0), pair("PAGE_GAP", 1, 10)}},
        // The roof components follow as the component writer writes them (checked below).
        {"roofs.dfl",
         5000,
         {pair("RISE_1", 6, 30), pair("RISE_2", 6, 30), pair("RISE_3", 6, 30), pair("RISE_4", 6, 30),
          pair("RUN", 12, 100), pair("EAVE", 18, 700), pair("GABLE", 24, 700), pair("FASCIA", 5.5, 250),
          pair("RAFTER", 3.5, 300), pair("WALL", 6, 150), one("TYPE", "1"), one("SOFFITS", "0"), one("INTERIOR", "0")}},
    };
    return files;
}

struct Line {
    std::string text, key, value;
};

// The file's item lines as every reader of the program takes them: comments and blank lines
// skipped, each line split into its key and value.
std::vector<Line> read_items(const stdfs::path& p, std::string* header) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    std::vector<Line> out;
    std::string line;
    while (dfl_read_line(in, line)) {
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line[0] == '#') {
            *header += line + "\n";
            continue;
        }
        if (is_blank_line(line)) continue;
        Line l{line, "", ""};
        split_key_value(line, l.key, l.value);
        out.push_back(l);
    }
    return out;
}

std::string dfl_header_text() {
    std::ostringstream s;
    dfl_header(s);
    return s.str();
}

std::string g15(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

TEST(Defaults, EveryShippedFileReadsBackWithEveryKey) {
    for (const DefaultsFile& f : shipped_files()) {
        SCOPED_TRACE(f.name);
        std::string header;
        std::vector<Line> lines = read_items(kDefaults / f.name, &header);
        EXPECT_EQ(header, dfl_header_text());
        ASSERT_GE(lines.size(), f.items.size());
        for (std::size_t i = 0; i < f.items.size(); ++i) {
            const Item& want = f.items[i];
            const Line& got = lines[i];
            EXPECT_EQ(got.key, want.key) << "line " << i;
            if (want.value) {
                EXPECT_EQ(got.value, want.value) << want.key;
                EXPECT_EQ(got.text + "\n", dfl_item(want.key, want.value));
                continue;
            }
            std::string imperial, metric;
            split_pair(got.value, imperial, metric);
            EXPECT_DOUBLE_EQ(std::stod(imperial), want.imperial) << want.key;
            EXPECT_DOUBLE_EQ(std::stod(metric), want.metric) << want.key;
            EXPECT_EQ(got.text + "\n", dfl_item(want.key, "[" + g15(want.imperial) + "][" + g15(want.metric) + "]"));
        }
        const std::size_t components = std::string(f.name) == "roofs.dfl" ? 5 : 0;
        EXPECT_EQ(lines.size(), f.items.size() + components) << "lines beyond the owner's";
    }
}

TEST(Defaults, TheRoofComponentsAreTheRoofToolsOwnInNameOrder) {
    // The five components of the roof working record, as the component writer writes them.
    const ads_point part_marks = {999.999, 0, 777.777}, assembly_marks = {0, 888.888, 666.666};
    nlist* props = nullptr;
    const struct {
        const char* name;
        const char* group;
        int mode, color;
        double id;
        const ads_real* marks;
    } parts[] = {{"Fascia", "NONE", 1, 256, 6000, part_marks},
                 {"Roof Exterior", "NONE", 1, 256, 6001, part_marks},
                 {"Roof Interior", "NONE", 1, 256, 6002, part_marks},
                 {"Soffit", "NONE", 1, 256, 6003, part_marks},
                 {"*ASSEMBLY*", "Roof", 0, 7, 6004, assembly_marks}};
    for (const auto& p : parts)
        nlist_insert(&props,
                     props_node_new(p.name, p.mode, p.group, "0", p.color, "CONTINUOUS", "BYLAYER", p.id, p.marks),
                     NLIST_STR1_UP);
    std::ostringstream want;
    props_write(want, props);
    nlist_free(&props);

    std::string header, got;
    for (const Line& l : read_items(kDefaults / "roofs.dfl", &header))
        if (l.key == "PROPS") got += l.text + "\n";
    EXPECT_EQ(got, want.str());
}

TEST(Defaults, TheRunningDefaultsAreWhereTheProgramLooksForThem) {
    nlist* registry = nullptr;
    dfl_registry_init(&registry);
    for (const DefaultsFile& f : shipped_files()) {
        if (!f.running_id) continue;
        const nlist* n = nlist_find_index(registry, f.running_id);
        ASSERT_NE(n, nullptr) << f.name;
        EXPECT_STREQ(n->STR3, f.name);
        EXPECT_TRUE(stdfs::exists(kDefaults / n->STR3)) << n->STR3;
    }
    nlist_free(&registry);
}

}  // namespace
