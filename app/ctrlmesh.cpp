/*
 * Finds the control records with a selection filter, then reads each one's extended data, since
 * its kind and owner are stored there and the filter tests neither. Matching records are sorted
 * into two lists by comparing the owner with the current drawing's name.
 */
#include "app/ctrlmesh.h"

#include "app/pick.h"
#include "core/mem.h"
#include "core/names.h"
#include "drawing/layer.h"
#include "drawing/xtag.h"

#include <string>
#include <utility>

namespace {

// The text is duplicated, so the node has its own copy and the argument may be a constant.
resbuf* text_item(int code, const char* text) {
    resbuf* rb = safe_newrb(code);
    rb->resval.rstring = safe_strdup(text);
    return rb;
}

}  // namespace

rb_ptr control_mesh_filter(const char* app) {
    rb_ptr head{text_item(0, "POLYLINE")};
    head->rbnext = text_item(8, control_layer_name);
    // In a filter, -3 announces extended data and the application name must follow it, so these
    // two nodes have to stay in this order.
    head->rbnext->rbnext = safe_newrb(-3);
    head->rbnext->rbnext->rbnext = text_item(1001, app && *app ? app : xtag_default_app);
    return head;
}

int find_control_meshes(const char* kind, const char* app, nlist** own, nlist** other, int* own_count,
                        int* other_count) {
    // The old lists are moved into local owners, so the caller's pointers are null at once, also
    // on the early return below.
    const nlist_ptr old_own{std::exchange(*own, nullptr)}, old_other{std::exchange(*other, nullptr)};
    *own_count = 0;
    *other_count = 0;
    const char* application = app && *app ? app : xtag_default_app;

    const rb_ptr filter = control_mesh_filter(application);
    ads_name ss = {0, 0};
    int none = 0;
    int got = ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, &none);
    if (!got || none) return 0;

    std::string current;
    drawing_name(current, 0);
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(ss, i, e) != RTNORM) continue;
        rb_ptr whole;
        resbuf* xdata = nullptr;  // inside whole
        if (!xdata_entget(e, application, slot_of(whole), &xdata)) continue;
        std::string this_kind;
        if (xtag_get_string(xdata, 12000, this_kind, 1) && name_icmp(this_kind, kind) == 0) {
            std::string owner;
            if (!xtag_get_string(xdata, 10003, owner, 1)) owner = "???";
            nlist* node = nlist_new(owner.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr);
            ads_name_set(e, node->ENAME);
            // With the current drawing "PLAN", an owner "plan" counts as its own and "SITE" as
            // another's.
            bool mine = name_icmp(owner, current) == 0;
            nlist_insert(mine ? own : other, node, NLIST_LAST);
            ++*(mine ? own_count : other_count);
        }
    }
    ss_free(ss);
    return *own_count || *other_count ? 1 : 0;
}
