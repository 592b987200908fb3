// REPORTS run as a user runs it over doors that carry the extended data and records the door
// tool gives them: Add places the shipped door schedule (rows condensed, sorted with sub-totals,
// sizes joined, a total) or writes it as a comma-delimited file; Update rebuilds it after doors
// were added and erased, asking about the objects that are gone; Identify names the template and
// selects the doors behind a row; a report naming a template outside the folder is refused.
#include "core/owned.h"
#include "rec_session.h"

#include "core/rbuf.h"
#include "drawing/xtag.h"
#include "host/db/db_resbuf.h"
#include "platform/fs/fs_path.h"
#include "records/rep_create.h"
#include "records/rep_ed.h"
#include "records/rep_fspec.h"
#include "records/rep_func.h"
#include "records/rep_sort.h"
#include "support/drawing_builder.h"

#include <algorithm>
#include <fstream>

namespace rec_test {
namespace {

using planx::test::make_entity;
using texts = std::vector<std::string>;

std::string str(const char* s) { return s; }

std::string handle_of(const ads_name e) {
    std::string h;
    ent_handle(e, h);
    return h;
}

// The newest report insert of the drawing (the program writes its drawing record after it).
bool last_report(ads_name out) {
    bool found = false;
    ads_name e;
    if (ads_entnext(nullptr, e) != RTNORM) return false;
    for (;;) {
        rb_ptr x;
        std::string kind;
        const bool read = xdata_get(e, "_NRV_PLANX", slot_of(x));
        if (read && xtag_get_string(x.get(), 12000, kind, 0) && kind == "REPORT") {
            ads_name_set(e, out);
            found = true;
        }
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
    }
    return found;
}

class ReportsCommand : public RecSession {
protected:
    stdfs::path templates;
    std::vector<std::string> doors;  // handles

    void SetUp() override {
        RecSession::SetUp();
        for (const char* f : {"reports.dcl", "generic.dcl"})
            stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / f, install / "DclsWin" / f,
                             stdfs::copy_options::overwrite_existing);
        templates = install / "Template" / "Reports";
        stdfs::create_directories(templates);
        stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "template" / "reports", templates);
        planx::test::add_layer("DOORS", 1);
        planx::test::add_block("D1", {{{0, str("LINE")}, {10, planx::db::Point3{0, 0, 0}}, {11, planx::db::Point3{1, 0, 0}}}});
        door(100, "hm", 36, 84, 100, "acme corp");
        door(150, "hm", 36, 84, 100, "acme corp");
        door(200, "wd", 30, 80, 150.5, "bolt & co");
    }

    // A door as the door tool leaves it, with its record and another application's field.
    void door(double x, const char* style, double w, double h, double cost, const char* supplier) {
        make_entity({{0, str("INSERT")}, {8, str("DOORS")}, {2, str("D1")}, {10, planx::db::Point3{x, 50, 0}}});
        ads_name e;
        ads_entlast(e);
        resbuf* xd = nullptr;
        xtag_set_string(&xd, 12000, "DOOR", "_NRV_PLANX");
        xtag_set_string(&xd, 10001, style, "_NRV_PLANX");
        xtag_set_real(&xd, 18801, w, "_NRV_PLANX");
        xtag_set_real(&xd, 18802, h, "_NRV_PLANX");
        const rb_ptr list{ads_entget(e)};
        resbuf* tail = list.get();
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = xd;
        EXPECT_EQ(ads_entmod(list.get()), RTNORM);
        char c[32];
        std::snprintf(c, sizeof c, "%g", cost);
        const std::string h1 = handle_of(e);
        set_ade_on(e, {std::string("#_NRV|door|cost=") + c, "_NRV|door|exterior=FALSE", "_NRV|door|fire_rating=20 MIN",
                       "_NRV|door|hardware=SET 1", std::string("supplier=") + supplier});
        doors.push_back(h1);
    }
    void set_ade_on(const ads_name e, const texts& t) {
        const rb_ptr list{ads_entget(e)};
        // The record session's helper takes the host's id.
        set_ade(planx::db::name_id(planx::host::drawing(), e), t);
    }
    std::string reports(const texts& lines) {
        texts all = {"NRV_PLANX_REPORTS"};
        all.insert(all.end(), lines.begin(), lines.end());
        all.push_back("Exit");
        clear_output();
        run(all);
        return out();
    }
    // The texts of the last insert's block, in the order made.
    static texts report_texts(std::string* template_name = nullptr) {
        texts out;
        ads_name ins;
        if (!last_report(ins)) return out;
        resbuf app{nullptr, RTSTR, {}};
        app.resval.rstring = const_cast<char*>("_NRV_PLANX");
        const rb_ptr list{ads_entgetx(ins, &app)};
        std::string block;
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
            if (rb->restype == 2) block = rb->resval.rstring;
        if (template_name) {
            resbuf* x = nullptr;
            for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
                if (rb->restype == -3) x = rb->rbnext;
            xtag_get_string(x, 11901, *template_name, 0);
        }
        const rb_ptr entry{ads_tblsearch("BLOCK", block.c_str(), 0)};
        ads_name e = {0, 0};
        for (resbuf* rb = entry.get(); rb; rb = rb->rbnext)
            if (rb->restype == -2) ads_name_set(rb->resval.rlname, e);
        while (e[0] || e[1]) {
            const rb_ptr l{ads_entget(e)};
            if (!l) break;
            std::string type, text;
            for (resbuf* rb = l.get(); rb; rb = rb->rbnext) {
                if (rb->restype == 0) type = rb->resval.rstring;
                if (rb->restype == 1) text = rb->resval.rstring;
            }
            if (type == "ENDBLK") break;
            if (type == "TEXT") out.push_back(text);
            ads_name next;
            if (ads_entnext(e, next) != RTNORM) break;
            ads_name_set(next, e);
        }
        return out;
    }
    // Where a text of the last report lies in the drawing, as a point a pick takes.
    static std::string text_point(const std::string& text, double border_gap) {
        ads_name ins;
        if (!last_report(ins)) return "";
        const rb_ptr list{ads_entget(ins)};
        std::string block;
        double ix = 0, iy = 0;
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 2) block = rb->resval.rstring;
            if (rb->restype == 10) {
                ix = rb->resval.rpoint[0];
                iy = rb->resval.rpoint[1];
            }
        }
        const rb_ptr entry{ads_tblsearch("BLOCK", block.c_str(), 0)};
        ads_name e = {0, 0};
        for (resbuf* rb = entry.get(); rb; rb = rb->rbnext)
            if (rb->restype == -2) ads_name_set(rb->resval.rlname, e);
        while (e[0] || e[1]) {
            const rb_ptr l{ads_entget(e)};
            if (!l) break;
            std::string t;
            double x = 0, y = 0;
            for (resbuf* rb = l.get(); rb; rb = rb->rbnext) {
                if (rb->restype == 1) t = rb->resval.rstring;
                if (rb->restype == 10) {
                    x = rb->resval.rpoint[0];
                    y = rb->resval.rpoint[1];
                }
            }
            if (t == text) {
                char buf[80];
                std::snprintf(buf, sizeof buf, "%.6f,%.6f", ix + x + border_gap + 0.02, iy + y - border_gap + 0.03);
                return buf;
            }
            ads_name next;
            if (ads_entnext(e, next) != RTNORM) break;
            ads_name_set(next, e);
        }
        return "";
    }
    static int count_of(const texts& t, const std::string& s) { return static_cast<int>(std::count(t.begin(), t.end(), s)); }
};

// The door schedule of the doors filter: user items off, doors on.
const texts add_doors = {"Add", "[rep_create]", "list1=0", "!toggle1", "!toggle3", "!accept", "0,0"};

TEST_F(ReportsCommand, AddPlacesTheDoorSchedule) {
    const std::string o = reports(add_doors);
    EXPECT_NE(o.find("Automatic filter selection ..."), std::string::npos) << o;
    EXPECT_NE(o.find("\n3 Doors(s) selected."), std::string::npos) << o;
    EXPECT_NE(o.find("Condensing quantity list ..."), std::string::npos);
    EXPECT_NE(o.find("Creating report block ..."), std::string::npos) << o;
    std::string name;
    const texts t = report_texts(&name);
    EXPECT_EQ(name, "doors");
    // Title, nine headings (the layer is invisible), two rows, a sub-total per type, the total.
    ASSERT_GE(t.size(), 10u);
    EXPECT_EQ(t[0], "DOOR SCHEDULE");
    EXPECT_EQ(texts(t.begin() + 1, t.begin() + 10),
              (texts{"TYPE", "SIZE; W x H", "RATING", "HARDWARE", "EXT.", "SUPPLIER", "QTY", "UNIT COST", "COST"}));
    const texts body(t.begin() + 10, t.end());
    // Rows by type: hm (two doors) then wd, in upper case; each row's size joined in
    // architectural units; the check symbol is not in this install tree, so "F" stands for it.
    EXPECT_EQ(body, (texts{"HM", "3'-0\" x 7'-0\"", "20 MIN", "SET 1", "F", "Acme Corp", "2", "100.00", "200.00", "2",
                           "200.00", "WD", "2'-6\" x 6'-8\"", "20 MIN", "SET 1", "F", "Bolt & Co", "1", "150.50", "150.50",
                           "1", "150.50", "3", "350.50"}))
        << o;
}

TEST_F(ReportsCommand, AddWritesACommaDelimitedFile) {
    const std::string file = planx::fs::to_dos((root / "doors.csv").string());
    // The second Add keeps the first one's choices: the doors filter without user items, and the
    // file output, which wants its file again.
    const std::string o = reports({"Add", "[rep_create]", "list1=0", "!toggle1", "!toggle3", "pop1=1", "!button1",
                                   file, "!accept", "Add", "[rep_create]", "!accept", "pop1=0", "!accept", "0,0"});
    EXPECT_NE(o.find("Report written to file"), std::string::npos) << o;
    // Types in upper case as the template asks; the joined sizes hold quotes, so they are quoted.
    EXPECT_EQ(read_file(root / "doors.csv"),
              "DOOR SCHEDULE\nTYPE,SIZE; W x H,RATING,HARDWARE,EXT.,SUPPLIER,QTY,UNIT COST,COST\n\n"
              "HM,\"3'-0\"\" x 7'-0\"\"\",20 MIN,SET 1,0,Acme Corp,2,100.00,200.00\n"
              "WD,\"2'-6\"\" x 6'-8\"\"\",20 MIN,SET 1,0,Bolt & Co,1,150.50,150.50");
    EXPECT_EQ(count(o, "\n3 Doors(s) selected."), 2) << o;
    EXPECT_EQ(count_of(alerts(), "No output file has been specified."), 1);
    EXPECT_EQ(count(report_texts()[0], "DOOR SCHEDULE"), 1);
}

TEST_F(ReportsCommand, AFileOutputWantsAFile) {
    reports({"Add", "[rep_create]", "pop1=1", "!accept", "^C"});
    EXPECT_EQ(count_of(alerts(), "No output file has been specified."), 1);
}

TEST_F(ReportsCommand, UpdateAfterDoorsWereAddedAndErased) {
    // Picked by the user this time: the report keeps them as its previous selection.
    reports({"Add", "[rep_create]", "list1=0", "!accept", "100,50", "150,50", "200,50", "", "0,0"});
    ASSERT_EQ(count_of(report_texts(), "3"), 1);
    ads_name e;
    ASSERT_EQ(ads_handent(doors[0].c_str(), e), RTNORM);
    ads_entdel(e);
    door(250, "wd", 30, 80, 150.5, "bolt & co");
    // One picked door is gone: asked, and on Yes the others are reported; the new door is not
    // among the picked ones, and no filter was asked for.
    const std::string o = reports({"Update", "0,-0.5", "[px_yes_nod]", "!button1"});
    EXPECT_NE(o.find("Pick a report to update: "), std::string::npos) << o;
    const texts t = report_texts();
    EXPECT_EQ(count_of(t, "HM"), 1);
    EXPECT_EQ(count_of(t, "WD"), 1);
    EXPECT_EQ(count_of(t, "250.50"), 1) << "the total of one hm and one wd door";
    int inserts = 0;
    ads_name s;
    const rb_ptr filter{ads_buildlist(RTDXF0, "INSERT", 0)};
    if (ads_ssget("_X", nullptr, nullptr, filter.get(), s) == RTNORM) {
        int32_t n = 0;
        ads_sslength(s, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name x;
            ads_ssname(s, i, x);
            const rb_ptr l{ads_entget(x)};
            for (resbuf* rb = l.get(); rb; rb = rb->rbnext)
                if (rb->restype == 2 && rb->resval.rstring[0] == '*') ++inserts;
        }
        ads_ssfree(s);
    }
    EXPECT_EQ(inserts, 1) << "the old report is gone";
    // Not a report.
    const std::string o2 = reports({"Update", "150.5,50", ""});
    EXPECT_NE(o2.find("The entity selected is not a Report."), std::string::npos);
}

TEST_F(ReportsCommand, IdentifyNamesTheTemplateAndSelectsTheRow) {
    reports(add_doors);
    // The first row's type text, where the drawing shows it: the block's base point is the outer
    // border's corner, one border gap (1/16) up and left of the inner one.
    const std::string at = text_point("HM", 0.0625);
    ASSERT_FALSE(at.empty());
    const std::string o = reports({"Identify", at, "0,-0.5", "100.5,50", ""});
    EXPECT_EQ(count(o, "This report was created from template \"doors\"."), 2) << o;
    EXPECT_EQ(count(o, "The selected row was generated by 2 entities."), 1) << o;
    EXPECT_EQ(count(o, "This object is not a report."), 1) << o;
    // With the doors of the row erased, the row still names them.
    for (const std::string& h : {doors[0], doors[1]}) {
        ads_name e;
        ASSERT_EQ(ads_handent(h.c_str(), e), RTNORM);
        ads_entdel(e);
    }
    const std::string o2 = reports({"Identify", at, ""});
    EXPECT_NE(o2.find("The selected row was generated by 2 entities."), std::string::npos) << o2;
    EXPECT_NE(o2.find("2 enitites no longer exist."), std::string::npos) << o2;
}

TEST_F(ReportsCommand, ATemplateNameFromAReportIsAPlainName) {
    for (const char* name : {"doors", "my doors", "d-1"}) EXPECT_EQ(report_template_name_ok(name), 1) << name;
    for (const char* name : {"", "..", "..\\..\\defaults\\misc", "c:x", "a/b", "sub\\doors"})
        EXPECT_EQ(report_template_name_ok(name), 0) << name;
}

// The template editor over the same doors: default field names of the install tree, a
// template built from them field by field and saved, and the report it makes.
class TemplateEditor : public ReportsCommand {
protected:
    void SetUp() override {
        ReportsCommand::SetUp();
        stdfs::create_directories(install / "Defaults");
        write_file(install / "Defaults" / "rep_tags.dfl",
                   "##  header\n##\n##\n# comment\n\nPLANX; _door_style ;0;0\ndoor;cost;1;2\ndoor;hardware;0;0\n");
    }
    void write_file(const stdfs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }
    std::string template_file(const char* name) { return read_file(templates / name); }
};

const std::string header =
    "##  DO NOT EDIT THIS FILE UNLESS YOU KNOW EXACTLY WHAT YOU ARE DOING!!!\n"
    "##  ITS FORMAT MAY NOT BE ERROR CHECKED WHEN READ BACK IN AND COULD CAUSE\n"
    "##  AUTOCAD TO CRASH IF NOT IN THE CORRECT FORMAT.\n";

// Written by hand: the three default fields added, the style moved to the first column and
// titled, the cost right-justified under its own heading, the title and description typed.
const std::string built_fixture_fields =
    "FIELD               : 0;PLANX;_door_style;0;0;TYPE;0;501;0;0;1;1;500;2;0;0;0;;2;\n"
    "FIELD               : 1;door;cost;1;0;COST;0;501;0;0;1;1;502;2;2;0;0;;2;\n"
    "FIELD               : 2;door;hardware;0;0;hardware;0;501;0;0;1;1;500;2;0;0;0;;2;\n";

const texts build_script = {"Templates", "[rep_ed]", "edit1=MY DOORS", "edit2=Doors by type", "!button6",
                            "[rep_add_del]", "!button5", "!button7", "!accept", "[rep_ed]", "list1=2",
                            "!button10", "[rep_fspec]", "edit1=1", "edit2=TYPE", "!accept", "[rep_ed]",
                            "list1=1", "!button10", "[rep_fspec]", "edit2=COST", "pop1=2", "!accept", "[rep_ed]",
                            "!button4", "[get_restricted_file]", "edit1=mine", "!accept", "[rep_ed]", "!accept"};

TEST_F(TemplateEditor, BuildsAndSavesTheTemplateOfTheFixture) {
    const std::string o = reports(build_script);
    const std::string file = template_file("mine.rpt");
    std::string listing;
    for (const auto& e : stdfs::directory_iterator(templates)) listing += e.path().filename().string() + " ";
    ASSERT_FALSE(file.empty()) << listing << o;
    EXPECT_EQ(file.substr(0, header.size()), header);
    EXPECT_NE(file.find("TITLE               : MY DOORS\nDESCRIPTION         : Doors by type\n"), std::string::npos) << file;
    EXPECT_NE(file.find(built_fixture_fields), std::string::npos) << file;
    EXPECT_EQ(file.find("SORTING"), std::string::npos);
    // Every dialog came as the script expects (nothing was left to ask at OK).
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    // The report made from it: its title, the three headings, a row per door style.
    reports({"Add", "[rep_create]", "list1=1", "!toggle1", "!toggle3", "!accept", "0,0"});
    const texts t = report_texts();
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(texts(t.begin(), t.begin() + 4), (texts{"MY DOORS", "TYPE", "COST", "hardware"}));
    // No quantity field, so nothing is condensed: a row per door.
    EXPECT_EQ(count_of(t, "hm"), 2);
    EXPECT_EQ(count_of(t, "wd"), 1);
    // The editor opens on it the next time, unchanged.
    reports({"Templates", "[rep_ed]", "!button3", "[rep_ed]", "!accept"});
    EXPECT_EQ(template_file("mine.rpt"), file);
}

// Every way out of a nested dialog without OK, and the editor's own Cancel, leave the template
// as it was: saving it afterwards writes the same bytes.
TEST_F(TemplateEditor, CancelAtEachLevelChangesNothing) {
    reports(build_script);
    const std::string saved = template_file("mine.rpt");
    ASSERT_FALSE(saved.empty());
    const std::vector<texts> cancels = {
        {"!button6", "[rep_add_del]", "!button1", "!button4", "^C"},
        {"!button6", "[rep_add_del]", "!button5", "!button7", "!button11", "^C"},
        {"list1=0", "!button10", "[rep_fspec]", "edit2=OTHER", "pop1=0", "!toggle3", "^C"},
        {"list1=1", "!button10", "[rep_fspec]", "edit1=3", "^C"},
    };
    for (const texts& c : cancels) {
        texts script = {"Templates", "[rep_ed]"};
        script.insert(script.end(), c.begin(), c.end());
        script.insert(script.end(), {"[rep_ed]", "!button3", "[rep_ed]", "!accept"});
        const std::string o = reports(script);
        EXPECT_EQ(template_file("mine.rpt"), saved) << c[0] << " " << c[2] << "\n" << o;
        EXPECT_EQ(count(o, "** dialog"), 0) << o;
    }
    // The editor's Cancel after changes writes nothing and asks nothing.
    const std::string o = reports({"Templates", "[rep_ed]", "edit1=OTHER", "!button6", "[rep_add_del]", "!button1", "!button4", "!accept",
             "[rep_ed]", "^C"});
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    EXPECT_EQ(template_file("mine.rpt"), saved);
}

// A changed template asks before it is dropped: Cancel stays, No drops, Yes saves.
TEST_F(TemplateEditor, AChangedTemplateAsksBeforeItIsDropped) {
    reports(build_script);
    const std::string saved = template_file("mine.rpt");
    struct row {
        texts answer;
        bool stays;
        const char* title;
    };
    const std::vector<row> rows = {
        {{"[px_yesd_no_cancel]", "!cancel"}, true, "MY DOORS"},
        {{"[px_yesd_no_cancel]", "!button2"}, false, "MY DOORS"},
        {{"[px_yesd_no_cancel]", "!button1"}, false, "CHANGED"},
    };
    for (const row& r : rows) {
        texts script = {"Templates", "[rep_ed]", "edit1=CHANGED", "!accept"};
        script.insert(script.end(), r.answer.begin(), r.answer.end());
        if (r.stays) script.insert(script.end(), {"[rep_ed]", "^C"});
        const std::string o = reports(script);
        EXPECT_EQ(count(o, "** dialog"), 0) << o;
        EXPECT_EQ(template_file("mine.rpt").find(std::string("TITLE               : ") + r.title + "\n") !=
                      std::string::npos,
                  true)
            << r.answer[1] << "\n" << o;
    }
    // New on the changed template asks too; on an unnamed one Yes asks for a name, and
    // cancelling that keeps the editor open.
    const std::string o = reports({"Templates", "[rep_ed]", "!button1", "[rep_ed]", "edit1=FRESH", "!accept",
                                   "[px_yesd_no_cancel]", "!button1", "[get_restricted_file]", "^C", "[rep_ed]", "^C"});
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    EXPECT_FALSE(stdfs::exists(templates / "FRESH.RPT"));
}

TEST(ReportFieldMove, ColumnsMoveWithTheirJoinedFields) {
    struct row {
        std::vector<int> roles;  // by position; names are the positions from 1
        std::size_t at;
        int column;
        std::string order;
    };
    const std::vector<row> rows = {
        {{2, 2, 2, 2, 2}, 1, 4, "13425"},
        {{2, 2, 2, 2, 2}, 3, 2, "14235"},
        {{2, 2, 2, 2, 2}, 1, 5, "13452"},
        {{2, 2, 2, 2, 2}, 4, 1, "51234"},
        {{2, 0, 1, 1, 2}, 1, 3, "15234"},  // the joined head takes its members along
        {{2, 0, 1, 2, 2}, 3, 1, "41235"},
    };
    for (const row& r : rows) {
        report_fields fields;
        for (std::size_t i = 0; i < r.roles.size(); ++i) {
            report_field f;
            f.name = std::to_string(i + 1);
            f.role = r.roles[i];
            fields.push_back(f);
        }
        report_field_move(fields, r.at, r.column);
        std::string order;
        for (const report_field& f : fields) order += f.name;
        EXPECT_EQ(order, r.order) << r.at << " to " << r.column;
        for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].index, static_cast<int>(i));
    }
}

TEST(ReportEditorRows, ColumnsJustificationAndSortMarks) {
    report_fields fields(4);
    fields[0].role = REP_CONCAT_MEMBER;  // at the top: an ordinary field
    fields[1].role = REP_CONCAT_HEAD;
    fields[2].role = REP_CONCAT_MEMBER;
    fields[3].spec.invisible = 1;
    fields[1].spec.body_just = REP_JUST_RIGHT;
    fields[1].spec.sort_on = 1;
    fields[1].spec.sort_priority = 2;
    fields[1].spec.ascending = 0;
    fields[1].spec.subtotals = 1;
    fields[2].spec.auto_width = 0;
    fields[2].spec.heading_rotation = 1.0;
    fields[2].spec.totals = 1;
    fields[2].spec.body_just = REP_JUST_CENTER;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i].source = "S";
        fields[i].name = std::to_string(i);
    }
    int column = 0;
    bool in_concat = false;
    texts rows;
    for (report_field& f : fields) rows.push_back(rep_ed_row(f, column, in_concat));
    EXPECT_EQ(rows, (texts{"1\t \tC\t-\t-\tA\t-\tL\t-\t-\t-\tS:0", "2\t+\tC\t-\t-\tA\t-\tR\t2\tD\tS\tS:1",
                           " \t+\tC\t-\tR\t-\tT\tC\t-\t-\t-\tS:2", "3\t \tC\tI\t \t \t \t \t-\t-\t-\tS:3"}));
    EXPECT_EQ(fields[0].role, REP_CONCAT_NONE);
    EXPECT_EQ(column, 3);
}

// Sorting and joining through the editor: a third sort key goes last unless told otherwise, and
// a join whose format does not fit the fields is refused.
TEST_F(TemplateEditor, SortingAndConcatenationThroughTheEditor) {
    reports(build_script);
    // Type sorted first, then cost; hardware then asks priority 3 and is given 1.
    const std::string o = reports({"Templates", "[rep_ed]", "list1=0", "!button7", "[rep_sort]", "!toggle1", "!rb1", "!accept",
                                   "[rep_ed]", "list1=1", "!button7", "[rep_sort]", "!toggle1", "!rb2", "!accept",
                                   "[rep_ed]", "list1=2", "!button7", "[rep_sort]", "!toggle1", "!rb1", "edit1=4", "edit1=1",
                                   "!toggle2", "!accept", "[rep_ed]", "!button3", "[rep_ed]", "!accept"});
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    const std::string file = template_file("mine.rpt");
    EXPECT_NE(file.find("SORTING             : 0;1;2;1;0;0\nSORTING             : 1;1;3;0;0;0\n"
                        "SORTING             : 2;1;1;1;1;0\n"),
              std::string::npos)
        << file;
    // Joining cost and hardware: a format for one field is refused, one for two is taken.
    const std::string o2 = reports({"Templates", "[rep_ed]", "list1=1", "!button9", "[rep_concat]", "list1=1 2",
                                    "!button1", "edit1=^", "!accept", "edit1=^ / ^", "!accept", "[rep_ed]", "!button3",
                                    "[rep_ed]", "!accept"});
    EXPECT_EQ(count(o2, "** dialog"), 0) << o2;
    EXPECT_EQ(count_of(alerts(), "The format string specifies 1 field.\nThe number of concatenated fields must match."), 1);
    const std::string joined = template_file("mine.rpt");
    EXPECT_NE(joined.find(";0;^ / ^\n"), std::string::npos) << joined;
    EXPECT_NE(joined.find(";1;^ / ^\n"), std::string::npos) << joined;
    // Cancel in either dialog changes nothing.
    reports({"Templates", "[rep_ed]", "list1=0", "!button9", "[rep_concat]", "!button2", "^C", "[rep_ed]", "list1=0",
             "!button7", "[rep_sort]", "!toggle1", "^C", "[rep_ed]", "!button3", "[rep_ed]", "!accept"});
    EXPECT_EQ(template_file("mine.rpt"), joined);
}

TEST(SortPriorityShift, OtherKeysStayASequence) {
    struct row {
        int old_priority, new_priority;
        std::vector<int> others, expected;
    };
    const std::vector<row> rows = {
        {0, 3, {1, 2}, {1, 2}},     // a new key at the end
        {0, 1, {1, 2}, {2, 3}},     // a new key in front
        {1, 0, {2, 3}, {1, 2}},     // the first key dropped
        {1, 3, {2, 3}, {1, 2}},     // moved back
        {3, 1, {1, 2}, {2, 3}},     // moved forward
        {2, 2, {1, 3}, {1, 3}},     // unchanged
    };
    for (const row& r : rows) {
        report_fields fields(r.others.size() + 1);
        for (std::size_t i = 0; i < r.others.size(); ++i) {
            fields[i].spec.sort_on = 1;
            fields[i].spec.sort_priority = r.others[i];
        }
        sort_priority_shift(fields, fields.back(), r.old_priority, r.new_priority);
        std::vector<int> got;
        for (std::size_t i = 0; i < r.others.size(); ++i) got.push_back(fields[i].spec.sort_priority);
        EXPECT_EQ(got, r.expected) << r.old_priority << " to " << r.new_priority;
    }
}

TEST(ConcatGroup, AJoinedColumnOrARunOfOrdinaryFields) {
    // A, B joined to A, C, D.
    report_fields fields(4);
    fields[0].role = REP_CONCAT_HEAD;
    fields[1].role = REP_CONCAT_MEMBER;
    using v = std::vector<std::size_t>;
    EXPECT_EQ(concat_group(fields, 0), (v{0, 1}));
    EXPECT_EQ(concat_group(fields, 1), (v{0, 1}));
    EXPECT_EQ(concat_group(fields, 2), (v{2, 3}));
    EXPECT_EQ(concat_group(fields, 3), (v{2, 3}));
}

// The report properties through the editor: a text height that is no length keeps the dialog on
// its component; OK stores the height; Cancel puts every component back.
TEST_F(TemplateEditor, ReportPropertiesThroughTheEditor) {
    reports(build_script);
    const std::string saved = template_file("mine.rpt");
    // Cancel after changing the border's double line and the title's height.
    const std::string o = reports({"Templates", "[rep_ed]", "!button5", "[rep_props]", "list1=1", "!toggle1",
                                   "list1=8", "edit1=2", "^C", "[rep_ed]", "!button3", "[rep_ed]", "!accept"});
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    EXPECT_EQ(template_file("mine.rpt"), saved);
    const std::string o2 = reports({"Templates", "[rep_ed]", "!button5", "[rep_props]", "list1=1", "!rb1", "list1=8",
                                    "edit1=0", "list1=9", "edit1=0.5", "!accept", "[rep_ed]", "!accept",
                                    "[px_yesd_no_cancel]", "!button1"});
    EXPECT_EQ(count(o2, "** dialog"), 0) << o2;
    EXPECT_EQ(count_of(alerts(), "Autolayer cannot be used for this component."), 1);
    const std::string file = template_file("mine.rpt");
    EXPECT_NE(file.find("REPORT_PROPS        : Title Text;2;NONE;0;0;CONTINUOUS;STANDARD;6067;0.5;0;1\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("REPORT_PROPS        : Body Text;2;NONE;0;0;CONTINUOUS;STANDARD;6068;1;0;1\n"),
              std::string::npos);
}

// A function field through the field list: the built-in templates (the file is made), each
// variable bound to a numeric field; an unbound variable keeps the dialog open.
TEST_F(TemplateEditor, AFunctionFieldThroughTheFieldList) {
    reports(build_script);
    const std::string o = reports({"Templates", "[rep_ed]", "!button6", "[rep_add_del]", "!button3", "[rep_func]",
                                   "pop1=4", "!accept", "list2=0", "list1=0", "!button1", "!button1", "!accept",
                                   "[rep_add_del]", "!accept", "[rep_ed]", "!button3", "[rep_ed]", "!accept"});
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    EXPECT_EQ(count_of(alerts(), "All variables must be assigned to a field."), 1);
    EXPECT_TRUE(stdfs::exists(install / "Defaults" / "rep_func.dfl"));
    const std::string file = template_file("mine.rpt");
    EXPECT_NE(file.find("FIELD               : 3;FUNC;(QTY * COST);1;0;QTY * COST;0;501;0;0;1;1;500;2;4;0;0;;2;\n"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("FUNCTION            : 3;QTY * COST;QTY COST *;Quantity * Cost\n"
                        "VAR                 : COST;door;cost\nVAR                 : QTY;door;cost\n"),
              std::string::npos)
        << file;
}

TEST(FunctionFieldName, NumberedWhenTaken) {
    report_fields fields(3);
    fields[0].source = "FUNC";
    fields[0].name = "(A + B)";
    fields[1].source = "door";
    fields[1].name = "(A + B) 2";  // not a function field
    fields[2].source = "FUNC";
    fields[2].name = "(a + b) 2";
    EXPECT_EQ(function_field_name("A + B", fields, nullptr), "(A + B) 3");
    EXPECT_EQ(function_field_name("A + B", fields, &fields[0]), "(A + B)");
    EXPECT_EQ(function_field_name("A * B", fields, nullptr), "(A * B)");
}

// A scan replaces the available fields with what the chosen sources find, each field once and in
// order; saved as the default field names they show it.
TEST_F(TemplateEditor, AScanRebuildsTheAvailableFields) {
    const std::string defaults = (install / "Defaults" / "rep_tags.dfl").string();
    const std::string o = reports({"Templates", "[rep_ed]", "!button6", "[rep_add_del]", "!button8", "[rep_scan]",
                                   "!button1", "!toggle6", "!button1", "[rep_add_del]", "!button8", "[rep_scan]",
                                   "!button2", "[rep_add_del]", "!button8", "[rep_scan]", "!button2", "[rep_add_del]",
                                   "!button10", "^C", "[rep_ed]", "^C"});
    EXPECT_EQ(count(o, "** dialog"), 0) << o;
    EXPECT_EQ(count_of(alerts(), "No scan options have been selected."), 1);
    const std::string file = read_file(defaults);
    // The record fields of the doors (the numeric one by its flag), the default names, the
    // automatic fields; ACAD, ADE, door, PLANX in that order.
    const std::size_t first = file.find("ACAD;_area;1;4\n");
    EXPECT_NE(first, std::string::npos) << file;
    EXPECT_LT(first, file.find("ADE;supplier;0;4\n"));
    EXPECT_LT(file.find("ADE;supplier;0;4\n"), file.find("door;cost;1;4\n"));
    EXPECT_LT(file.find("door;cost;1;4\n"), file.find("PLANX;_quantity;1;0\n"));
    EXPECT_EQ(count(file, "door;cost;"), 1);
    EXPECT_EQ(count(file, "PLANX;_door_style;0;0\n"), 1);
    EXPECT_EQ(count(file, "door;hardware;"), 1);
}

}  // namespace
}  // namespace rec_test
