// REPORTS run as a user runs it over doors that carry the extended data and records the door
// tool gives them: Add places the shipped door schedule (rows condensed, sorted with sub-totals,
// sizes joined, a total) or writes it as a comma-delimited file; Update rebuilds it after doors
// were added and erased, asking about the objects that are gone; Identify names the template and
// selects the doors behind a row; a report naming a template outside the folder is refused.
#include "rec_session.h"

#include "core/rbuf.h"
#include "drawing/xtag.h"
#include "host/db/db_resbuf.h"
#include "platform/fs/fs_path.h"
#include "records/rep_create.h"
#include "support/drawing_builder.h"

#include <algorithm>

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
        resbuf* x = nullptr;
        std::string kind;
        if (xdata_get(e, "_NRV_PLANX", &x) && xtag_get_string(x, 12000, kind, 0) && kind == "REPORT") {
            ads_name_set(e, out);
            found = true;
        }
        ads_relrb(x);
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
        resbuf* list = ads_entget(e);
        resbuf* tail = list;
        while (tail->rbnext) tail = tail->rbnext;
        tail->rbnext = xd;
        EXPECT_EQ(ads_entmod(list), RTNORM);
        ads_relrb(list);
        char c[32];
        std::snprintf(c, sizeof c, "%g", cost);
        const std::string h1 = handle_of(e);
        set_ade_on(e, {std::string("#_NRV|door|cost=") + c, "_NRV|door|exterior=FALSE", "_NRV|door|fire_rating=20 MIN",
                       "_NRV|door|hardware=SET 1", std::string("supplier=") + supplier});
        doors.push_back(h1);
    }
    void set_ade_on(const ads_name e, const texts& t) {
        resbuf* list = ads_entget(e);
        ads_relrb(list);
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
        resbuf* list = ads_entgetx(ins, &app);
        std::string block;
        for (resbuf* rb = list; rb; rb = rb->rbnext)
            if (rb->restype == 2) block = rb->resval.rstring;
        if (template_name) {
            resbuf* x = nullptr;
            for (resbuf* rb = list; rb; rb = rb->rbnext)
                if (rb->restype == -3) x = rb->rbnext;
            xtag_get_string(x, 11901, *template_name, 0);
        }
        ads_relrb(list);
        resbuf* entry = ads_tblsearch("BLOCK", block.c_str(), 0);
        ads_name e = {0, 0};
        for (resbuf* rb = entry; rb; rb = rb->rbnext)
            if (rb->restype == -2) ads_name_set(rb->resval.rlname, e);
        ads_relrb(entry);
        while (e[0] || e[1]) {
            resbuf* l = ads_entget(e);
            if (!l) break;
            std::string type, text;
            for (resbuf* rb = l; rb; rb = rb->rbnext) {
                if (rb->restype == 0) type = rb->resval.rstring;
                if (rb->restype == 1) text = rb->resval.rstring;
            }
            ads_relrb(l);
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
        resbuf* list = ads_entget(ins);
        std::string block;
        double ix = 0, iy = 0;
        for (resbuf* rb = list; rb; rb = rb->rbnext) {
            if (rb->restype == 2) block = rb->resval.rstring;
            if (rb->restype == 10) {
                ix = rb->resval.rpoint[0];
                iy = rb->resval.rpoint[1];
            }
        }
        ads_relrb(list);
        resbuf* entry = ads_tblsearch("BLOCK", block.c_str(), 0);
        ads_name e = {0, 0};
        for (resbuf* rb = entry; rb; rb = rb->rbnext)
            if (rb->restype == -2) ads_name_set(rb->resval.rlname, e);
        ads_relrb(entry);
        while (e[0] || e[1]) {
            resbuf* l = ads_entget(e);
            if (!l) break;
            std::string t;
            double x = 0, y = 0;
            for (resbuf* rb = l; rb; rb = rb->rbnext) {
                if (rb->restype == 1) t = rb->resval.rstring;
                if (rb->restype == 10) {
                    x = rb->resval.rpoint[0];
                    y = rb->resval.rpoint[1];
                }
            }
            ads_relrb(l);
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
    resbuf* filter = ads_buildlist(RTDXF0, "INSERT", 0);
    if (ads_ssget("_X", nullptr, nullptr, filter, s) == RTNORM) {
        int32_t n = 0;
        ads_sslength(s, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name x;
            ads_ssname(s, i, x);
            resbuf* l = ads_entget(x);
            for (resbuf* rb = l; rb; rb = rb->rbnext)
                if (rb->restype == 2 && rb->resval.rstring[0] == '*') ++inserts;
            ads_relrb(l);
        }
        ads_ssfree(s);
    }
    ads_relrb(filter);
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

}  // namespace
}  // namespace rec_test
