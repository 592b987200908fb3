#include "host/session/sv_frames.h"

#include "host/db/db_drawing.h"
#include "host/session/host_state.h"
#include "host/include/ads.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

namespace planx::host {

using namespace planx::geom;

namespace {

Frame ucs_of_variables() {
    Frame f;
    f.origin = sv_get_point("ucsorg");
    Vec3 x, y;
    if (!geom_unit(sv_get_point("ucsxdir"), x)) return Frame{};
    Vec3 yd = sv_get_point("ucsydir");
    if (!geom_unit(geom_sub(yd, geom_scale(x, geom_dot(yd, x))), y)) return Frame{};
    f.x = x;
    f.y = y;
    f.z = geom_cross(x, y);
    return f;
}

}  // namespace

Frame sv_ucs_frame() {
    // Asked for every point converted: the variables are read again once the header changed.
    static struct {
        std::int64_t drawing = 0;  // the drawing's tag; 0 before the first
        std::uint64_t header_changes = 0;
        Frame frame;
    } kept;
    const db::Drawing& d = drawing();
    if (kept.drawing != d.tag || kept.header_changes != d.header_changes())
        kept = {d.tag, d.header_changes(), ucs_of_variables()};
    return kept.frame;
}

Frame sv_display_frame() {
    // Asked for every point a program converts to or from the display: the viewport's place found once.
    static constexpr std::string_view kNames[] = {"viewdir", "target", "viewtwist"};
    std::array<SvValue, 3> v;
    sv_get_stored_each(kNames, v);
    return geom_display_frame(v[0].p, v[1].p, v[2].r);
}

namespace {

// The variables a projection is worked out of (the rest of the view state leaves it as it is),
// with the codes of their viewport groups.
constexpr std::string_view kProjectionNames[] = {"viewdir", "target", "viewtwist", "viewmode", "frontz", "backz"};
constexpr int kProjectionCodes[] = {16, 17, 51, 71, 43, 44};
constexpr std::size_t kProjectionVars = std::size(kProjectionNames);
using ProjectionInputs = std::array<SvValue, kProjectionVars>;

ProjectionInputs projection_inputs() {
    ProjectionInputs in;
    sv_get_stored_each(kProjectionNames, in);
    return in;
}

// Bit for bit: a zero's sign or a NaN's payload could change what is worked out.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_inputs(const ProjectionInputs& a, const ProjectionInputs& b) {
    for (std::size_t k = 0; k < kProjectionVars; ++k) {
        const SvValue &x = a[k], &y = b[k];
        if (x.type != y.type || x.i != y.i || x.s != y.s || !same_bits(x.r, y.r)) return false;
        for (int c = 0; c < 3; ++c)
            if (!same_bits(x.p[c], y.p[c])) return false;
    }
    return true;
}

// As geom_view_of(sv_view_state()) works the projection out: the same fields set the same way.
ViewProjection projection_of(const ProjectionInputs& in) {
    db::ViewportView view;
    for (std::size_t k = 0; k < kProjectionVars; ++k) {
        const SvValue& v = in[k];
        if (v.type == 0) continue;
        db::Group g;
        switch (v.type) {
        case RTSHORT:
        case RTLONG: g = {kProjectionCodes[k], static_cast<std::int16_t>(v.i)}; break;
        case RTREAL: g = {kProjectionCodes[k], v.r}; break;
        default: g = {kProjectionCodes[k], v.p};
        }
        db::set_viewport_view_group(view, g);
    }
    return geom_view_of(view);
}

}  // namespace

namespace {

// Whether the drawing's changes since cursor leave the view as it was: the view lives in the header,
// the session's values, the VPORT table and the VIEWPORT entities, so only edits of other entities
// keep it. A long run of changes is not looked through: the view is read again, which costs less.
bool view_kept_through(const db::Drawing& d, std::uint64_t cursor) {
    constexpr std::uint64_t kMostLooked = 64;
    const std::uint64_t now = d.change_cursor();
    if (cursor > now || now - cursor > kMostLooked) return false;
    std::vector<db::ObjId> changed;
    if (!d.changes_since(cursor, changed)) return false;
    for (db::ObjId id : changed) {
        const db::Record* r = d.record(id);
        if (r == nullptr || r->kind != db::RecordKind::Entity || r->type == "VIEWPORT") return false;
    }
    return true;
}

}  // namespace

ViewProjection sv_view_projection() {
    // Asked for every point a selection projects. A change that may reach the view has its
    // variables read again; the projection is worked out again only when they moved (most
    // changes are of other variables: the last point, the snap mode). The variables live in the
    // current layout viewport, the *ACTIVE entry (both seen in the drawing's changes) or the
    // session: the header and the session's writes reach them only through which of those is
    // current, or in the session's own.
    static struct {
        std::int64_t drawing = 0;
        std::uint64_t changes = 0, generation = 0;
        db::ObjId place = 0;
        bool in_session = false;
        ProjectionInputs inputs;
        ViewProjection view;
    } kept;
    const db::Drawing& d = drawing();
    const db::ObjId place = layout_current();
    const bool in_session = sv_view_in_session();
    const bool same_state = kept.drawing == d.tag && kept.place == place && kept.in_session == in_session &&
                            (!in_session || kept.generation == sv_generation());
    if (same_state && kept.changes == d.change_cursor()) return kept.view;
    if (!same_state || !view_kept_through(d, kept.changes)) {
        ProjectionInputs now = projection_inputs();
        if (kept.drawing != d.tag || !same_inputs(now, kept.inputs)) {
            kept.view = projection_of(now);
            kept.inputs = std::move(now);
        }
    }
    kept.drawing = d.tag;
    kept.changes = d.change_cursor();
    kept.generation = sv_generation();
    kept.place = place;
    kept.in_session = in_session;
    return kept.view;
}

ViewWindow sv_view_window() {
    ViewWindow w;
    w.view = sv_view_projection();
    SvValue centre;
    sv_get_stored("viewctr", centre);
    w.center_x = centre.p[0];
    w.center_y = centre.p[1];
    w.height = sv_get_real("viewsize");
    db::Point3 screen = sv_get_point("screensize");
    w.width = w.height * (screen[0] > 0 && screen[1] > 0 ? screen[0] / screen[1] : 4.0 / 3.0);
    return w;
}

namespace {

struct ViewVar {
    const char* name;
    int code;
};
constexpr ViewVar kViewVars[] = {{"viewctr", 12},   {"snapbase", 13},    {"snapunit", 14},   {"gridunit", 15},
                                 {"viewdir", 16},   {"target", 17},      {"viewsize", 40},   {"lenslength", 42},
                                 {"frontz", 43},    {"backz", 44},       {"snapang", 50},    {"viewtwist", 51},
                                 {"viewmode", 71},  {"ucsicon", 74},     {"snapmode", 75},   {"gridmode", 76},
                                 {"snapstyl", 77},  {"snapisopair", 78}};

db::Group group_of(const SvValue& v, int code) {
    switch (v.type) {
    case RTSHORT:
    case RTLONG: return {code, static_cast<std::int16_t>(v.i)};
    case RTREAL: return {code, v.r};
    default: return {code, v.p};
    }
}

}  // namespace

db::ViewportView sv_view_state() {
    db::ViewportView view;
    for (const auto& [name, code] : kViewVars) {
        SvValue v;
        if (sv_get_stored(name, v) == RTNORM) db::set_viewport_view_group(view, group_of(v, code));
    }
    return view;
}

void sv_set_view_state(const db::ViewportView& view) {
    db::ViewportView now = sv_view_state();
    for (const auto& [name, code] : kViewVars) {
        db::Group want, was;
        if (!db::viewport_view_group(view, code, want) || !db::viewport_view_group(now, code, was) || want == was)
            continue;
        SvValue v;
        if (const auto* p = std::get_if<db::Point3>(&want.value)) v = SvValue::of_point3(*p);
        else if (const auto* r = std::get_if<double>(&want.value)) v = SvValue::of_real(*r);
        else v = SvValue::of_short(std::get<std::int16_t>(want.value));
        sv_set_stored(name, v);
    }
}

Vec3 sv_ucs_to_wcs(const Vec3& p, bool disp) { return geom_to_wcs(sv_ucs_frame(), p, disp); }
Vec3 sv_wcs_to_ucs(const Vec3& p, bool disp) { return geom_from_wcs(sv_ucs_frame(), p, disp); }

}  // namespace planx::host
