// ads_ssget: the user's selection from the script (the answers of "Select objects:" as
// select/sel_objects.h reads them) and the program's selection modes. A selection that ends
// empty answers RTERROR with errno 0: nothing selected is an answer, not a fault.
#include "host/db/db_entities.h"
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/select/sel_filter.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_scan.h"
#include "host/select/sel_objects.h"
#include "host/select/sel_sets.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace planx::select {

namespace {

using db::ObjId;

// Passed to refuse() when a valid request finds nothing, so errno is set to 0 and does not keep a
// number from an earlier call.
constexpr int kNoError = 0;

int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

// Walks the chain to its null end and takes only the point nodes, skipping other types. An RTPOINT
// gets z = 0 and its third number is not read; a null chain gives an empty list.
std::vector<Vec3> point_list(const resbuf* rb) {
    std::vector<Vec3> pts;
    for (; rb != nullptr; rb = rb->rbnext)
        if (rb->restype == RTPOINT || rb->restype == RT3DPOINT)
            pts.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1],
                           rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]});
    return pts;
}

// Reads three reals unconditionally, so the caller must have ruled out null and must pass a full
// 3D point, even for a flat pick.
Vec3 point_of(const void* p) {
    const auto* a = static_cast<const ads_real*>(p);
    return {a[0], a[1], a[2]};
}

}  // namespace

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" int ads_ssget(const char* str, const void* pt1, const void* pt2, const struct resbuf* filter,
                         ads_name ss) {
    db::Drawing& d = host::drawing();
    if (ss == nullptr) return refuse(db::err::kNullPointer);
    Filter f;
    if (int e = f.compile(d, filter)) return refuse(e);

    std::string mode = str ? std::string(str) : std::string();
    while (!mode.empty() && mode[0] == '_') mode.erase(0, 1);
    mode = db::upper(mode);
    bool single = false;
    // Modifiers after ':' (":S" single; ":E" everything in the box, which a pick already gives).
    std::size_t colon = mode.find(':');
    if (colon != std::string::npos) {
        std::string mods = mode.substr(colon);
        mode.erase(colon);
        for (std::size_t i = 0; i < mods.size(); ++i) {
            if (mods[i] != ':' || i + 1 >= mods.size()) return refuse(db::err::kBadArgument);
            char m = mods[++i];
            if (m == 'S') single = true;
            else if (m != 'E') return refuse(db::err::kBadArgument);
        }
    }

    const Accept accept = [&](const db::Entity& e) { return f.matches(d, e); };
    auto keep = [&](const std::vector<db::ObjId>& ids, Reach reach) { return sel_keep(d, ids, reach, true, accept); };
    std::vector<db::ObjId> found;
    if (mode.empty()) {
        if (pt1 != nullptr && !single) {
            found = sel_pick_main(d, point_of(pt1), true, accept);
        } else {
            SelectObjects user(d, accept, true, single);
            if (sel_read_objects(user) == RTCAN) return RTCAN;
            found = user.items();
        }
    } else if (mode == "X") {
        found = sel_scan_all(d, std::move(f));
    } else if (mode == "I") {
        found = keep(sel_pickfirst(), Reach::Any);
    } else if (mode == "P") {
        found = keep(sel_previous(), Reach::Any);
    } else if (mode == "L") {
        db::ObjId last = db::last_entity(d);
        if (last != 0) found = keep({last}, Reach::Shown);
    } else if (mode == "A" || mode == "ALL") {
        found = keep(d.entities(), Reach::Thawed);
    } else if (mode == "W" || mode == "C") {
        if (pt1 == nullptr || pt2 == nullptr) return refuse(db::err::kNullPointer);
        found = keep(sel_window(d, point_of(pt1), point_of(pt2), mode == "W" ? Area::Window : Area::Crossing,
                                f.source().empty() ? Accept{} : accept),
                     Reach::Shown);
    } else if (mode == "WP" || mode == "CP" || mode == "F") {
        if (pt1 == nullptr) return refuse(db::err::kNullPointer);
        std::vector<Vec3> pts = point_list(static_cast<const resbuf*>(pt1));
        if (mode == "F") found = keep(sel_fence(d, pts), Reach::Shown);
        else found = keep(sel_polygon(d, pts, mode == "WP" ? Area::Window : Area::Crossing), Reach::Shown);
    } else {
        return refuse(db::err::kBadArgument);
    }
    if (found.empty()) {
        // Nothing selected is an answer: no error number goes with it.
        return refuse(kNoError);
    }
    return sel_new_set(found, ss);
}
