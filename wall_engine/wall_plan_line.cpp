#include "wall_engine/wall_plan_line.h"

#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/layer.h"
#include "drawing/owned_rec.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_geom.h"
#include "wall_engine/wall_session.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr double pi = 3.14159265358979323846;

// Whether the feet of a and b on the baseline need not be found: on a level baseline the points
// take its elevation whatever their feet, and with finite coordinates of sane size, a baseline
// with a length and a small angle tolerance the feet are always found. A baseline at -0.0 keeps the
// general route, where the foot's sign can turn it to +0.0.
bool level_and_sure(const ads_point s, const ads_point e, const ads_point a, const ads_point b) {
    if (!(s[2] == e[2]) || !std::isfinite(s[2]) || (s[2] == 0.0 && std::signbit(s[2]))) return false;
    if (!(planx::settings().fuzzreal_tol < 0.01)) return false;
    // Their sum below the bound bounds each (NaN fails it).
    constexpr double big = 1e12;
    const double size = std::fabs(s[0]) + std::fabs(s[1]) + std::fabs(e[0]) + std::fabs(e[1]) + std::fabs(a[0]) +
                        std::fabs(a[1]) + std::fabs(b[0]) + std::fabs(b[1]);
    if (!(size < big)) return false;
    const double dx = e[0] - s[0], dy = e[1] - s[1];
    return dx * dx + dy * dy >= 1e-12;
}

// The points above a and b at the baseline's elevation there; 0 when one has no foot on the
// baseline (b is not looked at when a has none).
int on_baseline(const ads_point s, const ads_point e, const ads_point a, const ads_point b, ads_point out_a,
                ads_point out_b) {
    if (level_and_sure(s, e, a, b)) {
        out_a[0] = a[0];
        out_a[1] = a[1];
        out_a[2] = s[2];
        out_b[0] = b[0];
        out_b[1] = b[1];
        out_b[2] = s[2];
        return 1;
    }
    ads_point ps = {s[0], s[1], 0.0}, pe = {e[0], e[1], 0.0}, pa = {a[0], a[1], 0.0}, pb = {b[0], b[1], 0.0};
    ads_point across_a, across_b, foot;
    polar_pair(pa, pb, remembered_angle(ps, pe) + pi / 2, 1.0, across_a, across_b);
    const struct {
        const ads_real* p;
        const ads_real* across;
        ads_real* out;
    } ends[] = {{a, across_a, out_a}, {b, across_b, out_b}};
    for (const auto& end : ends) {
        const ads_point pp = {end.p[0], end.p[1], 0.0};
        if (!lines_intersect(pp, end.across, ps, pe, 0, foot)) return 0;
        end.out[0] = end.p[0];
        end.out[1] = end.p[1];
        elevation_on_line(s, e, foot, &end.out[2]);
    }
    return 1;
}

int role_value(int role) {
    switch (role) {
    case WALL_ROLE_HEADER: return WALL_LINE_HEADER;
    case WALL_ROLE_SILL: return WALL_LINE_SILL;
    case WALL_ROLE_JAMB: return WALL_LINE_JAMB;
    default: return WALL_LINE_SIDE;
    }
}

// The last derived name of a kind with what it came from: the header and sill lines of a plan
// ask for a few derived names again and again. Not kept where the name was cut to fit (that is
// reported each time).
struct derived_memo {
    std::string format, layer, name;
    bool used = false;
};

// The derived layer of a header or sill line, made like the component's layer when missing.
std::string derived_layer(const std::string& layer, int role) {
    std::string name;
    const int kind = role == WALL_ROLE_HEADER ? WALL_LAYER_HEADER : WALL_LAYER_SILL;
    const wall_layer_formats& formats = wall_current_session->formats;
    const std::string& format = kind == WALL_LAYER_HEADER ? formats.header : formats.sill;
    static derived_memo memos[2];
    derived_memo& m = memos[kind == WALL_LAYER_HEADER ? 0 : 1];
    if (m.used && m.layer == layer && m.format == format) {
        name = m.name;
    } else {
        wall_layer_name(formats, layer, name, kind);
        if (format.size() < ent_new_name_max && layer.size() <= ent_new_name_max - format.size()) {
            m.format = format;
            m.layer = layer;
            m.name = name;
            m.used = true;
        }
    }
    auto& known = wall_current_session->derived_layers;
    if (known.count(name)) return name;
    tbl_layer from;
    if (tbl_exists("LAYER", name.c_str())) known.insert(name);
    else if (tbl_read_layer(layer.c_str(), from, 0, nullptr) && layer_create(name.c_str(), from.color, from.ltype, 0, 0, 0))
        known.insert(name);
    return name;
}

}  // namespace

int wall_plan_line(const ads_name baseline, const ads_point a, const ads_point b, int role) {
    wall_session& s = *wall_current_session;
    ads_point start, end;
    if (const wall_line* w = wall_line_find(baseline)) {
        ads_point_set(w->start, start);
        ads_point_set(w->end, end);
    } else {
        line_rec line;
        int found = 0;
        if (!ent_read_line(baseline, line.r, COORD_UCS, nullptr, &found) || !found) {
            show_alert("ERROR: Could not get baseline info.");
            return 0;
        }
        ads_point_set(line.r.start, start);
        ads_point_set(line.r.end, end);
    }
    ent_template& t = s.templates.line;
    ads_real* p10 = t.p10->resval.rpoint;
    ads_real* p11 = t.p11->resval.rpoint;
    if (!on_baseline(start, end, a, b, p10, p11)) return 0;
    if (!s.worlducs) {
        pt_ucs_to_wcs(p10, p10);
        pt_ucs_to_wcs(p11, p11);
    }
    t.role->resval.rint = static_cast<short>(role_value(role));
    int made = 0;
    if (role == WALL_ROLE_HEADER || role == WALL_ROLE_SILL) {
        // The derived name stands in the template while the line is made, the component's after.
        char* const component_layer = t.layer->resval.rstring;
        std::string name = derived_layer(component_layer ? component_layer : "0", role);
        t.layer->resval.rstring = name.data();
        made = ads_entmake(t.list.get());
        t.layer->resval.rstring = component_layer;
    } else {
        made = ads_entmake(t.list.get());
    }
    if (made != RTNORM) {
        entmake_report(ENT_MAKE, "LINE", "");
        return 0;
    }
    std::string handle;
    if (!ent_handle(nullptr, handle)) return 0;
    s.handles.push_back(std::move(handle));
    return 1;
}
