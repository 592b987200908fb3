// Report definitions and their RPT templates: the built-in definition, the shipped templates read
// and written back unchanged (also through a millimetre drawing), texts holding ";" and "\" kept,
// files of the older escaping still read, short and out-of-order lines, and the warning for a
// function whose field is gone.
#include "rec_session.h"

#include "core/dfl.h"
#include "platform/fs/fs_path.h"
#include "records/rep_def.h"
#include "records/rep_template.h"
#include "support/tool_session.h"

#include <sstream>

namespace rec_test {
namespace {

// Gives each test its own copy of the shipped templates below the install directory, so files can
// be written beside them without touching the source tree. The member def starts as the built-in
// definition, and reading a template changes it in place.
class ReportTemplate : public RecSession {
protected:
    report_def def;
    stdfs::path dir;

    void SetUp() override {
        RecSession::SetUp();
        dir = install / "Template" / "Reports";
        stdfs::create_directories(dir);
        stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "template" / "reports", dir);
    }
    // One test ends with millimetres as base unit. Setting inches here, even after a failed
    // assertion, lets the next test start from the unit its lengths are written in.
    void TearDown() override {
        planx::test::use_base_unit("in");
        RecSession::TearDown();
    }
    // The template functions take a DOS path, while the helpers that read and write files directly
    // use the path of the platform.
    std::string dos(const std::string& name) const { return planx::fs::to_dos((dir / name).string()); }
    std::string text(const std::string& name) const { return read_file(dir / name); }
    // Reads a template made of the three header lines and the body.
    int read_body(const std::string& body) {
        std::ostringstream all;
        dfl_header(all);
        write_file(dir / "t.rpt", all.str() + body);
        return report_template_read(def, dos("t.rpt"));
    }
};


TEST_F(ReportTemplate, BuiltInDefinition) {
    std::vector<std::string> names;
    for (const nlist* c = def.components.get(); c; c = c->NEXT) {
        names.push_back(c->STR1);
        EXPECT_STREQ(c->STR3, "0");
        EXPECT_STREQ(c->STR4, "CONTINUOUS");
        EXPECT_STREQ(c->STR5, "STANDARD");
        EXPECT_EQ(c->POINT[0], 1.0);
        EXPECT_EQ(c->POINT[1], 0.0);
        EXPECT_EQ(c->POINT[2], 1.0);
        // The component's id is stored as a floating-point number and is cast back for the
        // comparisons.
        const int id = static_cast<int>(c->REAL);
        const int mark = c->RB ? c->RB->resval.rint : 0;
        // Id 6072 has to be tested first: it is above 6066 and would otherwise be expected to
        // carry 1001. A component without a buffer counts as mark 0, which is what 6072 should
        // give.
        EXPECT_EQ(mark, id == 6072 ? 0 : id <= 6066 ? 1000 : 1001) << c->STR1;
        EXPECT_EQ(c->INT1, id == 6072 ? 0 : 2) << c->STR1;
        EXPECT_EQ(c->INT2, id == 6072 ? 7 : 0) << c->STR1;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"*ASSEMBLY*", "Border Lines", "Horizontal Body Lines",
                                               "Vertical Body Lines", "Total Lines", "Sub Total Lines",
                                               "Lines Below Headers", "Lines Below Title", "Title Text", "Body Text",
                                               "Header Text", "Total Text", "Sub Total Text"}));
    EXPECT_EQ(def.draw_title, 1);
    EXPECT_EQ(def.draw_headings, 1);
    EXPECT_TRUE(def.fields.empty());
    // Nine samples per number format; the architectural ones by halves.
    const nlist* arch = nlist_find_str(def.number_formats.get(), "Architectural", 1);
    // Ends the test here if the format is missing, because the lines below read through the
    // pointer.
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->INT1, 4);
    EXPECT_EQ(nlist_count(arch->NESTED), 9);
    EXPECT_STREQ(nlist_nth(arch->NESTED, 3)->STR1, "0'-0 1/8\"");
    EXPECT_STREQ(nlist_nth(nlist_find_str(def.number_formats.get(), "Scientific", 1)->NESTED, 2)->STR1, "0.00E+01");

    // A new field takes its heading from its name and keeps the precision passed in; the other
    // values are defaults a template line may replace.
    const report_field f = report_field_node("door", "cost", "N", 2);
    EXPECT_EQ(f.spec.heading, "cost");
    EXPECT_EQ(f.role, REP_CONCAT_NONE);
    EXPECT_EQ(f.spec.heading_just, 501);
    EXPECT_EQ(f.spec.body_just, 500);
    EXPECT_EQ(f.spec.auto_width, 1);
    EXPECT_EQ(f.spec.number_format, 2);
    EXPECT_EQ(f.spec.precision, 2);
    EXPECT_EQ(f.spec.ascending, 1);
}

TEST_F(ReportTemplate, ShippedTemplatesReadBackAsWritten) {
    // Written again in an inch drawing, and through a millimetre drawing, every file is the same
    // text; in millimetres the lengths read are 25.4 times the stored ones.
    for (const char* unit : {"in", "mm"}) {
        // The unit has to be set before reading, since lengths are converted on the way in and
        // back again on the way out. A stored 0.0625 becomes 1.5875 in a millimetre drawing and
        // must be written as 0.0625 again.
        planx::test::use_base_unit(unit);
        for (const char* name : {"doors.rpt", "rooms.rpt"}) {
            // A fresh definition for each file, because a read keeps what the file does not
            // mention and the second template could otherwise show values of the first.
            report_def d;
            ASSERT_EQ(report_template_read(d, dos(name)), 1) << name;
            // Written under another name, so the shipped copy stays as the text to compare with
            // and can be read again in the next unit.
            ASSERT_EQ(report_template_write_to(d, dos(std::string("again-") + name)), 1);
            EXPECT_EQ(text(std::string("again-") + name), text(name)) << unit << " " << name;
            const double k = std::string(unit) == "mm" ? 25.4 : 1.0;
            EXPECT_NEAR(report_component(d.components.get(), 6060)->POINT[2], 0.0625 * k, 1e-12);
            EXPECT_NEAR(report_component(d.components.get(), 6067)->POINT[0], 0.25 * k, 1e-12);
            EXPECT_EQ(report_component(d.components.get(), 6060)->POINT[1], 1.0);  // the double switch is no length
            EXPECT_NEAR(d.fields[0].spec.cell_width, k, 1e-12);
        }
    }
    EXPECT_TRUE(alerts().empty());
}

TEST_F(ReportTemplate, ShippedDoorScheduleInMemory) {
    ASSERT_EQ(report_template_read(def, dos("doors.rpt")), 1);
    EXPECT_EQ(def.title, "DOOR SCHEDULE");
    ASSERT_EQ(def.fields.size(), 11u);
    const report_field& size = def.fields[1];
    EXPECT_EQ(size.spec.heading, "SIZE; W x H");  // the older escaping of ";" still reads
    EXPECT_EQ(size.role, REP_CONCAT_HEAD);
    EXPECT_EQ(size.concat_format, "^ x ^");
    EXPECT_EQ(size.type, "N");
    EXPECT_EQ(size.spec.number_format, 4);
    EXPECT_EQ(def.fields[2].role, REP_CONCAT_MEMBER);
    // The angle is in radians, a quarter turn. The tolerance allows for the digits cut off in the
    // literal.
    EXPECT_NEAR(def.fields[5].spec.heading_rotation, 1.5707963267949, 1e-13);
    EXPECT_EQ(def.fields[5].spec.bool_style, 1);
    // Sort keys: type first ascending with sub-totals, then size descending.
    EXPECT_EQ(def.fields[0].spec.sort_on, 1);
    EXPECT_EQ(def.fields[0].spec.sort_priority, 1);
    EXPECT_EQ(def.fields[0].spec.subtotals, 1);
    EXPECT_EQ(def.fields[1].spec.sort_priority, 2);
    EXPECT_EQ(def.fields[1].spec.ascending, 0);
    EXPECT_EQ(def.fields[3].spec.sort_on, 0);
    // The function is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(def.fields[10].spec.function.has_value());
    const report_function& fn = *def.fields[10].spec.function;
    EXPECT_EQ(fn.postfix, "QTY COST *");
    ASSERT_EQ(fn.vars.size(), 2u);
    EXPECT_EQ(fn.vars[1].source, "PLANX");
    EXPECT_EQ(fn.vars[1].field, "_quantity");
    for (int i = 0; i < 11; ++i) EXPECT_EQ(def.fields[static_cast<std::size_t>(i)].index, i);
}

// Writes texts full of separators and escape characters into fields, a function, a component and
// the heading lines, then reads them into a second definition. A text split at the wrong place
// would shift the parts after it, so the neighbouring values are compared as well.
TEST_F(ReportTemplate, EveryTextKeepsSemicolonsAndBackslashes) {
    // Covers a plain separator, a backslash before a letter, a backslash right before a separator,
    // and one at the end. The last would escape the separator written after the text if it were
    // not escaped itself.
    const std::string nasty = "a;b\\c\\;d\\";
    def.title = "T;itle \\ x";
    def.description = "desc; \\n";
    report_field f = report_field_node("door", "cost", "C", 0);
    f.spec.heading = nasty;
    f.spec.bool_block = "blk;\\x";
    f.role = REP_CONCAT_HEAD;
    f.concat_format = "^;\\^ ^";
    def.fields.push_back(f);
    report_field g = report_field_node("FUNC", "(A;B)", "N", 1);
    g.role = REP_CONCAT_MEMBER;
    g.concat_format = "ignored;";
    // Pushing a field does not number it, so the index is set by hand to match its position.
    g.index = 1;
    g.spec.function = report_function{"A ; B", "A B +", "sum; of \\ two", {{"A", "door", "cost"}, {"B", "door", "cost"}}};
    def.fields.push_back(g);
    nlist_set_str(&report_component(def.components.get(), 6068)->STR5, "style;odd");
    ASSERT_EQ(report_template_write_to(def, dos("esc.rpt")), 1);
    report_def back;
    // The file does hold a title, so this one must be replaced.
    back.title = "kept?";
    ASSERT_EQ(report_template_read(back, dos("esc.rpt")), 1);
    EXPECT_EQ(back.title, def.title);
    EXPECT_EQ(back.description, def.description);
    ASSERT_EQ(back.fields.size(), 2u);
    EXPECT_EQ(back.fields[0].spec.heading, nasty);
    EXPECT_EQ(back.fields[0].spec.bool_block, "blk;\\x");
    EXPECT_EQ(back.fields[0].concat_format, "^;\\^ ^");
    EXPECT_EQ(back.fields[1].name, "(A;B)");
    EXPECT_EQ(back.fields[1].concat_format, "ignored;");
    ASSERT_TRUE(back.fields[1].spec.function.has_value());
    EXPECT_EQ(back.fields[1].spec.function->formula, "A ; B");
    EXPECT_EQ(back.fields[1].spec.function->description, "sum; of \\ two");
    EXPECT_STREQ(report_component(back.components.get(), 6068)->STR5, "style;odd");
    // Saving what was read gives the same file.
    ASSERT_EQ(report_template_write_to(back, dos("esc2.rpt")), 1);
    // Comparing the files also covers values not checked above, and shows that a second pass adds
    // no further escaping.
    EXPECT_EQ(text("esc2.rpt"), text("esc.rpt"));
    EXPECT_TRUE(alerts().empty());
}

// The number is the most parts wanted: "a;b;c;d" with 2 gives a and b, and the rest is dropped.
// Fewer parts are not filled up, a separator at the end yields an empty last part, and an empty
// line yields one empty part. Blanks are kept.
TEST_F(ReportTemplate, SplittingPartsOfALine) {
    struct row {
        const char* line;
        std::size_t n;
        std::vector<std::string> parts;
    } rows[] = {
        {"a;b;c", 3, {"a", "b", "c"}},
        {"a;b;c;d", 2, {"a", "b"}},
        {"a;b", 5, {"a", "b"}},
        {"a;", 3, {"a", ""}},
        {"", 2, {""}},
        {"x\\;y;z", 3, {"x;y", "z"}},
        {"x\\\\;y", 3, {"x\\", "y"}},
        {"\\n\\q\\", 2, {"\\n\\q\\"}},  // other backslashes stay
        {" a ; b ", 3, {" a ", " b "}},
    };
    for (const row& r : rows) {
        std::vector<std::string> parts;
        rpt_split(r.line, parts, r.n);
        EXPECT_EQ(parts, r.parts) << r.line;
    }
    for (const char* s : {"", ";", "\\", "\\;", "a\\\\;;b", "end\\"}) {
        std::vector<std::string> parts;
        // Three parts are allowed although two are expected, so a separator left unescaped would
        // show up as an extra part.
        rpt_split(rpt_escape(s) + ";next", parts, 3);
        EXPECT_EQ(parts, (std::vector<std::string>{s, "next"})) << s;
    }
}

// Reads lines that are too short, come before the field they refer to, or refer to nothing. The
// read still succeeds; it takes what it can use and leaves the rest of the definition alone.
TEST_F(ReportTemplate, PartialAndOutOfOrderLines) {
    def.title = "OLD TITLE";
    nlist_set_str(&report_component(def.components.get(), 6069)->STR3, "KEEP");
    // The leading 1 means the second field in order, which is "type", although that field's own
    // line starts with 0. Sort lines can thus be applied only once the fields are known.
    ASSERT_EQ(read_body("SORTING             : 1;1;1;0;1;1\n"
                        "SORTING             : 7;1;1;1;0;0\n"
                        "VAR                 : X;door;cost\n"
                        "FIELD               : 9;door;cost;1;0;COST\n"
                        "FIELD               : 0;door;type;0\n"
                        "FIELD               : 0;PLANX;_width;1;0;W;0;501;0;0;1;2;500;2;0;0;0;;7;^\n"
                        "REPORT_PROPS        : Header Text;2;NONE\n"
                        "REPORT_PROPS        : Header Text;2;NONE;LAY;3;DASHED;ROMANS;6069;0.5\n"
                        "REPORT_PROPS        : Other;1;G;L;1;C;S;6099;9;9;9\n"
                        "UNKNOWN             : x\n"
                        "FUNCTION            : 5;A;A;nothing\n"),
              1);
    // The body has no title line, so the title set before the read stays.
    EXPECT_EQ(def.title, "OLD TITLE");
    ASSERT_EQ(def.fields.size(), 3u);
    // Fields numbered by their order, whatever their lines say.
    EXPECT_EQ(def.fields[0].index, 0);
    EXPECT_EQ(def.fields[2].index, 2);
    // A short line: numbers 0, texts empty, an ordinary field.
    const report_field& type = def.fields[1];
    EXPECT_EQ(type.name, "type");
    EXPECT_EQ(type.spec.heading, "");
    EXPECT_EQ(type.spec.auto_width, 0);
    EXPECT_EQ(type.spec.heading_just, 0);
    // The roles 0 and 1 both have a meaning, so an absent role cannot be read as 0 like other
    // absent numbers; that would make the field part of a joined column.
    EXPECT_EQ(type.role, REP_CONCAT_NONE);
    // A role outside 0 and 1 is an ordinary field.
    EXPECT_EQ(def.fields[2].role, REP_CONCAT_NONE);
    EXPECT_NEAR(def.fields[2].spec.cell_width, 2.0, 1e-12);
    // The sort line written before its field still applies; the one for a missing field is
    // dropped, as is the function of field 5.
    EXPECT_EQ(def.fields[1].spec.sort_on, 1);
    EXPECT_EQ(def.fields[1].spec.subtotals, 1);
    EXPECT_EQ(def.fields[1].spec.case_sensitive, 1);
    EXPECT_EQ(def.fields[1].spec.ascending, 0);
    for (const report_field& f : def.fields) EXPECT_FALSE(f.spec.function.has_value());
    // The header component: the short line changes only what it has; 6099 changes nothing.
    const nlist* h = report_component(def.components.get(), 6069);
    EXPECT_STREQ(h->STR3, "LAY");
    EXPECT_EQ(h->INT2, 3);
    EXPECT_STREQ(h->STR5, "ROMANS");
    // The full line gives one number after the id. It replaces the first value, while the other
    // two keep their built-in 0 and 1.
    EXPECT_EQ(h->POINT[0], 0.5);
    EXPECT_EQ(h->POINT[1], 0.0);
    EXPECT_EQ(h->POINT[2], 1.0);
    // Lines for unknown components add nothing: the list still has its 13 built-in entries.
    EXPECT_EQ(nlist_count(def.components.get()), 13);
    EXPECT_EQ(nlist_find_str(def.components.get(), "Other", 1), nullptr);
}

// The definition is filled first, so the test can tell a failed read that leaves it alone from one
// that empties it.
TEST_F(ReportTemplate, AMissingFileChangesNothing) {
    ASSERT_EQ(report_template_read(def, dos("doors.rpt")), 1);
    clear_output();
    EXPECT_EQ(report_template_read(def, dos("none.rpt")), 0);
    EXPECT_EQ(def.fields.size(), 11u);
    // Compared in capitals, so the message may spell the file name in either case.
    EXPECT_NE(upper(output()).find("NONE.RPT"), std::string::npos) << output();
}

TEST_F(ReportTemplate, FunctionOfAFieldNoLongerInTheReportWarnsOnce) {
    const std::string warning = "WARNING: Function \"QTY * COST\"\nuses field \"door:cost\" which is not\n"
                                "currently found in this report.";
    ASSERT_EQ(report_template_read(def, dos("doors.rpt")), 1);
    EXPECT_TRUE(alerts().empty());
    // Both variables unbound: still one warning, at writing and at reading.
    def.fields.erase(def.fields.begin() + 8, def.fields.begin() + 10);
    // Erasing moves the fields but not their stored indexes, so they are numbered again before
    // writing.
    report_fields_renumber(def.fields);
    host::transcript().clear();
    ASSERT_EQ(report_template_write_to(def, dos("less.rpt")), 1);
    EXPECT_EQ(alerts(), std::vector<std::string>{warning});
    // Without this the warning from writing would still be listed, and the one from reading could
    // not be counted by itself.
    host::transcript().clear();
    report_def back;
    ASSERT_EQ(report_template_read(back, dos("less.rpt")), 1);
    EXPECT_EQ(alerts(), std::vector<std::string>{warning});
    EXPECT_EQ(back.fields.size(), 9u);
    // The function is kept although its variables have no field, so reading and saving such a
    // report does not lose the formula.
    EXPECT_TRUE(back.fields[8].spec.function.has_value());
}

}  // namespace
}  // namespace rec_test
