#include "wall_engine/opening_fit.h"

#include "core/rbuf.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/baseline_group.h"
#include "wall_engine/wall_line.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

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

// Each takes the entity's list as read with the wall data: one read of each candidate. A
// baseline's ends are taken into the UCS as a reading in the UCS takes them; its heights from its
// data.
void check_baseline(const rb_owner& list, resbuf* xdata, const wall_line& w, const span& s, meetings& m) {
    const resbuf* p = ent_assoc(list.get(), 10);
    const resbuf* q = ent_assoc(list.get(), 11);
    if (!p || !q) return;
    ads_point a, b;
    pt_wcs_to_ucs(p->resval.rpoint, a);
    pt_wcs_to_ucs(q->resval.rpoint, b);
    double ha = 1.0, hb = 1.0;
    xtag_get_real(xdata, WALL_TAG_START_HT, &ha, 0);
    xtag_get_real(xdata, WALL_TAG_END_HT, &hb, 0);
    ads_point at;
    int flags = 0, other_end = 0;
    if (!wall_intersection_classify(w, a, b, ha, hb, at, &flags, &other_end)) return;
    const double d = along(w, at), tol = settings().fuzzpt_tol;
    if (s.lo + tol < d && d < s.hi - tol) m.joint = true;
}

void check_marker(rb_owner list, const wall_line& w, const span& s, meetings& m) {
    insert_rec marker;
    int found = 0;
    if (!ent_read_insert_list(list.release(), marker.r, COORD_UCS, &found) || !found) return;
    // The trial swings of a door being placed are not openings yet.
    if (std::string(marker.r.block) != opening_block_open) return;
    std::string host;
    if (!xtag_get_handle(marker.r.xdata, WALL_TAG_BASELINE, host, 0) || host != w.handle) return;
    const double c = along(w, marker.r.point), half = std::fabs(marker.r.xscale) / 2, tol = settings().fuzzpt_tol;
    if (s.lo < c + half - tol && c - half < s.hi - tol) m.overlap = true;
}

}  // namespace

int opening_fit_by_crossing(const line_rec& line) {
    // The model is shown, in a parallel view without clipping.
    int tilemode = 0, viewmode = 0;
    if (getvar_int("TILEMODE", &tilemode) != 1 || line.r.h.space != 0) return 0;
    if ((getvar_int("VIEWMODE", &viewmode) & 7) != 0) return 0;
    // The baseline's layer is on and thawed: so is every entity of its group.
    rb_owner layer(ads_tblsearch("LAYER", line.r.h.layer, 0));
    if (!layer) return 0;
    const resbuf* flags = ent_assoc(layer.get(), 70);
    const resbuf* colour = ent_assoc(layer.get(), 62);
    if (!flags || (flags->resval.rint & 1) || !colour || colour->resval.rint < 0) return 0;
    // A plan view of the UCS: the display drops only the UCS Z.
    const ads_point up = {0, 0, 1};
    ads_point shown;
    if (!pt_trans(up, shown, CS_UCS, CS_DCS, 1, nullptr, nullptr)) return 0;
    return std::fabs(shown[0]) <= 1e-12 && std::fabs(shown[1]) <= 1e-12 ? 1 : 0;
}

namespace {

void check_entity(const ads_name e, const wall_line& w, const std::string& layer, const ads_point normal,
                  const span& s, meetings& m) {
    if (ads_name_equal(e, w.baseline)) return;
    resbuf* list = nullptr;
    if (!ent_get_list(e, wall_baseline_app, &list)) return;
    rb_owner own(list);
    if (!in_group(list, layer, normal)) return;
    resbuf* xdata = nullptr;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        if (rb->restype == -3) xdata = rb->rbnext;
    std::string kind;
    if (!xtag_get_string(xdata, WALL_TAG_KIND, kind, 0)) return;
    const resbuf* type = ent_assoc(list, 0);
    const std::string t = type && type->resval.rstring ? type->resval.rstring : "";
    if (kind == wall_kind_baseline && t == "LINE") check_baseline(own, xdata, w, s, m);
    else if (t == "INSERT") check_marker(std::move(own), w, s, m);
}

// The plan box, in the current UCS, of the wall's line from along a to along b.
void along_box(const wall_line& w, double a, double b, double box[4]) {
    const double length = plan_length(w.start, w.end);
    const double dx = length > 0 ? (w.end[0] - w.start[0]) / length : 0.0, dy = length > 0 ? (w.end[1] - w.start[1]) / length : 0.0;
    const double x0 = w.start[0] + a * dx, y0 = w.start[1] + a * dy, x1 = w.start[0] + b * dx, y1 = w.start[1] + b * dy;
    box[0] = std::min(x0, x1);
    box[1] = std::min(y0, y1);
    box[2] = std::max(x0, x1);
    box[3] = std::max(y0, y1);
}

// The display of the UCS plan in a parallel view: the display point of UCS (u, v, 0) is o + u x + v y.
struct plan_display {
    double o[2], x[2], y[2];
};

// Read off three transformations; false when the map cannot be inverted.
bool plan_display_read(plan_display& m) {
    resbuf ucs{}, dcs{};
    ucs.restype = dcs.restype = RTSHORT;
    ucs.resval.rint = CS_UCS;
    dcs.resval.rint = CS_DCS;
    ads_point origin = {0, 0, 0}, ex = {1, 0, 0}, ey = {0, 1, 0}, o, x, y;
    if (ads_trans(origin, &ucs, &dcs, 0, o) != RTNORM || ads_trans(ex, &ucs, &dcs, 1, x) != RTNORM ||
        ads_trans(ey, &ucs, &dcs, 1, y) != RTNORM)
        return false;
    for (int i = 0; i < 2; ++i) {
        m.o[i] = o[i];
        m.x[i] = x[i];
        m.y[i] = y[i];
    }
    const double det = m.x[0] * m.y[1] - m.x[1] * m.y[0];
    return std::isfinite(det) && std::fabs(det) > 1e-9;
}

// The crossing window, as two UCS corners, that holds the display of the UCS plan box grown by a
// margin far above any tolerance the checks compare with: a candidate more costs nothing, and the
// window's last bits choose nothing that matters.
void crossing_corners(const double box[4], ads_point first, ads_point second) {
    double size = 0.0;
    for (int i = 0; i < 4; ++i) size = std::max(size, std::fabs(box[i]));
    const double grow = 1000 * settings().fuzzpt_tol + 1e-6 * size;
    plan_display m{};
    const bool mapped = plan_display_read(m);
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    for (int k = 0; k < 4; ++k) {
        const ads_point corner = {box[k & 1 ? 2 : 0], box[k & 2 ? 3 : 1], 0.0};
        ads_point d;
        if (mapped)
            for (int i = 0; i < 2; ++i) d[i] = m.o[i] + corner[0] * m.x[i] + corner[1] * m.y[i];
        else
            pt_ucs_to_dcs(corner, d);
        for (int i = 0; i < 2; ++i) {
            lo[i] = k ? std::min(lo[i], d[i]) : d[i];
            hi[i] = k ? std::max(hi[i], d[i]) : d[i];
        }
    }
    const ads_point a = {lo[0] - grow, lo[1] - grow, 0.0}, b = {hi[0] + grow, hi[1] + grow, 0.0};
    if (!mapped) {
        pt_dcs_to_ucs(a, first);
        pt_dcs_to_ucs(b, second);
        return;
    }
    // The UCS plan points shown at the window's corners.
    const double det = m.x[0] * m.y[1] - m.x[1] * m.y[0];
    auto back = [&](const ads_point d, ads_point out) {
        const double px = d[0] - m.o[0], py = d[1] - m.o[1];
        out[0] = (px * m.y[1] - py * m.y[0]) / det;
        out[1] = (m.x[0] * py - m.x[1] * px) / det;
        out[2] = 0.0;
    };
    back(a, first);
    back(b, second);
}

// The entities with wall data that a check of the span must read: those a crossing window over the
// wall finds when a crossing can see all of them, else every one in the drawing. 0 when none.
int group_candidates(const wall_line& w, const line_rec& line, const span& s, ads_name out) {
    rb_owner filter(ads_buildlist(-3, 1001, wall_baseline_app, 0));
    int none = 0;
    if (opening_fit_by_crossing(line)) {
        // A joint lies on the wall within the span; an opening of the wall that overlaps the span
        // has its middle or an end on the wall or in the span.
        const double length = plan_length(w.start, w.end);
        double box[4];
        along_box(w, std::min(0.0, s.lo), std::max(length, s.hi), box);
        ads_point first, second;
        crossing_corners(box, first, second);
        return ss_get("_C", first, second, filter.get(), out, 1, &none) && !none;
    }
    return ss_get("_X", nullptr, nullptr, filter.get(), out, 1, &none) && !none;
}

meetings what_meets(const wall_line& w, const line_rec& line, const span& s) {
    meetings m;
    ss_owner found;
    if (!group_candidates(w, line, s, found.ss)) return m;
    const std::string layer(line.r.h.layer);
    int32_t n = 0;
    ss_length(found.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(found.ss, i, e) == RTNORM) check_entity(e, w, layer, line.r.extrusion, s, m);
    }
    return m;
}

}  // namespace

opening_fit_result opening_fits_wall(const ads_name baseline, const ads_point centre, double width, const char* kind) {
    line_rec line;
    int found = 0;
    if (!ent_read_line(baseline, line.r, COORD_UCS, wall_baseline_app, &found)) return OPENING_FITS;
    std::string handle;
    ent_handle(baseline, handle);
    return opening_fits_wall_read(baseline, line, handle, centre, width, kind);
}

opening_fit_result opening_fits_wall_read(const ads_name baseline, const line_rec& line, const std::string& handle,
                                          const ads_point centre, double width, const char* kind) {
    wall_line w;
    ads_name_set(baseline, w.baseline);
    ads_point_set(line.r.start, w.start);
    ads_point_set(line.r.end, w.end);
    w.start_height = w.end_height = 1.0;
    xtag_get_real(line.r.xdata, WALL_TAG_START_HT, &w.start_height, 0);
    xtag_get_real(line.r.xdata, WALL_TAG_END_HT, &w.end_height, 0);
    w.handle = handle;
    const double length = plan_length(w.start, w.end), c = along(w, centre), half = std::fabs(width) / 2;
    const span s{c - half, c + half};
    const double tol = settings().fuzzpt_tol;
    const std::string name = kind ? kind : "Opening";
    if (s.hi <= tol || s.lo >= length - tol) {
        say("\n" + name + " not placed: it lies beyond the ends of its wall.");
        return OPENING_REFUSED;
    }
    const meetings m = what_meets(w, line, s);
    if (m.joint) {
        say("\n" + name + " not placed: it would cross a joint with another wall.");
        return OPENING_REFUSED;
    }
    if (s.lo < -tol || s.hi > length + tol) say("\nWARNING: " + name + " runs past the end of its wall.");
    if (m.overlap) say("\nWARNING: " + name + " overlaps another opening of its wall.");
    return OPENING_FITS;
}
