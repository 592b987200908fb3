// Postfix expressions: blank-separated formulas of numbers, names and + - * / that report
// function fields and tag formulas compute ("LN WD * HT *"). Errors are shown in an alert and
// give 0; a division by zero warns on the command line and goes on with 0.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct report_function;

using postfix_stack = std::vector<double>;

void postfix_push(postfix_stack& stack, double value);
// Replaces the two top entries by left op right. 1, or 0 after the alert when fewer than two.
int postfix_apply(postfix_stack& stack, char op);
void postfix_clear(postfix_stack& stack);

// Every name stands for value. 1 with the result, 0 after an error alert.
int postfix_eval(std::string_view expression, double value, double* result);

// A variable of a row evaluation: its name and the column (field INDEX) it reads.
struct postfix_var {
    std::string name;
    int column = -1;
};
// The number of the row's cell in a column, or nothing when the cell is missing or holds none.
using postfix_cell = std::function<std::optional<double>(int column)>;
// 1 with the result, 0 after an error alert (an unknown name among them), -1 when a variable's
// cell holds no number (no message).
int postfix_eval_row(std::string_view expression, const std::vector<postfix_var>& variables, const postfix_cell& cell,
                     double* result);

// Adds to the function's variables every name its postfix text uses that it lacks, in name order
// (compared without regard to case), unbound. 1.
int postfix_variables(report_function& function);
