/*
 * Makes single extended-data items as new result buffers, chains them in argument order into a
 * brace group, and finds a group's contents again by its tag.
 */
#include "stairs/stair_xdata.h"

#include "core/mem.h"
#include "core/rbuf.h"
#include "drawing/xtag.h"

resbuf* stair_xdata_text(const char* text) {
    resbuf* rb = safe_newrb(1000);
    rb->resval.rstring = safe_strdup(text ? text : "");
    return rb;
}

resbuf* stair_xdata_int(int value) {
    resbuf* rb = safe_newrb(1070);
    // Group 1070 holds 16 bits, so the value must lie between -32768 and 32767.
    rb->resval.rint = static_cast<short>(value);
    return rb;
}

resbuf* stair_xdata_real(double value) {
    resbuf* rb = safe_newrb(1040);
    rb->resval.rreal = value;
    return rb;
}

resbuf* stair_xdata_point(const ads_point p) {
    resbuf* rb = safe_newrb(1010);
    for (int i = 0; i < 3; ++i) rb->resval.rpoint[i] = p[i];
    return rb;
}

resbuf* stair_xdata_group(std::initializer_list<resbuf*> items) {
    resbuf* head = nullptr;
    for (resbuf* rb : items) rb_link(&head, rb, 0);
    xdata_wrap_group(&head);
    return head;
}

// The result points into xdata's own chain and is not a copy, so it lives as long as xdata does.
resbuf* stair_xdata_group_items(resbuf* xdata, int tag) {
    resbuf* t = xtag_find(xdata, tag, nullptr);
    if (!t || !xcur_is_open(t->rbnext)) return nullptr;
    resbuf* first = t->rbnext->rbnext;
    return xcur_is_close(first) ? nullptr : first;
}
