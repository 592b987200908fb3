/*
 * Evaluates formulas in postfix notation, where an operator follows its two operands. evaluate
 * walks the text once from left to right, pushing numbers and the values of names on a stack,
 * while postfix_apply replaces the top two values with their result; exactly one value must be
 * left at the end. With a = 5, "a 2 * 3 +" gives 13. postfix_eval gives each name the same value,
 * postfix_eval_row looks names up in a variable list, and postfix_variables fills such a list from
 * the formula's text.
 */
#include "records/rep_postfix.h"

#include "ads.h"
#include "core/names.h"
#include "core/report.h"
#include "records/rep_def.h"

#include <cstdlib>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
// These characters are always operators, never signs, so a negative number has to be written as a
// subtraction: 0 3 - for minus three.
bool is_operator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// Expects i on a letter and leaves it on the first character after the name. Digits and
// underscores may follow that letter.
std::string read_name(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    return std::string(text.substr(start, i - start));
}

// The longest prefix of the digits and dots that reads as a real ("2.5.1" is 2.5).
double read_number(std::string_view text, std::size_t& i) {
    const std::size_t start = i;
    while (i < text.size() && (is_digit(text[i]) || text[i] == '.')) ++i;
    // strtod needs a terminated string, which a view doesn't guarantee. Exponents aren't part of
    // the token: 1e3 reads as the number 1 followed by the name e3.
    const std::string token(text.substr(start, i - start));
    return std::strtod(token.c_str(), nullptr);
}

void malformed(std::string_view expression) {
    const std::string text = "ERROR: Malformed Postfix expression\n\"" + std::string(expression) + "\"";
    show_alert(text.c_str());
}

// The shared walk: name gives a name's value (0 error, -1 no number, 1 value).
template <class Name>
int evaluate(std::string_view expression, Name name, double* result) {
    postfix_stack stack;
    std::size_t i = 0;
    while (i < expression.size()) {
        const char c = expression[i];
        if (is_blank(c)) {
            ++i;
        } else if (is_operator(c)) {
            ++i;
            if (!postfix_apply(stack, c)) {
                postfix_clear(stack);
                return 0;
            }
        } else if (is_letter(c)) {
            double v = 0.0;
            const int got = name(read_name(expression, i), &v);
            // Both 0 and -1 go back to the caller unchanged, and result is left untouched.
            if (got != 1) {
                postfix_clear(stack);
                return got;
            }
            postfix_push(stack, v);
        } else if (is_digit(c)) {
            postfix_push(stack, read_number(expression, i));
        } else {
            // Nothing else has a meaning in a formula: say so rather than guess.
            postfix_clear(stack);
            malformed(expression);
            return 0;
        }
    }
    // An empty formula leaves nothing on the stack and "1 2" leaves two values; both are
    // malformed.
    if (stack.size() != 1) {
        postfix_clear(stack);
        malformed(expression);
        return 0;
    }
    *result = stack.back();
    postfix_clear(stack);
    return 1;
}

}  // namespace

void postfix_push(postfix_stack& stack, double value) { stack.push_back(value); }

void postfix_clear(postfix_stack& stack) { stack.clear(); }

int postfix_apply(postfix_stack& stack, char op) {
    // Checked before anything is popped, so a refused operator leaves the stack as it was.
    if (stack.size() < 2) {
        show_alert("Malformed Postfix expression encountered.");
        return 0;
    }
    // The right operand was pushed last and comes off first: 8 2 / is 8 divided by 2. The left one
    // stays in place and is overwritten by the result.
    const double right = stack.back();
    stack.pop_back();
    const double left = stack.back();
    double r = 0.0;
    switch (op) {
    case '+': r = left + right; break;
    case '-': r = left - right; break;
    case '*': r = left * right; break;
    case '/':
        // Division by zero warns and yields 0, and the evaluation goes on as a success.
        if (right == 0.0) {
            ads_printf("%s", "\nWARNING: Divide by zero ... setting result to 0.0");
            r = 0.0;
        } else {
            r = left / right;
        }
        break;
    default:
        show_alert("Malformed Postfix expression encountered.");
        return 0;
    }
    stack.back() = r;
    return 1;
}

int postfix_eval(std::string_view expression, double value, double* result) {
    return evaluate(
        expression,
        [value](const std::string&, double* out) {
            *out = value;
            return 1;
        },
        result);
}

int postfix_eval_row(std::string_view expression, const std::vector<postfix_var>& variables, const postfix_cell& cell,
                     double* result) {
    return evaluate(
        expression,
        [&](const std::string& name, double* out) {
            for (const postfix_var& v : variables) {
                if (name_icmp(v.name, name) != 0) continue;
                // Without a cell function, or when it has no number for the column, the outcome is
                // -1, with no alert. An unknown name, by contrast, alerts and gives 0.
                const std::optional<double> n = cell ? cell(v.column) : std::nullopt;
                if (!n) return -1;
                *out = *n;
                return 1;
            }
            const std::string text = "ERROR: Postfix variable \"" + name + "\" not found.";
            show_alert(text.c_str());
            return 0;
        },
        result);
}

// Adds the names used in the formula that function.vars lacks; existing entries keep their
// settings, and names no longer used aren't removed.
int postfix_variables(report_function& function) {
    const std::string_view text = function.postfix;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!is_letter(text[i])) {
            ++i;
            continue;
        }
        const std::string name = read_name(text, i);
        bool have = false;
        for (const report_function_var& v : function.vars)
            if (name_icmp(v.name, name) == 0) have = true;
        if (have) continue;
        // Inserts before the first greater name, so a sorted list stays sorted: B goes between A
        // and C.
        auto at = function.vars.begin();
        while (at != function.vars.end() && name_icmp(at->name, name) <= 0) ++at;
        function.vars.insert(at, report_function_var{name, "", ""});
    }
    return 1;
}
