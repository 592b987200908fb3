// Postfix formulas of report functions and tag formulas: every operator with its operand order,
// the reading of names and numbers, the errors (each in an alert, never a silent result) and the
// variable list of a function.
#include "rec_session.h"

#include "records/rep_def.h"
#include "records/rep_postfix.h"

#include <cmath>
#include <map>

namespace rec_test {
namespace {

using Postfix = DlgSession;


TEST_F(Postfix, OneValueForEveryName) {
    struct row {
        const char* text;
        double value;   // every name's value
        int result;
        double expect;  // when result is 1
        const char* alert;  // null: none
    } rows[] = {
        {"A 144 /", 288, 1, 2, nullptr},
        {"5 3 -", 0, 1, 2, nullptr},
        {"6 3 /", 0, 1, 2, nullptr},
        {"2 3 4 * +", 0, 1, 14, nullptr},
        {"2 3 + 4 *", 0, 1, 20, nullptr},
        {"10 2 3 - -", 0, 1, 11, nullptr},
        {"A A *", 7, 1, 49, nullptr},
        {"a10 2/", 3, 1, 1.5, nullptr},        // a name ends where an operator begins
        {"10A *", 4, 1, 40, nullptr},          // a number ends where a letter begins
        {"2.5.1 2 *", 0, 1, 5, nullptr},       // the longest prefix that is a real
        {"\t1\t  2 +  ", 0, 1, 3, nullptr},
        {"0.5 0.25 -", 0, 1, 0.25, nullptr},
        {"+", 0, 0, 0, "Malformed Postfix expression encountered."},
        {"1 -", 0, 0, 0, "Malformed Postfix expression encountered."},
        {"1 2", 0, 0, 0, "ERROR: Malformed Postfix expression\n\"1 2\""},
        {"", 0, 0, 0, "ERROR: Malformed Postfix expression\n\"\""},
        {"   ", 0, 0, 0, "ERROR: Malformed Postfix expression\n\"   \""},
        {"( 1 2 + )", 0, 0, 0, "ERROR: Malformed Postfix expression\n\"( 1 2 + )\""},
        {"1 2 %", 0, 0, 0, "ERROR: Malformed Postfix expression\n\"1 2 %\""},
        {".5 1 +", 0, 0, 0, "ERROR: Malformed Postfix expression\n\".5 1 +\""},
    };
    for (const row& r : rows) {
        host::transcript().clear();
        double out = -99;
        EXPECT_EQ(postfix_eval(r.text, r.value, &out), r.result) << r.text;
        if (r.result == 1) {
            EXPECT_DOUBLE_EQ(out, r.expect) << r.text;
        } else {
            EXPECT_EQ(out, -99) << r.text;
        }
        if (r.alert) {
            EXPECT_EQ(alerts(), std::vector<std::string>{r.alert}) << r.text;
        } else {
            EXPECT_TRUE(alerts().empty()) << r.text;
        }
    }
}

TEST_F(Postfix, DivisionByZeroWarnsAndGoesOnWithZero) {
    for (const char* text : {"A 0 /", "1 A 0 / +"}) {
        clear_output();
        double out = -1;
        EXPECT_EQ(postfix_eval(text, 5, &out), 1) << text;
        EXPECT_EQ(out, text[0] == '1' ? 1.0 : 0.0) << text;
        EXPECT_NE(output().find("WARNING: Divide by zero ... setting result to 0.0"), std::string::npos) << text;
        EXPECT_TRUE(alerts().empty());
    }
}

TEST_F(Postfix, RowCellsByColumn) {
    // Columns 0 LN, 1 WD, 2 HT hold numbers; column 3 text; column 5 has no cell.
    const std::map<int, double> cells = {{0, 2}, {1, 3}, {2, 4}};
    const postfix_cell cell = [&](int column) -> std::optional<double> {
        auto it = cells.find(column);
        if (it == cells.end()) return std::nullopt;
        return it->second;
    };
    const std::vector<postfix_var> vars = {{"LN", 0}, {"wd", 1}, {"HT", 2}, {"NOTE", 3}, {"GONE", 5}, {"UNBOUND", -1}};
    struct row {
        const char* text;
        int result;
        double expect;
        const char* alert;
    } rows[] = {
        {"LN WD * HT *", 1, 24, nullptr},
        {"ln Wd -", 1, -1, nullptr},
        {"HT LN /", 1, 2, nullptr},
        {"LN NOTE +", -1, 0, nullptr},     // a cell without a number: quiet
        {"GONE 1 +", -1, 0, nullptr},
        {"UNBOUND", -1, 0, nullptr},
        {"LN QTY *", 0, 0, "ERROR: Postfix variable \"QTY\" not found."},
        {"LN *", 0, 0, "Malformed Postfix expression encountered."},
    };
    for (const row& r : rows) {
        host::transcript().clear();
        double out = -99;
        EXPECT_EQ(postfix_eval_row(r.text, vars, cell, &out), r.result) << r.text;
        if (r.result == 1) {
            EXPECT_DOUBLE_EQ(out, r.expect) << r.text;
        }
        if (r.alert) {
            EXPECT_EQ(alerts(), std::vector<std::string>{r.alert}) << r.text;
        } else {
            EXPECT_TRUE(alerts().empty()) << r.text;
        }
    }
}

TEST_F(Postfix, VariablesInNameOrderEachOnce) {
    struct row {
        const char* text;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } rows[] = {
        {"len wid * LEN +", {}, {"len", "wid"}},
        {"QTY COST *", {}, {"COST", "QTY"}},
        {"2e5 x +", {}, {"e5", "x"}},          // letters after a digit start a name
        {"A B + c", {"B"}, {"A", "B", "c"}},   // a bound variable stays
        {"1 2 +", {}, {}},
        {"_a b_1 +", {}, {"a", "b_1"}},
    };
    for (const row& r : rows) {
        report_function fn{"", r.text, "", {}};
        for (const std::string& b : r.before) fn.vars.push_back({b, "door", "cost"});
        EXPECT_EQ(postfix_variables(fn), 1);
        std::vector<std::string> names;
        for (const auto& v : fn.vars) names.push_back(v.name);
        EXPECT_EQ(names, r.after) << r.text;
        for (const auto& v : fn.vars)
            if (std::find(r.before.begin(), r.before.end(), v.name) == r.before.end()) {
                EXPECT_TRUE(v.source.empty() && v.field.empty()) << r.text;
            }
    }
}

}  // namespace
}  // namespace rec_test
