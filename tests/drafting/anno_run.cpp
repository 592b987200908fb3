/*
 * Reads values straight from the host's result-buffer lists, for the cases where the shared entity
 * record is not enough. Each reader starts from a handle or block name, fetches its own list,
 * holds it in an rb_ptr and copies plain numbers out, so no caller keeps a pointer into a list. A
 * lookup that fails gives a null list, which find walks as an empty one, and the result falls back
 * to 0 or an empty vector.
 */
#include "anno_run.h"
#include "core/owned.h"

#include <cstring>

namespace dr_test {

namespace {

resbuf* by_handle(const std::string& handle) {
    ads_name e;
    if (ads_handent(handle.c_str(), e) != RTNORM) return nullptr;
    return ads_entget(e);
}

const resbuf* find(const resbuf* list, int code) {
    for (; list; list = list->rbnext)
        if (list->restype == code) return list;
    return nullptr;
}

pt point_of(const resbuf* rb) { return {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]}; }

}  // namespace

void AnnoRun::SetUp() {
    DraftRun::SetUp();
    stdfs::copy(stdfs::path(PLANX_SOURCE_DIR) / "support" / "blks" / "09", install / "blks" / "09",
                stdfs::copy_options::recursive);
}

double real_of(const std::string& handle, int code) {
    const rb_ptr list{by_handle(handle)};
    const resbuf* rb = find(list.get(), code);
    // The union member is read without looking at its type, so code must name a real-valued group.
    // A stored 0 and an absent group give the same result.
    const double v = rb ? rb->resval.rreal : 0.0;
    return v;
}

int int_of(const std::string& handle, int code) {
    const rb_ptr list{by_handle(handle)};
    const resbuf* rb = find(list.get(), code);
    const int v = rb ? rb->resval.rint : 0;
    return v;
}

std::vector<double> bulges(const std::string& handle) {
    std::vector<double> out;
    ads_name e;
    if (ads_handent(handle.c_str(), e) != RTNORM) return out;
    for (;;) {
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        // The host keeps a polyline's vertices as the entities right after its header, so stepping
        // on from the header visits them in order.
        e[0] = next[0];
        e[1] = next[1];
        const rb_ptr list{ads_entget(e)};
        const resbuf* type = find(list.get(), 0);
        const bool vertex = type && std::strcmp(type->resval.rstring, "VERTEX") == 0;
        const resbuf* b = find(list.get(), 42);
        // A vertex without group 42 is straight and still gets a 0, which keeps index i in step
        // with vertex i.
        if (vertex) out.push_back(b ? b->resval.rreal : 0.0);
        if (!vertex) break;
    }
    return out;
}

std::vector<std::pair<pt, pt>> block_lines(const std::string& block) {
    std::vector<std::pair<pt, pt>> out;
    const rb_ptr head{ads_tblsearch("BLOCK", block.c_str(), 0)};
    // Group -2 of a block's table entry names the first entity of its definition.
    const resbuf* first = find(head.get(), -2);
    if (!first) {
        return out;
    }
    ads_name e = {first->resval.rlname[0], first->resval.rlname[1]};
    for (;;) {
        const rb_ptr list{ads_entget(e)};
        const resbuf* type = find(list.get(), 0);
        if (type && std::strcmp(type->resval.rstring, "LINE") == 0)
            out.emplace_back(point_of(find(list.get(), 10)), point_of(find(list.get(), 11)));
        ads_name next;
        // Inside a block definition the step fails after the last entity, so the walk does not run
        // on into the drawing.
        if (ads_entnext(e, next) != RTNORM) break;
        e[0] = next[0];
        e[1] = next[1];
    }
    return out;
}

}  // namespace dr_test
