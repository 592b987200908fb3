/*
 * Converts roof data to and from extended data groups. The writers chain one result buffer per
 * value and wrap the chain as a group; the readers find a tag, step past its opening brace and
 * collect the values behind it. Points cross between the UCS and the WCS on the way. The points
 * and reals readers fill a local vector first, so a malformed group leaves the caller's data as it
 * was.
 */
#include "roofs/roof_xdata.h"

#include "core/mem.h"
#include "core/report.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"

#include <algorithm>

namespace {

resbuf* wrapped(resbuf* items) {
    xdata_wrap_group(&items);
    return items;
}

// The tail is the address of the link to fill next: the list head at first, then the last item's
// rbnext. An empty chain therefore needs no case of its own.
void append(resbuf**& tail, resbuf* rb) {
    *tail = rb;
    tail = &rb->rbnext;
}

// The first item inside the tag's group, or null (with the warning) when there is no group.
resbuf* group_start(resbuf* xdata, int tag, bool& ok) {
    resbuf* at = xtag_find(xdata, tag, nullptr);
    // Expected order in the chain is tag, opening brace, items, closing brace. Callers test ok
    // rather than the returned pointer.
    ok = at && at->rbnext && xcur_is_open(at->rbnext);
    if (!ok) {
        report_warning(msg_code::xdata_format, nullptr, tag);
        return nullptr;
    }
    return at->rbnext->rbnext;
}

}  // namespace

resbuf* roof_points_group(const roof_pt* points, std::size_t count) {
    resbuf* items = nullptr;
    resbuf** tail = &items;
    for (std::size_t i = 0; i < count; ++i) {
        // Group 1011 is a world space position that the host transforms along with the entity,
        // hence the WCS.
        resbuf* rb = safe_newrb(1011);
        pt_ucs_to_wcs(points[i].data(), rb->resval.rpoint);
        append(tail, rb);
    }
    return wrapped(items);
}

resbuf* roof_reals_group(const double* values, std::size_t count) {
    resbuf* items = nullptr;
    resbuf** tail = &items;
    for (std::size_t i = 0; i < count; ++i) {
        resbuf* rb = safe_newrb(1040);
        rb->resval.rreal = values[i];
        append(tail, rb);
    }
    return wrapped(items);
}

resbuf* roof_handles_group(const std::vector<std::string>& handles) {
    resbuf* items = nullptr;
    resbuf** tail = &items;
    for (const std::string& h : handles) {
        resbuf* rb = safe_newrb(1005);
        // Each buffer gets its own copy of the string, as releasing a result buffer chain frees
        // its strings too.
        rb->resval.rstring = safe_strdup(h.c_str());
        append(tail, rb);
    }
    return wrapped(items);
}

int roof_points_read(resbuf* xdata, int tag, std::vector<roof_pt>& out) {
    bool ok = false;
    resbuf* cur = group_start(xdata, tag, ok);
    if (!ok) return 0;
    std::vector<roof_pt> points;
    ads_point p;
    while (xcur_wpos(&cur, p)) {
        roof_pt u;
        pt_wcs_to_ucs(p, u.data());
        points.push_back(u);
    }
    // Reading stops at the first item that is not a position, and that item must be the closing
    // brace. An empty group is valid and gives an empty list.
    if (!xcur_is_close(cur)) {
        report_warning(msg_code::xdata_format, nullptr, tag);
        return 0;
    }
    out = std::move(points);
    return 1;
}

// Reads exactly count reals and fails when fewer are there; items after them are not examined.
int roof_reals_read(resbuf* xdata, int tag, double* out, std::size_t count) {
    bool ok = false;
    resbuf* cur = group_start(xdata, tag, ok);
    if (!ok) return 0;
    std::vector<double> values(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!xcur_real(&cur, &values[i])) {
            report_warning(msg_code::xdata_format, nullptr, tag);
            return 0;
        }
    std::copy(values.begin(), values.end(), out);
    return 1;
}

std::vector<std::string> roof_handles_of(const resbuf* items) {
    std::vector<std::string> out;
    for (const resbuf* rb = items; rb; rb = rb->rbnext)
        if (rb->restype == 1005 && rb->resval.rstring) out.emplace_back(rb->resval.rstring);
    return out;
}
