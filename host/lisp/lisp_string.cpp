// Strings (in the drawing's code page, one byte a character) and printing: princ, prin1, print
// and terpri write to the evaluator's output.
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_print.h"

#include "host/db/db_drawing.h"
#include "platform/fs/fs_codepage.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace planx::lisp {

namespace {

Result strcat(Evaluator&, const Args& a) {
    std::size_t n = 0;
    for (const Value& v : a) n += arg_string(v).size();
    if (n > max_string_bytes) throw Error{"string too long: more than " + std::to_string(max_string_bytes) + " characters"};
    std::string out;
    out.reserve(n);
    for (const Value& v : a) out += v.text();
    return Result::of(Value::string(std::move(out)));
}

// (substr text start [length]): from 1.
Result substr(Evaluator&, const Args& a) {
    const std::string& s = arg_string(a[0]);
    std::int32_t start = arg_int(a[1]);
    if (start < 1) throw Error{"bad argument value: positive: " + print(a[1])};
    std::size_t from = static_cast<std::size_t>(start) - 1;
    if (from >= s.size()) return Result::of(Value::string(""));
    std::size_t count = std::string::npos;
    if (a.size() > 2) {
        std::int32_t n = arg_int(a[2]);
        if (n < 0) throw Error{"bad argument value: non-negative: " + print(a[2])};
        count = static_cast<std::size_t>(n);
    }
    return Result::of(Value::string(s.substr(from, count)));
}

Result strlen(Evaluator&, const Args& a) {
    std::size_t n = 0;
    for (const Value& v : a) n += arg_string(v).size();
    return Result::of(Value::integer(static_cast<std::int32_t>(n)));
}

Result itoa(Evaluator&, const Args& a) { return Result::of(Value::string(std::to_string(arg_int(a[0])))); }

// The leading number of the text, as C's atoi reads it; 0 when there is none, held within the integers.
Result atoi(Evaluator&, const Args& a) {
    long long v = std::strtoll(arg_string(a[0]).c_str(), nullptr, 10);
    if (v > std::numeric_limits<std::int32_t>::max()) v = std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) v = std::numeric_limits<std::int32_t>::min();
    return Result::of(Value::integer(static_cast<std::int32_t>(v)));
}

// The leading decimal number of the text (digits, point, exponent); 0.0 when there is none.
Result atof(Evaluator&, const Args& a) {
    const std::string& s = arg_string(a[0]);
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i > from;
    };
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool whole = digits();
    bool frac = false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        frac = digits();
    }
    if (!whole && !frac) return Result::of(Value::real(0.0));
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits()) end = i;
    }
    double v = std::strtod(s.substr(start, end - start).c_str(), nullptr);
    if (!std::isfinite(v)) throw Error{"floating-point overflow"};
    return Result::of(Value::real(v));
}

// (strcase text [lower]): letters by the drawing's code page.
Result strcase(Evaluator&, const Args& a) {
    const std::string& s = arg_string(a[0]);
    if (a.size() < 2 || a[1].is_nil()) return Result::of(Value::string(db::upper(s)));
    std::string out = s;
    const fs::CodePage& cp = fs::ansi_code_page();
    for (char& c : out) c = static_cast<char>(cp.lower(static_cast<unsigned char>(c)));
    return Result::of(Value::string(std::move(out)));
}

Result chr(Evaluator&, const Args& a) {
    auto c = static_cast<unsigned char>(arg_int(a[0]) & 0xFF);
    return Result::of(Value::string(c == 0 ? std::string() : std::string(1, static_cast<char>(c))));
}

Result ascii(Evaluator&, const Args& a) {
    const std::string& s = arg_string(a[0]);
    return Result::of(Value::integer(s.empty() ? 0 : static_cast<unsigned char>(s[0])));
}

// Printing to a file is not here: the second argument, the file, may only be nil.
void no_file(const Args& a) {
    if (a.size() > 1 && !a[1].is_nil()) throw Error{bad_argument("filep", a[1])};
}

// (princ) prints nothing and gives the null symbol, which the command line does not show.
Result princ(Evaluator& ev, const Args& a) {
    no_file(a);
    if (a.empty()) return Result::of(null_symbol());
    ev.write(print(a[0], PrintStyle::Plain));
    return Result::of(a[0]);
}

Result prin1(Evaluator& ev, const Args& a) {
    no_file(a);
    if (a.empty()) return Result::of(null_symbol());
    ev.write(print(a[0]));
    return Result::of(a[0]);
}

Result print_fn(Evaluator& ev, const Args& a) {
    no_file(a);
    if (a.empty()) return Result::of(null_symbol());
    ev.write("\n" + print(a[0]) + " ");
    return Result::of(a[0]);
}

Result terpri(Evaluator& ev, const Args&) {
    ev.write("\n");
    return Result::of(Value::nil());
}

constexpr std::array table{
    Builtin{"strcat", 0, -1, strcat}, Builtin{"substr", 2, 3, substr}, Builtin{"strlen", 0, -1, strlen},
    Builtin{"itoa", 1, 1, itoa},      Builtin{"atoi", 1, 1, atoi},     Builtin{"atof", 1, 1, atof},
    Builtin{"strcase", 1, 2, strcase}, Builtin{"chr", 1, 1, chr},      Builtin{"ascii", 1, 1, ascii},
    Builtin{"princ", 0, 2, princ},    Builtin{"prin1", 0, 2, prin1},   Builtin{"print", 0, 2, print_fn},
    Builtin{"terpri", 0, 0, terpri},
};

}  // namespace

std::span<const Builtin> string_builtins() { return table; }

}  // namespace planx::lisp
