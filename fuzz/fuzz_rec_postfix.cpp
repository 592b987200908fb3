// The postfix evaluator on arbitrary formulas: it gives 1 with a value or 0 after its alert,
// never anything else; a formula whose every name is bound to one value computes the same in
// both forms (names for one value, names for the cells of a row); a row whose cells hold no
// number gives -1 or 0; and the variable list holds each name once, in name order, each made of
// letters, digits and "_" after a leading letter. Nothing may crash, hang or leak. Links the
// records tool.
#include "core/names.h"
#include "fuzz/fuzz_tree.h"
#include "records/rep_def.h"
#include "records/rep_postfix.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool same(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        fuzz_scratch("postfix");
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = 1.5;
    double one = 0.0;
    const int r1 = postfix_eval(text, value, &one);
    if (r1 != 0 && r1 != 1) __builtin_trap();

    report_function fn{"", text, "", {}};
    postfix_variables(fn);
    std::vector<postfix_var> vars;
    for (std::size_t i = 0; i < fn.vars.size(); ++i) {
        const std::string& n = fn.vars[i].name;
        if (n.empty() || !std::isalpha(static_cast<unsigned char>(n[0]))) __builtin_trap();
        for (char c : n)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') __builtin_trap();
        if (i && name_icmp(fn.vars[i - 1].name, n) >= 0) __builtin_trap();
        vars.push_back({n, static_cast<int>(i)});
    }
    double row = 0.0;
    const int r2 = postfix_eval_row(text, vars, [&](int) -> std::optional<double> { return value; }, &row);
    if (r2 != r1 || (r1 == 1 && !same(one, row))) __builtin_trap();
    double none = 0.0;
    const int r3 = postfix_eval_row(text, vars, [](int) -> std::optional<double> { return std::nullopt; }, &none);
    if (r3 != 0 && r3 != -1 && !(r3 == 1 && vars.empty())) __builtin_trap();
    return 0;
}
