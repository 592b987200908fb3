// The working record of what runs: a command, LISP function or routine that works through its
// dialogs makes one record, hangs it while its dialogs and routines run, and frees it at the end;
// the tile callbacks, the style operations and the routines it calls reach it as the record hung,
// taken as the kind they work on. A record hung inside another's run (a nested LISP call, the
// style merge's parts) hangs only while it lives: the outer one comes back.
#pragma once

#include <typeinfo>

// Every tool's working record derives from this.
struct work_record {
    work_record() = default;
    work_record(const work_record&) = delete;
    work_record& operator=(const work_record&) = delete;
    virtual ~work_record() = default;
};

// Hangs the record for as long as the scope lives; the record hung before comes back after it.
class work_scope {
public:
    explicit work_scope(work_record& record);
    ~work_scope();
    // Puts the outer record back now, before the record goes (the scope's end then does nothing).
    void end();
    work_scope(const work_scope&) = delete;
    work_scope& operator=(const work_scope&) = delete;

private:
    work_record* outer_;
    bool ended_ = false;
};

// The record hung, or null.
work_record* work_hung();
// Nothing hung (a new start of the program).
void work_unhang_all();
// Hangs again the record that was hung when a nested command context opened: the context's
// exit gives the outer command its record back, whatever the nested one left hung.
void work_restore(work_record* record);

// Taking a record as a kind it is not (or taking none) is a fault of the program: the message
// names both kinds, and the program ends.
[[noreturn]] void work_kind_fault(const std::type_info& wanted, const work_record* found);

// The record as its kind, checked.
template <class T>
T& work_as(work_record* record) {
    if (T* r = dynamic_cast<T*>(record)) return *r;
    work_kind_fault(typeid(T), record);
}
template <class T>
T& work_as(work_record& record) {
    return work_as<T>(&record);
}

// The record hung, as its kind, checked.
template <class T>
T& work_current() {
    return work_as<T>(work_hung());
}
