// Report output: the placed block's lines and texts over rows made by hand, with fixed column
// widths so that every position is worked out by hand (single and double column lines, pages
// side by side), the extended data of the insert and of its cells, an update that fails leaving
// the old report in place, the comma-delimited text, and the page settings file.
#include "core/owned.h"
#include "rec_session.h"

#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_path.h"
#include "records/rep_def.h"
#include "records/rep_output.h"
#include "records/rep_rows.h"
#include "support/drawing_builder.h"
#include "support/tool_session.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace rec_test {
namespace {

using texts = std::vector<std::string>;

// One entity of the report block, copied out of its resbuf list so that tests can compare it after
// the list is released. x2 and y2 are filled for a LINE only and stay 0 otherwise.
struct member {
    std::string type, text, layer;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // LINE ends; TEXT: the point it is placed by (11 when justified)
    int hjust = 0;
    std::vector<std::pair<int, std::string>> xdata;
};

// Turns a group value into text so that integers, reals and strings fit in one comparable list.
// Codes other than 1070 and 1040 are read as strings, so it must be given extended data only. The
// stream drops trailing zeros, so a real 1.0 comes out as "1".
std::string item(const resbuf* rb) {
    switch (rb->restype) {
    case 1070: return std::to_string(rb->resval.rint);
    case 1040: {
        std::ostringstream s;
        s << rb->resval.rreal;
        return s.str();
    }
    default: return rb->resval.rstring ? rb->resval.rstring : "";
    }
}

// Collects nothing until the -3 marker has passed, which keeps the entity's ordinary groups out.
// Application names (1001) are dropped. A null list or an entity without extended data gives an
// empty result.
std::vector<std::pair<int, std::string>> xdata_items(const resbuf* list) {
    std::vector<std::pair<int, std::string>> out;
    bool in = false;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == -3) in = true;
        else if (in && rb->restype != 1001) out.emplace_back(rb->restype, item(rb));
    }
    return out;
}

// Asks for the extended data of one application, named by a resbuf on the stack. The list that
// comes back belongs to the caller, and the callers here hold it in an rb_ptr.
resbuf* with_xdata(const ads_name e) {
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX");
    return ads_entgetx(e, &app);
}

// The entities of the last insert's block, and that insert's extended data.
std::vector<member> report_members(std::vector<std::pair<int, std::string>>* insert_xdata = nullptr,
                                   std::string* layer = nullptr) {
    std::vector<member> out;
    ads_name ins;
    // An empty drawing gives no members and leaves both out parameters untouched, so a test then
    // fails on its comparison.
    if (ads_entlast(ins) != RTNORM) return out;
    const rb_ptr list{with_xdata(ins)};
    std::string block;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 2) block = rb->resval.rstring;
        if (rb->restype == 8 && layer) *layer = rb->resval.rstring;
    }
    if (insert_xdata) *insert_xdata = xdata_items(list.get());
    const rb_ptr entry{ads_tblsearch("BLOCK", block.c_str(), 0)};
    ads_name e = {0, 0};
    // Group -2 of the block's table entry is the name of the first entity in the definition. If
    // the entry is missing, e stays {0, 0} and the walk below does not start.
    for (const resbuf* rb = entry.get(); rb; rb = rb->rbnext)
        if (rb->restype == -2) ads_name_set(rb->resval.rlname, e);
    while (e[0] || e[1]) {
        const rb_ptr l{with_xdata(e)};
        if (!l) break;
        member m;
        for (const resbuf* rb = l.get(); rb && rb->restype != -3; rb = rb->rbnext) {
            switch (rb->restype) {
            case 0: m.type = rb->resval.rstring; break;
            case 1: m.text = rb->resval.rstring; break;
            case 8: m.layer = rb->resval.rstring; break;
            case 72: m.hjust = rb->resval.rint; break;
            default: break;
            }
        }
        // A TEXT with a nonzero group 72 is placed by its alignment point, group 11; other
        // entities use group 10. Group 72 may follow the points in the list, so the type and
        // justification are gathered in a first pass and the points in a second.
        const int pcode = m.type == "TEXT" && m.hjust != 0 ? 11 : 10;
        for (const resbuf* rb = l.get(); rb && rb->restype != -3; rb = rb->rbnext) {
            if (rb->restype == pcode) {
                m.x1 = rb->resval.rpoint[0];
                m.y1 = rb->resval.rpoint[1];
            }
            if (rb->restype == 11 && m.type == "LINE") {
                m.x2 = rb->resval.rpoint[0];
                m.y2 = rb->resval.rpoint[1];
            }
        }
        m.xdata = xdata_items(l.get());
        // ENDBLK closes the definition and is no part of the report, so it is left out of the
        // result.
        if (m.type == "ENDBLK") break;
        out.push_back(m);
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
    }
    return out;
}

// Fixes coordinates to three decimals. Values that would round to zero are replaced by 0.0 first,
// since a tiny negative one would print as "-0.000" and not match "0.000".
std::string r3(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
    return buf;
}

// Lines as "x1,y1>x2,y2", sorted; texts as "text@x,y/just".
texts lines_of(const std::vector<member>& ms) {
    texts out;
    for (const member& m : ms)
        if (m.type == "LINE") out.push_back(r3(m.x1) + "," + r3(m.y1) + ">" + r3(m.x2) + "," + r3(m.y2));
    // The order in which lines are drawn is not under test, so it is sorted away. The sort is by
    // characters: '-' comes before digits, which puts "0.000,-2.500>..." ahead of
    // "0.000,0.000>..." in the expected lists.
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps the block's own order, so the comparisons also fix the sequence of title, headings and
// then cells row by row.
texts texts_of(const std::vector<member>& ms) {
    texts out;
    for (const member& m : ms)
        if (m.type == "TEXT") out.push_back(m.text + "@" + r3(m.x1) + "," + r3(m.y1) + "/" + std::to_string(m.hjust));
    return out;
}

class ReportOutput : public RecSession {
protected:
    report_def def;
    report_rows rows;

    // Gives every component a text height of 0.25, single lines and a gap of 0.1 for double ones,
    // the figures the expected positions are worked from. The title's height of 0.5 has to be set
    // after the loop, which would otherwise overwrite it.
    void SetUp() override {
        RecSession::SetUp();
        planx::settings().textpspace = 0;
        def.template_path = "C:\\TEMPLATES\\DOORS.RPT";
        def.title = "T";
        for (nlist* c = def.components.get(); c; c = c->NEXT) {
            c->POINT[0] = 0.25;
            c->POINT[1] = 0.0;
            c->POINT[2] = 0.1;
        }
        report_component(def.components.get(), REP_PROP_TITLE_TEXT)->POINT[0] = 0.5;
    }
    // The text spacing and the base unit outlive a single test, so both are put back here;
    // PageSettings leaves the unit at millimetres.
    void TearDown() override {
        planx::settings().textpspace = 1;
        planx::test::use_base_unit("in");
        RecSession::TearDown();
    }
    // Appends a field whose width is taken as given, because automatic width is switched off. Use
    // the returned reference before adding another field, since a further push_back may move the
    // stored ones.
    report_field& field(const char* name, double width, int just) {
        report_field f = report_field_node("door", name, "C", 0);
        f.spec.auto_width = 0;
        f.spec.cell_width = width;
        f.spec.body_just = just;
        f.spec.heading = name;
        def.fields.push_back(f);
        report_fields_renumber(def.fields);
        return def.fields.back();
    }
    // Values pair with fields by position, so the fields must be added first and there may not be
    // more values than fields. An empty value makes no cell at all, and the later cells still keep
    // their own field.
    void row(const texts& values, const std::vector<std::string>& handles) {
        report_row r;
        r.index = static_cast<int>(rows.size());
        r.handles = handles;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!values[i].empty()) r.cells.push_back(report_cell_make(def.fields[i], values[i]));
        rows.push_back(r);
    }
    // Handles handed to report_place as the chosen objects; they come back in the insert's
    // extended data. A test may fill this beforehand, otherwise place() makes two lines for it.
    std::vector<std::string> picked;
    // The handle of a new line: an object rows can name.
    static std::string line_handle() {
        planx::test::add_line({0, 0, 0}, {1, 1, 0});
        ads_name e;
        ads_entlast(e);
        std::string h;
        ent_handle(e, h);
        return h;
    }
    // The point is supplied as user input before the call. The picked lines are also made before
    // it, because report_members takes the last entity of the drawing to be the report's insert.
    int place(const char* at = "0,0") {
        actions({at});
        if (picked.empty()) picked = {line_handle(), line_handle()};
        return report_place(def, rows, picked);
    }
};

// Across, the cells span 0 to 2, 2 to 5 and 5 to 6.5. Left text starts at 0 + 0.125, centred text
// stands at (2 + 5) / 2 = 3.5 and right text ends at 6.5 - 0.125 = 6.375. The first row's bottom
// is at -2, so its text lies at -2 + 0.125 = -1.875. The inner column lines begin at -1 because
// the title runs over the full width.
TEST_F(ReportOutput, OnePageOfFixedColumns) {
    field("A", 2, REP_JUST_LEFT);
    field("B", 3, REP_JUST_CENTER);
    field("C", 1.5, REP_JUST_RIGHT);
    const std::string h1 = line_handle(), h2 = line_handle(), h3 = line_handle();
    row({"a1", "b1", "c1"}, {h1});
    row({"a2", "", "c2"}, {h2, h3});
    ASSERT_EQ(place("10,20"), 1);
    std::vector<std::pair<int, std::string>> x;
    const std::vector<member> ms = report_members(&x);
    // Title 2h = 1 deep, headings 2h = 0.5, two rows of 2h = 0.5 each: 2.5 in all, 6.5 wide.
    EXPECT_EQ(lines_of(ms), (texts{"0.000,-1.000>6.500,-1.000", "0.000,-1.500>6.500,-1.500", "0.000,-2.000>6.500,-2.000",
                                   "0.000,-2.500>6.500,-2.500", "0.000,0.000>0.000,-2.500", "0.000,0.000>6.500,0.000",
                                   "2.000,-1.000>2.000,-2.500", "5.000,-1.000>5.000,-2.500",
                                   "6.500,0.000>6.500,-2.500"}));
    // The margin is half the largest of the header and body heights: 0.125.
    EXPECT_EQ(texts_of(ms), (texts{"T@3.250,-0.750/1", "A@1.000,-1.250/1", "B@3.500,-1.250/1", "C@5.750,-1.250/1",
                                   "a1@0.125,-1.875/0", "b1@3.500,-1.875/1", "c1@6.375,-1.875/2", "a2@0.125,-2.375/0",
                                   "c2@6.375,-2.375/2"}));
    // Cells name their field and the row's objects; titles and headings carry nothing.
    for (const member& m : ms) {
        if (m.type != "TEXT") continue;
        // The second row is the telling one: it has two handles and no cell in column B, yet c2
        // must still carry column number 2, not 1.
        if (m.text == "a2" || m.text == "c2") {
            EXPECT_EQ(m.xdata, (std::vector<std::pair<int, std::string>>{
                                   {1070, "11903"}, {1070, m.text == "a2" ? "0" : "2"}, {1070, "11902"},
                                   {1002, "{"}, {1005, h2}, {1005, h3}, {1002, "}"}}))
                << m.text;
        } else if (m.text.size() == 1) {
            EXPECT_TRUE(m.xdata.empty()) << m.text;
        }
    }
    // The members above are relative to the block, so the insertion point 10,20 shows up nowhere
    // in them. Here the braces hold the picked objects, not the objects of the rows.
    EXPECT_EQ(x, (std::vector<std::pair<int, std::string>>{{1070, "11901"}, {1000, "doors"}, {1070, "12000"},
                                                           {1000, "REPORT"}, {1070, "11900"}, {1002, "{"}, {1005, picked[0]},
                                                           {1005, picked[1]}, {1002, "}"}, {1070, "11904"}, {1070, "1"},
                                                           {1070, "12031"}, {1040, "1"}}));
}

TEST_F(ReportOutput, DoubleColumnLinesWidenTheTable) {
    field("A", 2, REP_JUST_LEFT);
    field("B", 3, REP_JUST_CENTER);
    field("C", 1.5, REP_JUST_RIGHT);
    report_component(def.components.get(), REP_PROP_VBODY)->POINT[1] = 1.0;  // double, gap 0.1
    // Without a title the headings start at depth 0, so the column lines run from the top edge.
    def.draw_title = 0;
    row({"a1", "b1", "c1"}, {"1A"});
    ASSERT_EQ(place(), 1);
    const std::vector<member> ms = report_members();
    // Three columns: two gaps more than the cells, every column after a double line 0.1 further.
    EXPECT_EQ(lines_of(ms), (texts{"0.000,-0.500>6.700,-0.500", "0.000,-1.000>6.700,-1.000", "0.000,0.000>0.000,-1.000",
                                   "0.000,0.000>6.700,0.000", "2.000,0.000>2.000,-1.000", "2.100,0.000>2.100,-1.000",
                                   "5.100,0.000>5.100,-1.000", "5.200,0.000>5.200,-1.000",
                                   "6.700,0.000>6.700,-1.000"}));
    // B now spans 2.1 to 5.1 with its centre at 3.6, and C spans 5.2 to 6.7 with its centre at
    // 5.95 and its right-hand text at 6.7 - 0.125 = 6.575.
    EXPECT_EQ(texts_of(ms), (texts{"A@1.000,-0.250/1", "B@3.600,-0.250/1", "C@5.950,-0.250/1", "a1@0.125,-0.875/0",
                                   "b1@3.600,-0.875/1", "c1@6.575,-0.875/2"}));
}

TEST_F(ReportOutput, PagesStandSideBySide) {
    // Heading 3 deep (header text 1.5), rows 4 deep (body text 2), page length 10: rows start at
    // depths 3 and 7 on each page, which ends at 11.
    field("A", 5, REP_JUST_LEFT);
    def.draw_title = 0;
    report_component(def.components.get(), REP_PROP_HEADER_TEXT)->POINT[0] = 1.5;
    report_component(def.components.get(), REP_PROP_BODY_TEXT)->POINT[0] = 2;
    // The second row starts at 7, inside the length, and may run past it to 11; a third would
    // start at 11 and so goes to the next page. Five rows therefore split 2, 2 and 1. Pages are 5
    // wide with a gap of 1, which puts their left edges at 0, 6 and 12.
    def.page_length = 10;
    def.page_gap = 1;
    for (const char* v : {"r1", "r2", "r3", "r4", "r5"}) row({v}, {"1"});
    ASSERT_EQ(place(), 1);
    const std::vector<member> ms = report_members();
    std::set<std::string> bottoms;
    // Keeps full-width horizontal lines at the two depths where a page can end. The exact
    // comparisons hold because these coordinates are small whole numbers, and the set folds lines
    // drawn twice at one place.
    for (const member& m : ms)
        if (m.type == "LINE" && m.y1 == m.y2 && m.x2 - m.x1 == 5 && (m.y1 == -11 || m.y1 == -7))
            bottoms.insert(r3(m.x1) + "," + r3(m.y1));
    // The last page holds one row and ends at 7; the lines between rows lie at 7 too.
    EXPECT_EQ(bottoms, (std::set<std::string>{"0.000,-11.000", "0.000,-7.000", "6.000,-11.000", "6.000,-7.000",
                                              "12.000,-7.000"}));
    texts rows_at;
    for (const member& m : ms)
        if (m.type == "TEXT" && m.text[0] == 'r') rows_at.push_back(m.text + "@" + r3(m.x1) + "," + r3(m.y1));
    // The margin is half the body height: 1.
    EXPECT_EQ(rows_at, (texts{"r1@1.000,-6.000", "r2@1.000,-10.000", "r3@7.000,-6.000", "r4@7.000,-10.000",
                              "r5@13.000,-6.000"}));
    // The heading is repeated on each of the three pages.
    EXPECT_EQ(std::count_if(ms.begin(), ms.end(), [](const member& m) { return m.type == "TEXT" && m.text == "A"; }), 3);
}

TEST_F(ReportOutput, AFailedUpdateKeepsTheOldReport) {
    field("A", 2, REP_JUST_LEFT);
    row({"a1"}, {"1A"});
    planx::test::add_layer("REPORTS", 3);
    nlist_set_str(&report_component(def.components.get(), REP_PROP_ASSEMBLY)->STR3, "REPORTS");
    report_component(def.components.get(), REP_PROP_ASSEMBLY)->INT1 = 2;
    ASSERT_EQ(place("5,5"), 1);
    ads_name old;
    ASSERT_EQ(ads_entlast(old), RTNORM);
    // A line component on a layer the host refuses: nothing is made, the old report stays.
    def.updating = 1;
    // An update finds its place through the old insert, so report_place is called directly from
    // here on, with no point supplied.
    ads_name_set(old, def.update_insert);
    nlist_set_str(&report_component(def.components.get(), REP_PROP_BORDER)->STR3, "bad<name>");
    EXPECT_EQ(report_place(def, rows, {}), 0);
    ads_name last;
    ASSERT_EQ(ads_entlast(last), RTNORM);
    // The last entity is still the old insert, so the failed attempt left no new one behind it.
    EXPECT_TRUE(ads_name_equal(last, old));
    EXPECT_NE(ads_entget(old), nullptr);
    // A good update puts the new report where the old one was, on its layer; the old one goes.
    nlist_set_str(&report_component(def.components.get(), REP_PROP_BORDER)->STR3, "0");
    // The changed cell text is what later tells the new block from the old one.
    rows.clear();
    row({"new"}, {"1A"});
    ASSERT_EQ(report_place(def, rows, {}), 1);
    ASSERT_EQ(ads_entlast(last), RTNORM);
    EXPECT_FALSE(ads_name_equal(last, old));
    // Reading an erased entity gives null. The holder releases the list should the old report
    // still be there.
    const rb_ptr gone{ads_entget(old)};
    EXPECT_EQ(gone.get(), nullptr);
    std::string layer;
    const std::vector<member> ms = report_members(nullptr, &layer);
    EXPECT_EQ(layer, "REPORTS");
    EXPECT_EQ(std::count_if(ms.begin(), ms.end(), [](const member& m) { return m.text == "new"; }), 1);
}

// The numeric field is written with two decimals, the "B" field as 1 or 0, and empty cells as
// nothing between commas. The invisible field is missing from both headings and rows. A comma,
// quote or line break puts the value in quotes, with inner quotes doubled, and the two characters
// \n in a cell become a real line break.
TEST_F(ReportOutput, CommaDelimitedText) {
    def.title = "DOOR, SCHEDULE";
    report_field& n = field("cost", 1, REP_JUST_LEFT);
    n.type = "N";
    n.spec.precision = 2;
    field("note", 1, REP_JUST_LEFT).spec.heading = "NOTE \"Q\"";
    field("ext", 1, REP_JUST_LEFT).type = "B";
    field("hidden", 1, REP_JUST_LEFT).spec.invisible = 1;
    row({"1250.5", "a, b", "yes", "h"}, {"1"});
    row({"", "say \"hi\"", "false", "h"}, {"2"});
    row({"3", "two\\nlines", "", ""}, {"3"});
    // A subtotal row adds nothing to the text, not even an empty line: the expected text ends with
    // the third data row.
    report_row sub;
    sub.kind = REP_ROW_SUBTOTAL;
    rows.push_back(sub);
    EXPECT_EQ(report_csv_text(def, rows), "\"DOOR, SCHEDULE\"\ncost,\"NOTE \"\"Q\"\"\",ext\n\n1250.50,\"a, b\",1\n,"
                                          "\"say \"\"hi\"\"\",0\n3.00,\"two\nlines\",");
    def.draw_title = def.draw_headings = 0;
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // first data row now opens the text.
    EXPECT_EQ(report_csv_text(def, rows).rfind("1250.50,\"a, b\",1\n,\"say", 0), 0u);
    // Written whole, with the notice.
    def.output_file = planx::fs::to_dos((root / "out.csv").string());
    clear_output();
    ASSERT_EQ(report_write_file(def, rows), 1);
    EXPECT_EQ(read_file(root / "out.csv"), report_csv_text(def, rows));
    EXPECT_NE(out().find("Report written to file"), std::string::npos);
    // A folder that does not exist makes the write fail with 0.
    def.output_file = planx::fs::to_dos((root / "no such dir" / "out.csv").string());
    EXPECT_EQ(report_write_file(def, rows), 0);
}

TEST_F(ReportOutput, PageSettings) {
    const stdfs::path file = install / "Defaults" / "rep_page.dfl";
    // With the file gone, loading must fall back to a length of 0 and a gap of 1 and also write a
    // new file holding those defaults.
    stdfs::remove(file);
    rep_page_load(def);
    EXPECT_EQ(def.page_length, 0.0);
    EXPECT_EQ(def.page_gap, 1.0);
    EXPECT_NE(read_file(file).find("PAGE_LEN            : [0][0]\nPAGE_GAP            : [1][10]\n"), std::string::npos);
    // The first bracket is the value for inches and the second for millimetres. The gap's 50 is
    // not 2 inches converted (50.8), so the millimetre check below proves that the second bracket
    // is really read. Spaces inside brackets, the note and the unknown key must not disturb the
    // load.
    write_file(file, "# note\nPAGE_LEN : [ 10 ][ 254 ]\nPAGE_GAP: [2][50]\nOTHER : [9][9]\n");
    rep_page_load(def);
    EXPECT_EQ(def.page_length, 10.0);
    EXPECT_EQ(def.page_gap, 2.0);
    planx::test::use_base_unit("mm");
    rep_page_load(def);
    EXPECT_NEAR(def.page_length, 254.0, 1e-9);
    EXPECT_NEAR(def.page_gap, 50.0, 1e-9);
}

}  // namespace
}  // namespace rec_test
