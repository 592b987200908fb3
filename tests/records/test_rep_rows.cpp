// The row engine of reports over row tables made by hand: cells made from values, quantities
// condensed, totals in place, function fields, sorting with its orders and sub-totals, and
// concatenated columns. Every expectation is worked out by hand from the rows given.
#include "rec_session.h"

#include "records/rep_def.h"
#include "records/rep_rows.h"

#include <map>

namespace rec_test {
namespace {

using texts = std::vector<std::string>;

// Holds one field list and one row list. A test fills them with add and row, passes both to an
// engine function that changes them in place, and reads the outcome back with table(), so an
// expectation is a list of short strings. The engine works on these very members, so a test with
// several cases has to clear rows between them.
class ReportRows : public RecSession {
protected:
    // Cells refer to their field by index, which is the field's position here. The order of the
    // add calls is therefore also the order of the values given to row and of the columns in
    // table().
    report_fields fields;
    report_rows rows;

    // Room for every field a test adds, so that the references add gives stay good.
    ReportRows() { fields.reserve(32); }

    // Returns a reference into the vector, which stays good while the list holds at most the 32
    // fields reserved; one more would move the elements. Renumbering after the push gives the new
    // field its index before row makes cells from it.
    report_field& add(const char* source, const char* name, const char* type, int precision = 0) {
        fields.push_back(report_field_node(source, name, type, precision));
        report_fields_renumber(fields);
        return fields.back();
    }
    // A data row from values by field position ("" leaves the cell out); handle names the row.
    void row(const texts& values, const std::string& handle) {
        report_row r;
        // Taken before the push, so the first row gets index 0.
        r.index = static_cast<int>(rows.size());
        r.handles = {handle};
        // Stops at the shorter of the two lists. A row may name fewer values than there are
        // fields, and the fields left over get no cell, just as for "".
        for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i)
            if (!values[i].empty()) r.cells.push_back(report_cell_make(fields[i], values[i]));
        rows.push_back(r);
    }
    // Each row as "handles|text,text,..." over the fields (sub-total rows "SUB|sum,sum").
    texts table() const {
        // An absent cell shows as "-" in a data row, which keeps it apart from a cell whose text
        // is empty. In a sub-total row an absent sum shows as nothing.
        texts out;
        for (const report_row& r : rows) {
            std::string s;
            if (r.kind == REP_ROW_SUBTOTAL) {
                s = "SUB|";
                for (const report_field& f : fields) {
                    const report_cell* c = r.cell(f.index);
                    // Comparing addresses with the first field puts a comma before the others but
                    // not at the start. Sums are written with two decimals whatever the precision
                    // of their field.
                    s += (&f != &fields.front() ? "," : "") + (c ? report_rtos(c->value, 2, 2) : std::string());
                }
            } else {
                // Handles are joined without a separator, so "134" is a row condensed from rows 1,
                // 3 and 4. This stays readable because the tests use short handles.
                for (const std::string& h : r.handles) s += h;
                s += "|";
                for (const report_field& f : fields) {
                    const report_cell* c = r.cell(f.index);
                    s += (&f != &fields.front() ? "," : "") + (c ? c->text : std::string("-"));
                }
            }
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(ReportRows, CellsFromValues) {
    report_field& n = add("door", "cost", "N", 2);
    report_field& b = add("door", "ext", "B");
    report_field& c = add("door", "note", "C");
    struct row {
        const report_field* field;
        int letter_case;
        const char* value;
        const char* text;
        bool empty;
        double value_read, rounded;
    } rows_[] = {
        {&n, 0, "3.14159", "3.14", false, 3.14159, 3.14},
        {&n, 0, "2", "2.00", false, 2, 2},
        {&n, 0, "", "", true, 0, 0},
        {&b, 0, "false", "F", false, 0, 0},
        {&b, 0, "0", "F", false, 0, 0},
        {&b, 0, "yes", "T", false, 0, 0},
        {&b, 0, "", "", true, 0, 0},
        {&c, 0, "two\\nlines", "two\nlines", false, 0, 0},
        {&c, 1, "Hm door", "HM DOOR", false, 0, 0},
        {&c, 2, "Hm Door", "hm door", false, 0, 0},
        {&c, 3, "hOLLOW mETAL-frame", "Hollow Metal-Frame", false, 0, 0},
    };
    // A cell keeps the number twice: value as read and rounded at the field's precision. With
    // precision 2, "3.14159" gives value 3.14159, rounded 3.14 and text "3.14". Fields of type B
    // and C leave both numbers at 0, even for "yes".
    for (const auto& r : rows_) {
        // Works on a copy, so that the letter case set for one entry does not carry over to the
        // next entry using the same field.
        report_field f = *r.field;
        f.spec.letter_case = r.letter_case;
        const report_cell cell = report_cell_make(f, r.value);
        EXPECT_EQ(cell.text, r.text) << r.value;
        EXPECT_EQ(cell.empty, r.empty) << r.value;
        EXPECT_DOUBLE_EQ(cell.value, r.value_read) << r.value;
        EXPECT_DOUBLE_EQ(cell.rounded, r.rounded) << r.value;
    }
}

// Numbers are compared after rounding to the field's precision, texts exactly, and an absent cell
// matches nothing but another absent one.
TEST_F(ReportRows, RowsMatchByTextOrRoundedValue) {
    add("door", "type", "C");
    add("door", "width", "N", 1);
    add("PLANX", "_quantity", "N");
    struct match_case {
        texts a, b;
        int match;
    } cases[] = {
        {{"A", "36"}, {"A", "36.04"}, 1},    // 36.0 both ways
        {{"A", "36"}, {"A", "36.06"}, 0},    // 36.1
        {{"A", "36"}, {"a", "36"}, 0},       // texts compare with their case
        {{"A", ""}, {"A", ""}, 1},           // both absent
        {{"A", "36"}, {"A", ""}, 0},         // one absent
        {{"A", "36", "1"}, {"A", "36", "5"}, 1},  // the quantity is left out
    };
    for (const auto& c : cases) {
        // The comparison takes the first and the last row, so exactly two may be present.
        rows.clear();
        row(c.a, "a");
        row(c.b, "b");
        EXPECT_EQ(report_rows_match(rows.front(), rows.back(), fields, nullptr), c.match) << c.a[0] << c.a[1];
    }
    // The list holds the indexes of fields to leave out. With width (index 1) left out, 36 and 40
    // no longer matter and the equal type makes the rows match; a null pointer leaves out no
    // further field.
    const std::vector<int> without_width = {1};
    rows.clear();
    row({"A", "36"}, "a");
    row({"A", "40"}, "b");
    EXPECT_EQ(report_rows_match(rows.front(), rows.back(), fields, &without_width), 1);
}

// Equal rows need not be adjacent: rows 1, 3 and 4 merge across row 2. The merged row stays at the
// place of the first one, collects the handles in order and gets the number of rows as its
// quantity. Row 5 stays apart because its width is 40.
TEST_F(ReportRows, QuantitiesCondenseEqualRows) {
    add("door", "type", "C");
    add("PLANX", "_quantity", "N");
    add("door", "width", "N");
    row({"A", "", "36"}, "1");
    row({"B", "", "30"}, "2");
    row({"A", "", "36"}, "3");
    row({"A", "", "36"}, "4");
    row({"A", "", "40"}, "5");
    report_condense_quantity(fields, rows);
    EXPECT_EQ(table(), (texts{"134|A,3,36", "2|B,1,30", "5|A,1,40"}));
    EXPECT_TRUE(alerts().empty());
    // A quantity field with a field totalled in place: one alert, condensed by quantity.
    fields[2].spec.totals_in_place = 1;
    rows.clear();
    row({"A", "", "36"}, "1");
    row({"A", "", "36"}, "2");
    // Both rows have width 36. The expected 36 with quantity 2 shows that the column was compared
    // and not summed, which would have given 72.
    report_condense_quantity(fields, rows);
    EXPECT_EQ(table(), (texts{"12|A,2,36"}));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("\"Add Totals in Place\" settings will be ignored."), std::string::npos);
}

// Without a quantity field, condensing sums the marked columns instead. Those columns take no part
// in the matching, so rows 1 and 3 merge although their lengths differ.
TEST_F(ReportRows, TotalsInPlaceSumTheValuesAsRead) {
    add("door", "type", "C");
    report_field& len = add("door", "len", "N", 2);
    len.spec.totals_in_place = 1;
    row({"A", "2.5"}, "1");
    row({"B", "1"}, "2");
    row({"A", "2.25"}, "3");
    row({"A", ""}, "4");
    // Precision 0 reads 2.5 as 3 and 2.25 as 2; the sum still uses the values as read.
    add("door", "rough", "N", 0).spec.totals_in_place = 1;
    rows.clear();
    row({"A", "2.5", "2.5"}, "1");
    row({"B", "1", "1"}, "2");
    row({"A", "2.25", "2.25"}, "3");
    row({"A", "", ""}, "4");
    // For A the sum is 2.5 + 2.25 = 4.75, written as "4.75" at precision 2 and as "5" at precision
    // 0. Row 4 has no numbers and adds nothing, yet its handle joins the group because its type is
    // A.
    report_condense_quantity(fields, rows);
    EXPECT_EQ(table(), (texts{"134|A,4.75,5", "2|B,1.00,1"}));
    EXPECT_NE(out().find("Generating totals in place ..."), std::string::npos);
}

TEST_F(ReportRows, FunctionFields) {
    add("PLANX", "_quantity", "N");
    add("door", "cost", "N", 2);
    add("door", "note", "C");
    report_field& total = add("FUNC", "(QTY * COST)", "N", 2);
    // The function carries its formula, the same formula in postfix order, a description, and the
    // variables, which tie a name to a field by source and field name. The order of the variables
    // need not follow the formula.
    total.spec.function = report_function{"QTY * COST", "QTY COST *", "", {{"COST", "door", "cost"}, {"QTY", "PLANX", "_quantity"}}};
    report_field& odd = add("FUNC", "(NOTE)", "N", 0);
    odd.spec.function = report_function{"NOTE + 1", "NOTE 1 +", "", {{"NOTE", "door", "note"}}};
    row({"3", "12.5", "x"}, "1");
    row({"2", "", "y"}, "2");
    row({"", "4", "z"}, "3");
    // Row 1 has both inputs: 3 x 12.5 = 37.50. Row 2 lacks the cost and row 3 the quantity, so
    // neither gets a cell for the product, and no alert is raised for that.
    report_eval_functions(fields, rows);
    // A cell without a number leaves the result out; a text column holds no number.
    EXPECT_EQ(table(), (texts{"1|3,12.50,x,37.50,-", "2|2,-,y,-,-", "3|-,4.00,z,-,-"}));
    EXPECT_TRUE(alerts().empty());
    EXPECT_NE(out().find("\nEvaluating function fields ..."), std::string::npos);
}

// Functions are computed in field order, so the first one needs a value that does not exist yet.
// The second depends on a plain field alone and still gets its results, 5 and 6.
TEST_F(ReportRows, AFunctionOfALaterFunctionIsInvalid) {
    add("door", "cost", "N");
    report_field& first = add("FUNC", "(B)", "N");
    first.spec.function = report_function{"B * 2", "B 2 *", "", {{"B", "FUNC", "(A)"}}};
    report_field& second = add("FUNC", "(A)", "N");
    second.spec.function = report_function{"A", "A", "", {{"A", "door", "cost"}}};
    row({"5"}, "1");
    row({"6"}, "2");
    report_eval_functions(fields, rows);
    EXPECT_EQ(table(), (texts{"1|5,*INVALID*,5", "2|6,*INVALID*,6"}));
    // The field becomes a text column, since its cells now hold a word instead of a number.
    EXPECT_EQ(fields[1].type, "C");
    // One warning covers the whole column although two rows are affected. It counts fields from 1,
    // so index 1 is reported as field 2.
    EXPECT_EQ(alerts(), (texts{"WARNING: Function fields cannot reference other function\nfields whose value has not "
                               "yet been computed.\nResults for field 2 are invalid."}));
}

// Rows without a key cell go last in both directions. Ignoring case puts Banana between apple and
// cherry; heeding it puts the capital B before the small letters. Numbers sort by value, so 9
// comes before 10 although its text would come after.
TEST_F(ReportRows, SortOrders) {
    struct row_ {
        const char* type;
        int ascending, case_sensitive;
        texts values;
        texts order;
    } cases[] = {
        {"C", 1, 0, {"cherry", "apple", "", "Banana"}, {"apple", "Banana", "cherry", "-"}},
        {"C", 0, 0, {"cherry", "apple", "", "Banana"}, {"cherry", "Banana", "apple", "-"}},
        {"C", 1, 1, {"cherry", "apple", "Banana"}, {"Banana", "apple", "cherry"}},
        {"C", 0, 1, {"cherry", "apple", "Banana"}, {"cherry", "apple", "Banana"}},
        {"N", 1, 0, {"10", "9", "", "100"}, {"9", "10", "100", "-"}},
        {"N", 0, 0, {"10", "9", "100"}, {"100", "10", "9"}},
    };
    for (const auto& c : cases) {
        // Clearing keeps the reserved room of the vector, so the reference taken below is as good
        // as in the first round.
        fields.clear();
        rows.clear();
        report_field& k = add("door", "key", c.type);
        k.spec.sort_on = 1;
        k.spec.sort_priority = 1;
        k.spec.ascending = c.ascending;
        k.spec.case_sensitive = c.case_sensitive;
        for (const std::string& v : c.values) row({v}, v);
        ASSERT_EQ(report_sort(fields, rows), 1);
        texts got;
        for (const report_row& r : rows) {
            const report_cell* cell = r.cell(0);
            got.push_back(cell ? cell->text : "-");
        }
        EXPECT_EQ(got, c.order) << c.type << c.ascending << c.case_sensitive;
    }
}

// Rows 2 and 5 are equal in both keys, so their order depends on how many splits they pass
// through. Adding or removing a sort key can turn such rows round.
TEST_F(ReportRows, EqualKeysLeaveASplitReversedAndKeysFollowPriority) {
    report_field& size = add("door", "size", "N");
    report_field& type = add("door", "type", "C");
    type.spec.sort_on = size.spec.sort_on = 1;
    type.spec.sort_priority = 1;  // listed second, sorted first
    size.spec.sort_priority = 2;
    row({"2", "B"}, "1");
    row({"1", "A"}, "2");
    row({"1", "B"}, "3");
    row({"2", "A"}, "4");
    row({"1", "A"}, "5");
    report_sort(fields, rows);
    // Each split turns rows of one value round: the type split gives A as 5, 4, 2, the size
    // split gives 2, 5 back in their first order; then size 2 of A, and B by size.
    EXPECT_EQ(table(), (texts{"2|1,A", "5|1,A", "4|2,A", "3|1,B", "1|2,B"}));
}

// Sorting also inserts the sub-total rows into the row list. A sub-total row closes a group of its
// key, the lower key before the higher one, and the end of the rows closes both.
TEST_F(ReportRows, SubTotalsAtEachChangeOfTheirKeys) {
    report_field& type = add("door", "type", "C");
    report_field& size = add("door", "size", "N");
    report_field& cost = add("door", "cost", "N", 2);
    add("PLANX", "_quantity", "N");
    type.spec.sort_on = size.spec.sort_on = 1;
    type.spec.sort_priority = 1;
    size.spec.sort_priority = 2;
    type.spec.subtotals = size.spec.subtotals = 1;
    cost.spec.totals = 1;
    row({"A", "1", "10", "2"}, "1");
    row({"A", "1", "5", "1"}, "2");
    row({"A", "2", "7", "1"}, "3");
    row({"B", "2", "1", "3"}, "4");
    // Type A gives 25 for size 1 and 7 for size 2, together 32. Row 4 has the same size as row 3,
    // but the change of type closes the size group all the same. B holds one row, 1 x 3, so its
    // size and type sub-totals are both 3.
    report_sort(fields, rows);
    // Costs count once per object: 10 x 2 and 5 x 1 make the size sub-total 25.
    EXPECT_EQ(table(), (texts{"1|A,1,10.00,2", "2|A,1,5.00,1", "SUB|,,25.00,", "3|A,2,7.00,1", "SUB|,,7.00,",
                              "SUB|,,32.00,", "4|B,2,1.00,3", "SUB|,,3.00,", "SUB|,,3.00,"}));
    // Without a totalled field there are no sub-totals.
    cost.spec.totals = 0;
    // The list still holds sub-total rows from the first sort, so it is filled afresh; the sort
    // settings of the fields stay on.
    rows.clear();
    row({"A", "1", "10", "2"}, "1");
    row({"B", "1", "5", "1"}, "2");
    // Drops the output of the first sort, so that the message found below comes from the second.
    clear_output();
    report_sort(fields, rows);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_NE(out().find("No fields require totals, sub-totals skipped."), std::string::npos);
}

// A "^" takes the next text. A number after it is a least width: texts are padded on the left, or
// on the right with "-", and longer ones stay whole. A "-" without a number vanishes while a "+"
// without one stays as text. A marker with no text left gives nothing, and "\^" is a plain "^".
TEST_F(ReportRows, ConcatenationFormats) {
    struct row_ {
        const char* format;
        texts texts_;
        const char* result;
    } cases[] = {
        {"^-10|^5", {"ab", "c"}, "ab        |    c"},
        {"\\^^", {"x"}, "^x"},
        {"^ x ^", {"36", "84"}, "36 x 84"},
        {"a^b^c", {"1"}, "a1bc"},
        {"^+3|", {"7"}, "  7|"},
        {"^-|", {"z"}, "z|"},
        {"^+x", {"q"}, "q+x"},
        {"^3", {"long"}, "long"},
        {"", {"x"}, ""},
        {"\\n^", {"y"}, "\\ny"},
    };
    for (const auto& c : cases) EXPECT_EQ(concat_format_apply(c.format, c.texts_), c.result) << c.format;
    // A width a template could not mean is cut to the longest text a cell holds.
    EXPECT_EQ(concat_format_apply("^99999999999999", {"a"}), std::string(254, ' ') + "a");
    // The first "^" is escaped and does not count, which leaves two.
    EXPECT_EQ(concat_format_count("\\^^ ^"), 2);
    EXPECT_EQ(concat_format_count("no markers"), 0);
}

// Joining writes the text into the head's cell and removes the member field, so five fields become
// four and the later ones move down by one. Results are therefore read by position and not through
// the references taken above.
TEST_F(ReportRows, ConcatenatedColumns) {
    report_field& w = add("PLANX", "_width", "N", 0);
    report_field& h = add("PLANX", "_height", "N", 0);
    add("door", "type", "C");
    report_field& t = add("door", "frame", "C");
    report_field& n = add("door", "note", "C");
    w.role = REP_CONCAT_HEAD;
    w.concat_format = "^ x ^";
    h.role = REP_CONCAT_MEMBER;
    // A head without a format joins nothing; its member stays a column of its own.
    t.role = REP_CONCAT_HEAD;
    n.role = REP_CONCAT_MEMBER;
    row({"36", "84", "A", "HM", "x"}, "1");
    row({"30", "", "B", "", "y"}, "2");
    report_concatenate(fields, rows);
    ASSERT_EQ(fields.size(), 4u);
    // The head was numeric, but "36 x 84" is text, so its type has to change. In row 2 the height
    // is absent and the literal part of the format remains, giving "30 x " with its trailing
    // blank.
    EXPECT_EQ(fields[0].type, "C");
    EXPECT_EQ(table(), (texts{"1|36 x 84,A,HM,x", "2|30 x ,B,-,y"}));
}

}  // namespace
}  // namespace rec_test
