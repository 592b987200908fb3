// Stand-ins of core services (see core_pending.h). Each is weak so that the core's definition
// wins wherever it is linked.
#include "drawing/core_pending.h"

#include "core/mem.h"
#include "core/nlist.h"
#include "core/report.h"

#include <cstdlib>
#include <cstring>

#define PENDING __attribute__((weak))

namespace {

// The entry found is a chain owned by the caller, so it is released once its presence is known.
int table_has(const char* table, const char* name) {
    resbuf* entry = ads_tblsearch(table, name, 0);
    if (!entry) return 0;
    ads_relrb(entry);
    return 1;
}

// Saved values, newest first: STR1 the name, RB the value the host had.
nlist* saved_vars = nullptr;

}  // namespace

PENDING int getvar_int(const char* name, int* out) {
    resbuf rb{};
    if (ads_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT) {
        *out = rb.resval.rint;
        return *out;
    }
    // A string value arrives in its own allocation and is freed even though its type is refused.
    if (rb.restype == RTSTR) std::free(rb.resval.rstring);
    report_u_error(-2010, name, 0);
    return *out;
}

PENDING void getvar_str(const char* name, std::string& out) {
    resbuf rb{};
    if (ads_getvar(name, &rb) == RTNORM && rb.restype == RTSTR) {
        out = rb.resval.rstring ? rb.resval.rstring : "";
        std::free(rb.resval.rstring);
        return;
    }
    report_u_error(-2010, name, 0);
}

// The old value is read before the new one is set and goes to the front of the list, so nested
// pushes of one variable are undone in reverse order.
PENDING void var_push_int(const char* name, int v) {
    resbuf* old = safe_newrb(RTNONE);
    if (ads_getvar(name, old) != RTNORM) {
        ads_relrb(old);
        report_u_error(-2011, name, 0);
    } else {
        old->rbnext = nullptr;
        nlist_insert(&saved_vars, nlist_new(name, nullptr, nullptr, 0, 0, 0.0, nullptr, old), NLIST_FIRST);
    }
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(v);
    // Set even when the old value could not be saved; var_pop then has nothing from this push to
    // restore.
    if (ads_setvar(name, &rb) != RTNORM) report_u_error(-2009, name, 0);
}

PENDING void var_pop(const char* name) {
    nlist* node = nlist_find_str(saved_vars, name, 1);
    // A pop without a saved value changes nothing.
    if (!node) return;
    if (ads_setvar(name, node->RB) != RTNORM) report_u_error(-2012, name, 0);
    // Dropped even when the restore failed, which keeps pushes and pops in step.
    nlist_delete_node(&saved_vars, node, nullptr, nullptr, 0);
}

PENDING int ltype_ensure_loaded(std::string& name, int checking) {
    (void)checking;
    // The caller's string is replaced and the table is not searched for it.
    if (name.find('|') != std::string::npos) {
        name = "CONTINUOUS";
        return 1;
    }
    return table_has("LTYPE", name.c_str());
}

PENDING int reg_app(const char* name) {
    // An application already in the table counts as registered, so ads_regapp is called only for
    // an absent one.
    if (table_has("APPID", name) || ads_regapp(name) == RTNORM) return 1;
    std::string text = "ERROR: Could not register application name\n\"";
    text += name;
    text += "\" for XDATA usage.";
    show_alert(text.c_str());
    return 0;
}
