// Single extended-data items for the wall modules that build groups by hand.
#pragma once

#include "ads.h"
#include "core/mem.h"
#include "core/owned.h"
#include "drawing/xtag.h"

inline resbuf* xitem_text(int type, const char* text) {
    resbuf* rb = safe_newrb(type);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}

inline resbuf* xitem_int(int value) {
    resbuf* rb = safe_newrb(1070);
    rb->resval.rint = static_cast<short>(value);
    return rb;
}

inline resbuf* xitem_real(double value) {
    resbuf* rb = safe_newrb(1040);
    rb->resval.rreal = value;
    return rb;
}

inline resbuf* xitem_point(const ads_point p) {
    resbuf* rb = safe_newrb(1010);
    ads_point_set(p, rb->resval.rpoint);
    return rb;
}

// The first item inside the brace group that follows the tag, or null.
inline resbuf* xgroup_first(resbuf* xdata, int tag) {
    resbuf* t = xtag_find(xdata, tag, nullptr);
    return t && xcur_is_open(t->rbnext) ? t->rbnext->rbnext : nullptr;
}

// Builds a chain item by item; take() gives it wrapped in braces and leaves the builder empty.
struct xgroup_builder {
    rb_ptr head;
    resbuf** tail = nullptr;  // the last item's link; null while empty
    xgroup_builder() = default;
    xgroup_builder(const xgroup_builder&) = delete;
    xgroup_builder& operator=(const xgroup_builder&) = delete;
    void add(resbuf* rb) {
        if (tail) *tail = rb;
        else head.reset(rb);
        tail = &rb->rbnext;
    }
    resbuf* take() {
        xdata_wrap_group(slot_of(head));
        tail = nullptr;
        return head.release();
    }
};
