#include "wall_engine/opening_fit.h"

#include "core/rbuf.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/baseline_group.h"
#include "wall_engine/wall_line.h"

#include <cmath>
#include <cstring>
#include <string>

using planx::settings;

namespace {

void say(const std::string& text) { ads_printf("%s", text.c_str()); }

// The distance along the wall from its start to the plan projection of the point.
double along(const wall_line& w, const ads_point p) { return plan_fraction(w.start, w.end, p) * plan_length(w.start, w.end); }

// An entity of the wall's group: on the baseline's layer with its normal.
bool in_group(resbuf* list, const std::string& layer, const ads_point normal) {
    const resbuf* l = ent_assoc(list, 8);
    const resbuf* n = ent_assoc(list, 210);
    return l && n && l->resval.rstring && layer == l->resval.rstring && normals_equal(n->resval.rpoint, normal);
}

struct span {
    double lo, hi;
};

// What meets the span among the other entities of the wall's group: a joint inside it, or another
// opening of the wall over it.
struct meetings {
    bool joint = false, overlap = false;
};

void check_baseline(const ads_name e, const wall_line& w, const span& s, meetings& m) {
    line_rec other;
    int found = 0;
    if (!ent_read_line(e, other.r, COORD_UCS, wall_baseline_app, &found)) return;
    double ha = 1.0, hb = 1.0;
    xtag_get_real(other.r.xdata, WALL_TAG_START_HT, &ha, 0);
    xtag_get_real(other.r.xdata, WALL_TAG_END_HT, &hb, 0);
    ads_point at;
    int flags = 0, other_end = 0;
    if (!wall_intersection_classify(w, other.r.start, other.r.end, ha, hb, at, &flags, &other_end)) return;
    const double d = along(w, at), tol = settings().fuzzpt_tol;
    if (s.lo + tol < d && d < s.hi - tol) m.joint = true;
}

void check_marker(const ads_name e, const wall_line& w, const span& s, meetings& m) {
    insert_rec marker;
    int found = 0;
    if (!ent_read_insert(e, marker.r, COORD_UCS, wall_baseline_app, &found) || !found) return;
    // The trial swings of a door being placed are not openings yet.
    if (std::string(marker.r.block) != opening_block_open) return;
    std::string host;
    if (!xtag_get_handle(marker.r.xdata, WALL_TAG_BASELINE, host, 0) || host != w.handle) return;
    const double c = along(w, marker.r.point), half = std::fabs(marker.r.xscale) / 2, tol = settings().fuzzpt_tol;
    if (s.lo < c + half - tol && c - half < s.hi - tol) m.overlap = true;
}

meetings what_meets(const wall_line& w, const std::string& layer, const ads_point normal, const span& s) {
    meetings m;
    rb_owner filter(ads_buildlist(-3, 1001, wall_baseline_app, 0));
    ss_owner all;
    int none = 0;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), all.ss, 1, &none) || none) return m;
    int32_t n = 0;
    ss_length(all.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(all.ss, i, e) != RTNORM || ads_name_equal(e, w.baseline)) continue;
        resbuf* list = nullptr;
        if (!ent_get_list(e, wall_baseline_app, &list)) continue;
        rb_owner own(list);
        if (!in_group(list, layer, normal)) continue;
        resbuf* xdata = nullptr;
        for (resbuf* rb = list; rb; rb = rb->rbnext)
            if (rb->restype == -3) xdata = rb->rbnext;
        std::string kind;
        if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0)) continue;
        const resbuf* type = ent_assoc(list, 0);
        const std::string t = type && type->resval.rstring ? type->resval.rstring : "";
        if (kind == wall_kind_baseline && t == "LINE") check_baseline(e, w, s, m);
        else if (t == "INSERT") check_marker(e, w, s, m);
    }
    return m;
}

}  // namespace

opening_fit_result opening_fits_wall(const ads_name baseline, const ads_point centre, double width, const char* kind) {
    line_rec line;
    int found = 0;
    if (!ent_read_line(baseline, line.r, COORD_UCS, wall_baseline_app, &found)) return OPENING_FITS;
    wall_line w;
    ads_name_set(baseline, w.baseline);
    ads_point_set(line.r.start, w.start);
    ads_point_set(line.r.end, w.end);
    w.start_height = w.end_height = 1.0;
    xtag_get_real(line.r.xdata, WALL_TAG_START_HT, &w.start_height, 0);
    xtag_get_real(line.r.xdata, WALL_TAG_END_HT, &w.end_height, 0);
    ent_handle(baseline, w.handle);
    const double length = plan_length(w.start, w.end), c = along(w, centre), half = std::fabs(width) / 2;
    const span s{c - half, c + half};
    const double tol = settings().fuzzpt_tol;
    const std::string name = kind ? kind : "Opening";
    if (s.hi <= tol || s.lo >= length - tol) {
        say("\n" + name + " not placed: it lies beyond the ends of its wall.");
        return OPENING_REFUSED;
    }
    const meetings m = what_meets(w, std::string(line.r.h.layer), line.r.extrusion, s);
    if (m.joint) {
        say("\n" + name + " not placed: it would cross a joint with another wall.");
        return OPENING_REFUSED;
    }
    if (s.lo < -tol || s.hi > length + tol) say("\nWARNING: " + name + " runs past the end of its wall.");
    if (m.overlap) say("\nWARNING: " + name + " overlaps another opening of its wall.");
    return OPENING_FITS;
}
