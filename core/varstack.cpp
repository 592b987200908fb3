/*
 * Reads and writes host variables through result buffers and keeps a stack of old values, so that
 * a temporary setting can be undone. A push reads the current value into a new node at the head of
 * var_stack and then sets the new value; a pop unlinks the node of that name and writes its buffer
 * back. A depth taken earlier serves as a mark down to which entries are later restored or
 * dropped. Failures go to report_u_error with the variable's name.
 */
#include "core/varstack.h"

#include "core/mem.h"
#include "core/owned.h"
#include "core/report.h"
#include "core/settings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using planx::settings;

nlist_ptr var_stack;

namespace {

// Bounds one var_pop_to call: if a pop removes nothing, the depth stays the same and only this
// count ends the loop. With 60 entries and mark 0, 50 are popped and 10 stay.
constexpr int pop_all_limit = 50;

// Numbers as the program's "%d" and "%g" traces show them.
std::string g(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

std::string quoted(const char* s) { return "\"" + std::string(s ? s : "") + "\""; }

void trace(const std::string& text) {
    if (settings().pushpop) ads_printf("%s", text.c_str());
}

bool read_var(const char* name, resbuf& rb) {
    // Zeroed first, so that when the host fills nothing in, release_value finds neither a string
    // type nor a stray pointer to free.
    rb = resbuf{};
    return ads_getvar(name, &rb) == RTNORM;
}

void release_value(resbuf& rb) {
    // Only a string result owns heap memory. Text that is still wanted must be copied out before
    // this runs, as getvar_str does.
    if (rb.restype == RTSTR) std::free(rb.resval.rstring);
    rb.resval.rstring = nullptr;
}

// The old value text of a PUSH_VAR trace, by the type the host gave it.
std::string value_text(const resbuf* rb) {
    if (!rb) return "??";
    switch (rb->restype) {
    case RTSHORT: return std::to_string(rb->resval.rint);
    case RTLONG: return std::to_string(rb->resval.rlong);
    case RTREAL: return g(rb->resval.rreal);
    case RTSTR: return quoted(rb->resval.rstring);
    case RT3DPOINT:
        return "(" + g(rb->resval.rpoint[0]) + ", " + g(rb->resval.rpoint[1]) + ", " + g(rb->resval.rpoint[2]) + ")";
    case RTPOINT: return "(" + g(rb->resval.rpoint[0]) + ", " + g(rb->resval.rpoint[1]) + ")";
    default: return " ??UNKNOWN TYPE??";
    }
}

// Steps 1 and 2 of every push: the old value onto the stack. Gives the saved buffer or null.
const resbuf* save_old(const char* name) {
    // The smart pointer owns the buffer until the node takes it over. When the read fails it frees
    // the buffer, the stack stays as it was, and the calling push still goes on to set the new
    // value.
    rb_ptr rb{safe_newrb(RTNONE)};
    if (ads_getvar(name, rb.get()) != RTNORM) {
        report_u_error(msg_code::var_save_failed, name, 0);
        return nullptr;
    }
    rb->rbnext = nullptr;
    // Taken before release() gives the buffer away. The pointer is good only while the new node
    // stays on the stack, which is long enough for the trace that follows each push.
    const resbuf* saved = rb.get();
    nlist_insert(slot_of(var_stack), nlist_new(name, nullptr, nullptr, 0, 0, 0.0, nullptr, rb.release()), NLIST_FIRST);
    return saved;
}

void push_trace(const char* name, const resbuf* old, const std::string& next) {
    trace("\nPUSH_VAR: " + quoted(name) + " was " + value_text(old) + ", setting to " + next + " ...");
}

void set_or_report(const char* name, const resbuf& rb, int code) {
    if (ads_setvar(name, &rb) != RTNORM) report_u_error(code, name, 0);
}

resbuf short_rb(int v) {
    resbuf rb{};
    rb.restype = RTSHORT;
    // The host's integer variables are short, so v has to fit that range: -32768 to 32767 with 16
    // bits.
    rb.resval.rint = static_cast<short>(v);
    return rb;
}

resbuf real_rb(double x) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = x;
    return rb;
}

resbuf point2d_rb(const ads_point pt) {
    resbuf rb{};
    rb.restype = RTPOINT;
    // Copies three coordinates although the type is 2D, so pt must have all three set.
    for (int k = 0; k < 3; ++k) rb.resval.rpoint[k] = pt[k];
    return rb;
}

}  // namespace

int getvar_int(const char* name, int* out) {
    resbuf rb;
    // A long value counts as a failure here, as the type must match exactly. The return value is
    // *out either way, so the caller must set *out beforehand: on failure that earlier value is
    // what comes back.
    if (read_var(name, rb) && rb.restype == RTSHORT) {
        *out = rb.resval.rint;
        return *out;
    }
    release_value(rb);
    report_u_error(msg_code::getvar_failed, name, 0);
    return *out;
}

void getvar_real(const char* name, double* out) {
    resbuf rb;
    if (read_var(name, rb) && rb.restype == RTREAL) {
        *out = rb.resval.rreal;
        return;
    }
    release_value(rb);
    report_u_error(msg_code::getvar_failed, name, 0);
}

void getvar_str(const char* name, std::string& out) {
    resbuf rb;
    if (read_var(name, rb) && rb.restype == RTSTR) {
        out = rb.resval.rstring ? rb.resval.rstring : "";
        release_value(rb);
        return;
    }
    release_value(rb);
    report_u_error(msg_code::getvar_failed, name, 0);
}

void getvar_point(const char* name, ads_point out) {
    resbuf rb;
    if (read_var(name, rb) && rb.restype == RT3DPOINT) {
        for (int k = 0; k < 3; ++k) out[k] = rb.resval.rpoint[k];
        return;
    }
    release_value(rb);
    report_u_error(msg_code::getvar_failed, name, 0);
}

void getvar_point2d(const char* name, ads_point out) {
    resbuf rb;
    if (read_var(name, rb) && rb.restype == RTPOINT) {
        for (int k = 0; k < 3; ++k) out[k] = rb.resval.rpoint[k];
        return;
    }
    release_value(rb);
    report_u_error(msg_code::getvar_failed, name, 0);
}

int setvar_int(const char* name, int v) {
    resbuf rb = short_rb(v);
    int rc = ads_setvar(name, &rb);
    if (rc != RTNORM) report_u_error(msg_code::setvar_failed, name, 0);
    return rc;
}

void setvar_real(const char* name, double x) {
    resbuf rb = real_rb(x);
    if (ads_setvar(name, &rb) != RTNORM) report_u_error(msg_code::setvar_failed, name, 0);
}

void setvar_str(const char* name, const char* text) {
    // The buffer's string field is not const, so the host gets a writable copy that lives until
    // the call is over. Null text sets an empty string.
    std::string copy = text ? text : "";
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = copy.data();
    if (ads_setvar(name, &rb) != RTNORM) report_u_error(msg_code::setvar_failed, name, 0);
}

void setvar_point2d(const char* name, const ads_point pt) {
    resbuf rb = point2d_rb(pt);
    if (ads_setvar(name, &rb) != RTNORM) report_u_error(msg_code::setvar_failed, name, 0);
}

void var_push_int(const char* name, int v) {
    const resbuf* old = save_old(name);
    push_trace(name, old, std::to_string(v));
    set_or_report(name, short_rb(v), -2009);
}

void var_push_real(const char* name, double x) {
    const resbuf* old = save_old(name);
    push_trace(name, old, g(x));
    set_or_report(name, real_rb(x), -2009);
}

void var_push_point2d(const char* name, const ads_point pt) {
    const resbuf* old = save_old(name);
    push_trace(name, old, "(" + g(pt[0]) + ", " + g(pt[1]) + ")");
    set_or_report(name, point2d_rb(pt), -2009);
}

void var_push_str(const char* name, const char* text) {
    const resbuf* old = save_old(name);
    push_trace(name, old, quoted(text));
    std::string copy = text ? text : "";
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = copy.data();
    set_or_report(name, rb, -2009);
}

void var_pop(const char* name) {
    // The node is owned here and freed on return, even when the host refuses the old value: the
    // entry is used up either way and a second pop cannot retry it.
    nlist_ptr node{nlist_unlink_str1(slot_of(var_stack), name, nullptr, nullptr, 0)};
    if (!node) {
        trace("\nPOP_VAR: " + quoted(name) + " was not on the stack!");
        return;
    }
    if (settings().pushpop) {
        std::string v = value_text(node->RB);
        trace("\nPOP_VAR: " + quoted(name) + " setting back to " + v + " ...");
    }
    if (node->RB && ads_setvar(name, node->RB) != RTNORM) report_u_error(msg_code::var_restore_failed, name, 0);
}

void var_pop_all() { var_pop_to(0); }

std::size_t var_stack_depth() { return static_cast<std::size_t>(nlist_count(var_stack.get())); }

void var_pop_to(std::size_t mark) {
    // With five entries and mark 3 the two newest are popped. A mark at or above the depth pops
    // nothing.
    for (int i = 0; i < pop_all_limit && var_stack.get() && var_stack_depth() > mark; ++i) {
        // Copied because var_pop frees the node that holds STR1 while it still needs the name for
        // its reports.
        std::string name = var_stack->STR1 ? var_stack->STR1 : "";
        var_pop(name.c_str());
    }
}

void var_stack_discard() { var_stack.reset(); }

void var_stack_discard_to(std::size_t mark) {
    while (var_stack.get() && var_stack_depth() > mark) {
        // The head is detached before it is freed. Its NEXT must be null by the end of the loop
        // body, or freeing it would take along the entries that var_stack now owns.
        nlist_ptr top{var_stack.release()};
        var_stack.reset(top->NEXT);
        top->NEXT = nullptr;
        // The new top must not lead back to the dropped entry.
        if (var_stack) var_stack->PREV = nullptr;
    }
}
