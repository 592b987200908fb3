/*
 * Keeps one pointer to the working record in use. Each scope remembers the record it displaced and
 * puts it back when it ends, so nested scopes must end in reverse order.
 */
#include "core/work_record.h"

#include "ads.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

work_record*& hung() {
    static work_record* record = nullptr;
    return record;
}

std::string kind_name(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? name.get() : type.name();
}

}  // namespace

work_scope::work_scope(work_record& record) : outer_(hung()) { hung() = &record; }

work_scope::~work_scope() { end(); }

void work_scope::end() {
    // Without this flag the destructor would put the outer record back a second time, over
    // anything hung since end().
    if (ended_) return;
    hung() = outer_;
    ended_ = true;
}

work_record* work_hung() { return hung(); }

void work_unhang_all() { hung() = nullptr; }

void work_restore(work_record* record) { hung() = record; }

void work_kind_fault(const std::type_info& wanted, const work_record* found) {
    const std::string text = "\nP_ERROR: The working record is " +
                             (found ? "a " + kind_name(typeid(*found)) : std::string("missing")) +
                             ", not a " + kind_name(wanted) + ".\n";
    ads_printf("%s", text.c_str());
    // The host's command line may be gone with what failed: the message goes to standard error too.
    std::fputs(text.c_str() + 1, stderr);
    std::abort();
}
