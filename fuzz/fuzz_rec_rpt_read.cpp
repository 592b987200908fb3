// The report template reader on arbitrary text: whatever the file holds, the definition keeps its
// thirteen components, its fields are numbered by their order with a known type and role, and
// its sort and function lines land on fields that exist. The definition written back and read
// again writes the same text: nothing a template can hold is lost on the way. Nothing may crash,
// hang or leak. Links the records tool.
#include "fuzz/fuzz_tree.h"
#include "records/rep_def.h"
#include "records/rep_template.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void check(const report_def& def) {
    if (nlist_count(def.components.get()) != 13) __builtin_trap();
    int i = 0;
    for (const report_field& f : def.fields) {
        if (f.index != i++) __builtin_trap();
        if (f.type != "C" && f.type != "N" && f.type != "B") __builtin_trap();
        if (f.role != 0 && f.role != 1 && f.role != 2) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        fuzz_scratch("rpt");
        return true;
    }();
    (void)quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    report_def first;
    report_template_parse(first, in, 1.0);
    check(first);
    report_functions_check(first);
    const std::string text = report_template_text(first, 1.0);
    std::istringstream back(text);
    report_def again;
    report_template_parse(again, back, 1.0);
    check(again);
    if (again.fields.size() != first.fields.size()) __builtin_trap();
    if (report_template_text(again, 1.0) != text) __builtin_trap();
    return 0;
}
