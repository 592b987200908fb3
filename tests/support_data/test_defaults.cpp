// The shipped defaults files of walls, doors, windows, custom openings, stairs, roofs, the views,
// the layout generators, parallel lines, area boundaries and reports: each is found where the
// program looks for it, opens with the data-file header, writes every line as the data-file writer
// does, and the core's reader takes back every key, in order, with its value.
#include "core/dfl.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/rundefs.h"
#include "drawing/props.h"
#include "roofs/roof_defaults.h"
#include "roofs/roof_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// PLANX_SOURCE_DIR comes from the build, so the tests read the files in the source tree, whatever
// folder they run from.
const stdfs::path kDefaults = stdfs::path(PLANX_SOURCE_DIR) / "support" / "defaults";

// One line as its owner gives it: a pair of lengths (inches, then millimetres), or a single value.
struct Item {
    // Keys need not be unique within a file: PROPS, BUBBLE_BLK and FIXTURE_ICON repeat, which is
    // why items are matched by position and not looked up by key.
    const char* key;
    const char* value;  // a single value, or null for a pair
    // Read only when value is null; a single value leaves both at 0.
    double imperial = 0, metric = 0;
};
// The null value is what marks an item as a pair. An empty text is still a single value, so
// one("BLOCK", "") and pair("OFFSET", 0, 0) take different branches in the read-back test.
Item pair(const char* key, double imperial, double metric) { return {key, nullptr, imperial, metric}; }
Item one(const char* key, const char* value) { return {key, value}; }

// The texts of the items below live as long as the test program.
const char* keep(std::string s) {
    // Each text sits in its own heap object because the vector moves its elements as it grows. A
    // short std::string may store its characters inside itself, so holding the strings directly
    // would leave earlier c_str() pointers dangling after a reallocation.
    static std::vector<std::unique_ptr<std::string>> kept;
    kept.push_back(std::make_unique<std::string>(std::move(s)));
    return kept.back()->c_str();
}

// A fixture of the toilet and urinal lists: no text, its plan and 3D blocks and slides of library
// "15" and its height above the floor.
Item icon(const char* stem, double inches, double mm) {
    // The heights are formatted with the same %.15g as g15, so whole numbers carry no decimals.
    // Two such numbers and their commas stay under 50 characters, well within the buffer.
    char heights[64];
    std::snprintf(heights, sizeof heights, ",%.15g,%.15g", inches, mm);
    const std::string s = stem;
    // The value opens with a comma because its first field, the text, is empty. For example,
    // icon("urn01", 24, 600) gives
    // ",^/15/15purn01,^/15(15purn01),^/15/15zurn01,^/15(15zurn01),24,600". The whole is a single
    // value, so the read-back test compares it as text and never parses the heights.
    return one("FIXTURE_ICON",
               keep(",^/15/15p" + s + ",^/15(15p" + s + "),^/15/15z" + s + ",^/15(15z" + s + ")" + heights));
}

// The stall sizes of both stall commands, in their order in the file.
std::vector<Item> stall_sizes(const double (&v)[11][2]) {
    // Row i of the sizes belongs to key i here, so the two orders must change together. The array
    // bound rejects a twelfth row at compile time, but a missing row is filled with zeros and
    // shows up only as a mismatch with the file.
    const char* keys[] = {"STALL_LEN",     "STALL_MAX_LEN", "STALL_MIN_LEN", "STALL_WID",
                          "STALL_MAX_WID", "STALL_MIN_WID", "STALL_HT",      "STALL_MAX_HT",
                          "STALL_MIN_HT",  "STALL_THICK",   "STALL_FLR_GAP"};
    std::vector<Item> out;
    // Column 0 is inches and column 1 millimetres. The first toilet row {60, 1500} becomes
    // pair("STALL_LEN", 60, 1500).
    for (int i = 0; i < 11; ++i) out.push_back(pair(keys[i], v[i][0], v[i][1]));
    return out;
}

// Lets a file's list mix hand-written items with the rows of stall_sizes.
template <class... Lists>
std::vector<Item> joined(Lists... lists) {
    // The comma fold appends the lists strictly from left to right, so the argument order is the
    // line order expected in the file.
    std::vector<Item> out;
    (out.insert(out.end(), lists.begin(), lists.end()), ...);
    return out;
}

// What one shipped file must contain. The items are its leading lines in file order; lines beyond
// them must be accounted for in the read-back test's count, as the roof components are.
struct DefaultsFile {
    // Relative to kDefaults, and for a running-defaults file also the name the registry must give
    // for its id.
    const char* name;
    int running_id;  // 0: a support file of its own, not a running-defaults file
    std::vector<Item> items;
};

// The table that drives both the read-back test and the registry test: a new defaults file is
// covered once it has a row here. It is built on first use and kept, so the texts icon() hands to
// keep() are made once and the returned reference stays valid.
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
        {"proj3d2d.dfl",
         5010,
         {one("CREATE_INSERT", "1"), one("INSERT_NAME", ""), one("LOCATION", "0"), one("TM1_SCALE", "1"),
          one("TM0_MS_SCALE", "1"), one("TM0_PS_SCALE", "1"), one("CREATE_DWG", "0"), one("DWG_NAME", ""),
          one("HIDE", "1"), one("OPTIMIZATION", "6")}},
        {"sldshw.dfl", 5011, {one("DIR", ""), one("OUTPUT_VIEW", "3")}},
        // Metric stall sizes in keeping with the imperial ones (the stall width above its minimum).
        {"parking.dfl",
         5006,
         {pair("STALL_LEN", 216, 5500), pair("STALL_MAX_LEN", 1200, 30500), pair("STALL_MIN_LEN", 96, 2400),
          pair("STALL_WID", 108, 2700), pair("STALL_MAX_WID", 192, 4900), pair("STALL_MIN_WID", 36, 900),
          pair("STALL_THICK", 4, 100)}},
        {"toilets.dfl", 5009,
         joined(std::vector<Item>{one("FIXTURE_BLKNAME", "^/15/15ptoi06,^/15/15ztoi06"),
                                  one("STALL_BLKNAME", "^/15/15ptsp04,^/15/15ztsp04"),
                                  one("SEAT_BLKNAME", "^/10/10pbac12,^/10/10zbac12"),
                                  one("TP_BLKNAME", "^/10/10pbac01,^/10/10zbac01"),
                                  one("STR_BLKNAME", "^/15/15ptrl01,^/15/15ztrl01"),
                                  one("RND_BLKNAME", "^/15/15ptrl02,^/15/15ztrl02"),
                                  one("DOOR_BLKNAME", "^/15/15ptsd03,^/15/15ztsd03")},
                stall_sizes({{60, 1500},
                             {240, 6100},
                             {36, 900},
                             {36, 900},
                             {120, 3050},
                             {20, 500},
                             {60, 1500},
                             {200, 5100},
                             {36, 900},
                             {1, 25},
                             {12, 300}}),
                std::vector<Item>{pair("TP_HT", 18, 450),
                                  pair("TP_WALL_OFFSET", 20, 500),
                                  pair("SEAT_HT", 36, 900),
                                  pair("DOOR_WIDTH", 30, 750),
                                  pair("RAIL_DIA", 2, 50),
                                  pair("MAX_RAIL_DIA", 10, 250),
                                  pair("MIN_RAIL_DIA", 0.5, 12),
                                  pair("RAIL_HT", 32, 800),
                                  pair("MAX_RAIL_HT", 60, 1500),
                                  pair("MIN_RAIL_HT", 24, 580),
                                  pair("RAIL_WID", 30, 750),
                                  pair("RAIL_LEN", 36, 900),
                                  pair("RAIL_DEPTH", 4, 100),
                                  one("SEAT_DISPENSER", "1"),
                                  one("TP_DISPENSER", "1"),
                                  one("HANDICAP", "0"),
                                  icon("bdt01", 0, 0),
                                  icon("toi01", 0, 0),
                                  icon("toi02", 0, 0),
                                  icon("toi03", 0, 0),
                                  icon("toi04", 0, 0),
                                  icon("toi05", 0, 0),
                                  icon("toi06", 0, 0),
                                  icon("toi07", 0, 0),
                                  icon("toi08", 0, 0),
                                  icon("toi09", 0, 0),
                                  icon("toi10", 0, 0),
                                  icon("toi11", 0, 0),
                                  icon("toi12", 0, 0)})},
        {"urinals.dfl", 5008,
         joined(std::vector<Item>{one("FIXTURE_BLKNAME", "^/15/15purn02,^/15/15zurn02"),
                                  one("STALL_BLKNAME", "^/15/15ptsp04,^/15/15ztsp04")},
                stall_sizes({{18, 450},
                             {36, 900},
                             {6, 150},
                             {30, 750},
                             {192, 4800},
                             {12, 300},
                             {60, 1500},
                             {200, 5100},
                             {36, 900},
                             {1, 25},
                             {12, 300}}),
                std::vector<Item>{icon("urn01", 24, 600), icon("urn02", 0, 0), icon("urn04", 24, 600),
                                  icon("urn05", 0, 0), icon("urn06", 24, 600)})},
        {"colgrid.dfl",
         5001,
         {pair("BAY_WD", 240, 6000), pair("COL_DIA", 24, 600), pair("COL_LEN", 24, 600), pair("COL_WD", 24, 600),
          pair("COL_SCALE", 1, 1), pair("COL_THICK", 96, 3000), one("DIM_BAYS", "1,1"), one("INS_BUBS", "1,1"),
          one("COL_TYPE", "0"), one("LABEL_TYPE", "0,0"), one("LABEL_ORDER", "0,0"), one("LABEL_NUM", "1,1"),
          one("LABEL_LET", "A,A"), one("EXCLUDE_IO", "1,1"), one("BUB_NAME", "01psgb01,01psgb01"),
          // The six components follow (checked below), then the bubble blocks.
          one("PROPS", "*ASSEMBLY*,0,Column_grid,0,7,CONTINUOUS,BYLAYER,6015"),
          one("PROPS", "Bay Lines,2,NONE,0,0,CENTER,BYLAYER,6010"),
          one("PROPS", "Bubble Text,2,NONE,0,0,CONTINUOUS,BYLAYER,6013"),
          one("PROPS", "Bubbles,2,NONE,0,0,CONTINUOUS,BYLAYER,6012"),
          one("PROPS", "Columns,2,NONE,0,0,CONTINUOUS,BYLAYER,6011"),
          one("PROPS", "Dimensions,2,NONE,0,0,CONTINUOUS,BYLAYER,6014"),
          one("BUBBLE_BLK", "01psgb01,^/01(01psgb01),^/01"), one("BUBBLE_BLK", "01psgb02,^/01(01psgb02),^/01"),
          one("BUBBLE_BLK", "01psgb03,^/01(01psgb03),^/01")}},
        // The current folder and the new index in "nav" are where the generator runs: empty here,
        // so that it takes them where it runs.
        {"navgen.dfl",
         5012,
         {one("PROCESS_DIR", ""),
          one("INDEX", ""),
          one("DIV", "New"),
          one("GRP", "New"),
          one("BLK_USE_PATH", "0"),
          one("BLK_USE_PREFIX", "0"),
          one("BLK_PREFIX", ""),
          one("BLK_DIR", ""),
          one("BLK_VIEW", "1"),
          one("HEIGHT_OFF", "0"),
          one("BLK_AL_GROUP", ""),
          one("BLK_FUNC_TYPE", "1"),
          one("BLK_TYPE", "0"),
          one("UNIT", "in"),
          one("ALLOW_ROTATE", "1"),
          one("ALLOW_FLIP", "1"),
          one("ATTRIB_ROT", "0"),
          one("REPEAT", "0"),
          one("ATTRIB_STYLE", "0"),
          one("TBL_USE_PATH", "0"),
          one("TBL_USE_PREFIX", "0"),
          one("TBL_PREFIX", ""),
          one("TBL_PATH", ""),
          one("TBL_FILE", ""),
          one("TBL_TAG", ""),
          one("SLD_USE_PATH", "0"),
          one("SLD_USE_PREFIX", "0"),
          one("SLD_PREFIX", ""),
          one("SLD_DIR", ""),
          one("SLD_HIDE", "1"),
          one("SLD_CREATE_SLB", "1"),
          one("SLD_SLBNAME", ""),
          one("DATA_USE_PATH", "0"),
          one("DATA_USE_PREFIX", "0"),
          one("DATA_PREFIX", ""),
          one("DATA_NVI", ""),
          one("DATA_DESC", "This is a new block."),
          one("NVD_USE_PREFIX", "0"),
          one("NVD_PREFIX", ""),
          one("NVD_PATH", ""),
          one("NVD_FILE", ""),
          one("NVD_TAG", "")}},
    };
    return files;
}

// The text is the whole line without its newline, kept beside the split parts so that a test can
// check both what a reader gets and how the line was written.
struct Line {
    std::string text, key, value;
};

// The file's item lines as every reader of the program takes them: comments and blank lines
// skipped, each line split into its key and value.
std::vector<Line> read_items(const stdfs::path& p, std::string* header) {
    // Binary mode hands the line ends to dfl_read_line as they are stored, with no translation by
    // the platform.
    std::ifstream in(p, std::ios::binary);
    // A gtest ASSERT needs a function returning void, so a file that fails to open is only
    // recorded here. The read-back test stops later, when it finds fewer lines than items.
    EXPECT_TRUE(in) << p;
    std::vector<Line> out;
    std::string line;
    while (dfl_read_line(in, line)) {
        // The last line of a file may lack its newline, hence the test before removing it.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        // Only a # in the first column makes a comment; one further along stays part of the item.
        // Comment lines are appended to the caller's string with their newline put back, so it
        // must not be null and should start empty.
        if (!line.empty() && line[0] == '#') {
            *header += line + "\n";
            continue;
        }
        if (is_blank_line(line)) continue;
        Line l{line, "", ""};
        // The split works on the line already stored in l, leaving the text whole for the
        // comparison with the writer's output.
        split_key_value(line, l.key, l.value);
        out.push_back(l);
    }
    return out;
}

// Takes the header from the writer itself, so a change to its wording has to reach the shipped
// files too, and no second copy is kept here.
std::string dfl_header_text() {
    std::ostringstream s;
    dfl_header(s);
    return s.str();
}

// The number as it stands between the brackets of a pair: 96 gives "96", 5.5 gives "5.5" and
// 0.0325 gives "0.0325", without the padding zeros std::to_string would add.
std::string g15(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Each line is checked twice: its parsed key and value against the table, then its whole text
// against dfl_item. The second check catches differences in spacing or number format that parsing
// would forgive.
TEST(Defaults, EveryShippedFileReadsBackWithEveryKey) {
    for (const DefaultsFile& f : shipped_files()) {
        SCOPED_TRACE(f.name);
        std::string header;
        std::vector<Line> lines = read_items(kDefaults / f.name, &header);
        // The string holds every comment line of the file, not just those at the top, so a comment
        // added further down fails here as well.
        EXPECT_EQ(header, dfl_header_text());
        // The loop below indexes lines by item number, so a short file must stop the test here.
        // This leaves the whole test, and the files after it in the table are not checked in that
        // run.
        ASSERT_GE(lines.size(), f.items.size());
        // Comparison is by position: a line added or dropped in the middle shifts all that follow
        // and reports each of them.
        for (std::size_t i = 0; i < f.items.size(); ++i) {
            const Item& want = f.items[i];
            const Line& got = lines[i];
            EXPECT_EQ(got.key, want.key) << "line " << i;
            // Tests the pointer, not the text, so items with an empty value are compared here too.
            if (want.value) {
                EXPECT_EQ(got.value, want.value) << want.key;
                EXPECT_EQ(got.text + "\n", dfl_item(want.key, want.value));
                continue;
            }
            std::string imperial, metric;
            // Divides a value such as "[96][3000]" into "96" and "3000".
            split_pair(got.value, imperial, metric);
            // std::stod throws when a half holds no number, which ends the test as a failure.
            EXPECT_DOUBLE_EQ(std::stod(imperial), want.imperial) << want.key;
            EXPECT_DOUBLE_EQ(std::stod(metric), want.metric) << want.key;
            // Rebuilds the pair in its written form: pair("FASCIA", 5.5, 250) must stand in the
            // file as dfl_item writes FASCIA with "[5.5][250]".
            EXPECT_EQ(got.text + "\n", dfl_item(want.key, "[" + g15(want.imperial) + "][" + g15(want.metric) + "]"));
        }
        // The five roof PROPS lines are only counted here; their content has its own test. The
        // column grid needs no allowance because its components are among its items, so roofs.dfl
        // must have 13 + 5 = 18 lines and other files exactly their items.
        const std::size_t components = std::string(f.name) == "roofs.dfl" ? 5 : 0;
        EXPECT_EQ(lines.size(), f.items.size() + components) << "lines beyond the owner's";
    }
}

// Builds the component list through the same calls that make property nodes and writes it with
// props_write, then compares the result with the PROPS lines of the file. The strings in the table
// above are thus checked against the writer as well as against the file.
TEST(Defaults, TheComponentsAreTheToolsOwnInNameOrder) {
    // The components of the column grid working record, as the component writer writes them.
    const ads_point part_marks = {999.999, 0, 777.777}, assembly_marks = {0, 888.888, 666.666};
    // Group comes before mode here, while props_node_new takes mode first; the call below names
    // the fields, so only the initialisers depend on this order.
    struct Part {
        const char* name;
        const char* group;
        int mode, color;
        const char* linetype;
        double id;
        // Points at one of the two arrays above, which outlive the table. The marks go into the
        // node, but the eight fields of a PROPS line, from the name to the id, do not include
        // them.
        const ads_real* marks;
    };
    const struct {
        const char* file;
        std::vector<Part> parts;
    } files[] = {
        {"colgrid.dfl",
         {{"Bay Lines", "NONE", 2, 0, "CENTER", 6010, part_marks},
          {"Columns", "NONE", 2, 0, "CONTINUOUS", 6011, part_marks},
          {"Bubbles", "NONE", 2, 0, "CONTINUOUS", 6012, part_marks},
          {"Bubble Text", "NONE", 2, 0, "CONTINUOUS", 6013, part_marks},
          {"Dimensions", "NONE", 2, 0, "CONTINUOUS", 6014, part_marks},
          {"*ASSEMBLY*", "Column_grid", 0, 7, "CONTINUOUS", 6015, assembly_marks}}},
    };
    for (const auto& f : files) {
        nlist_ptr props;
        // The parts are listed by id, and inserting with NLIST_STR1_UP has to put them in name
        // order: *ASSEMBLY*, Bay Lines, Bubble Text, Bubbles, Columns, Dimensions. Bubble Text
        // precedes Bubbles because a space sorts before an "s".
        for (const Part& p : f.parts)
            nlist_insert(slot_of(props),
                         props_node_new(p.name, p.mode, p.group, "0", p.color, p.linetype, "BYLAYER", p.id, p.marks),
                         NLIST_STR1_UP);
        std::ostringstream want;
        props_write(want, props.get());

        std::string header, got;
        // Joins the PROPS lines in file order, so the comparison covers their order as well as
        // their text. Where they stand among the other keys is left to the read-back test.
        for (const Line& l : read_items(kDefaults / f.file, &header))
            if (l.key == "PROPS") got += l.text + "\n";
        EXPECT_EQ(got, want.str()) << f.file;
    }
}

// The roof components the shipped file holds are the ones the roof tool starts with, one line
// each in the component list's order: every component id the roof draws with once, one assembly
// of the roof's own layering group, every part in it.
TEST(Defaults, TheRoofComponentsAreTheRoofToolsOwn) {
    // The expected lines come from a fresh record set up by roof_tables_init, not from a list
    // typed here, so a change to the tool's starting components must be carried into roofs.dfl.
    roof_record r;
    roof_tables_init(r);
    std::ostringstream built;
    props_write(built, r.props.get());

    std::string header, shipped;
    std::vector<std::vector<std::string>> fields;
    for (const Line& l : read_items(kDefaults / "roofs.dfl", &header)) {
        if (l.key != "PROPS") continue;
        shipped += l.text + "\n";
        std::vector<std::string> f;
        std::stringstream value(l.value);
        // std::getline keeps empty fields between commas but yields none after a trailing comma,
        // so a line that ends without its id gives seven fields and fails the count below.
        for (std::string field; std::getline(value, field, ',');) f.push_back(field);
        // Guards the fixed indexes used further down: 0 is the name, 1 the mode, 2 the group and 7
        // the id.
        ASSERT_EQ(f.size(), 8u) << l.text;
        fields.push_back(f);
    }
    EXPECT_EQ(shipped, built.str());

    // A multiset keeps repeats, so an id used by two components makes the comparison below fail,
    // where a set would hide it.
    std::multiset<double> ids;
    int assemblies = 0;
    nlist_ptr again;
    for (const auto& f : fields) {
        ids.insert(std::stod(f[7]));
        // The assembly is recognised by its name alone. It must carry a real group, while each
        // other component has NONE.
        if (f[0] == "*ASSEMBLY*") {
            ++assemblies;
            EXPECT_EQ(f[1], "0") << "the assembly takes its layer from its group";
            EXPECT_NE(f[2], "NONE");
        } else {
            EXPECT_EQ(f[2], "NONE") << f[0];
        }
        // Only the name matters in this second list: it is sorted by the list's own rule, to be
        // held against the order of the lines in the file.
        nlist_insert(slot_of(again), nlist_new(f[0].c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_STR1_UP);
    }
    EXPECT_EQ(assemblies, 1);
    // Compares the ids without regard to line order, which is by name.
    EXPECT_EQ(ids, (std::multiset<double>{roof_id_fascia, roof_id_exterior, roof_id_interior, roof_id_soffit,
                                          roof_id_roof}));
    std::size_t at = 0;
    // Walks the sorted list and the file's rows in step; a row out of name order differs at its
    // own place.
    for (const nlist* n = again.get(); n; n = n->NEXT, ++at) EXPECT_EQ(n->STR1, fields[at][0]) << "name order";
}

// Goes from the table to the registry: each file with a running id must be registered under that
// id with the same file name, and must exist in the defaults folder.
TEST(Defaults, TheRunningDefaultsAreWhereTheProgramLooksForThem) {
    nlist_ptr registry;
    dfl_registry_init(registry);
    for (const DefaultsFile& f : shipped_files()) {
        // Skips wall_lay.dfl and rep_page.dfl, whose id of 0 means the registry has no entry to
        // look for.
        if (!f.running_id) continue;
        const nlist* n = nlist_find_index(registry.get(), f.running_id);
        // The node is dereferenced next, so an unregistered id has to stop the test here.
        ASSERT_NE(n, nullptr) << f.name;
        EXPECT_STREQ(n->STR3, f.name);
        // The path is built from the registry's name and not the table's, so it is the name the
        // program will use that must lead to a file.
        EXPECT_TRUE(stdfs::exists(kDefaults / n->STR3)) << n->STR3;
    }
}

}  // namespace
