// ZOOM: sets the view's centre and height (viewctr, viewsize). There is no screen, so the
// width of a window counts through the screen's proportions (screensize).
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"
#include "host/db/db_kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace planx::host::cmd {

namespace {

using View = SavedView;

std::vector<View>& previous() { return cmd_session().view_previous; }

double aspect() {
    db::Point3 s = sv_get_point("screensize");
    return s[0] > 0 && s[1] > 0 ? s[0] / s[1] : 4.0 / 3.0;
}

void set_view(const db::Point3& center, double size) {
    if (!(size > 0) || !std::isfinite(size)) return;
    auto& p = previous();
    p.push_back({sv_get_point("viewctr"), sv_get_real("viewsize")});
    if (p.size() > 10) p.erase(p.begin());
    sv_set_point("viewctr", center);
    sv_set_real("viewsize", size);
}

void window(const db::Point3& a, const db::Point3& b) {
    double w = std::abs(b[0] - a[0]), h = std::abs(b[1] - a[1]);
    set_view({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}, std::max(h, w / aspect()));
}

// The extents of the live entities in the UCS, from their defining points (circles and arcs
// with their radius); false for an empty drawing.
bool extents(db::Point3& lo, db::Point3& hi) {
    const double inf = std::numeric_limits<double>::infinity();
    lo = {inf, inf, inf};
    hi = {-inf, -inf, -inf};
    bool any = false;
    db::Drawing& d = drawing();
    auto add = [&](const geom::Vec3& wcs, double r) {
        geom::Vec3 u = host::sv_wcs_to_ucs(wcs, false);
        for (int i = 0; i < 3; ++i) {
            lo[static_cast<std::size_t>(i)] = std::min(lo[static_cast<std::size_t>(i)], u[static_cast<std::size_t>(i)] - (i < 2 ? r : 0));
            hi[static_cast<std::size_t>(i)] = std::max(hi[static_cast<std::size_t>(i)], u[static_cast<std::size_t>(i)] + (i < 2 ? r : 0));
        }
        any = true;
    };
    auto visit = [&](const db::Entity& e, bool wcs_kind) {
        geom::Frame f;
        geom::geom_ecs_frame(db::group_point(e.groups(), 210, {0, 0, 1}), f);
        double r = (e.spec().kind == db::Kind::Circle || e.spec().kind == db::Kind::Arc) ? db::group_real(e.groups(), 40) : 0;
        for (const auto& g : e.groups()) {
            if (g.code < 10 || g.code > 13) continue;
            const auto* p = std::get_if<db::Point3>(&g.value);
            if (!p) continue;
            add(wcs_kind ? *p : geom::geom_to_wcs(f, *p, false), r);
        }
    };
    for (db::ObjId id : d.entities()) {
        const db::Entity* e = d.entity(id);
        if (!e || e->erased || e->dead() || e->foreign) continue;
        bool wcs_kind = e->spec().kind == db::Kind::Line || e->spec().kind == db::Kind::Point || e->spec().kind == db::Kind::Face;
        if (e->spec().kind == db::Kind::Polyline) {
            for (db::ObjId s : e->subs)
                if (const db::Entity* v = d.entity(s); v && v->spec().kind == db::Kind::Vertex) {
                    geom::Frame f;
                    geom::geom_ecs_frame(db::group_point(e->groups(), 210, {0, 0, 1}), f);
                    bool is3d = (db::group_int(e->groups(), 70) & (8 | 16 | 64)) != 0;
                    db::Point3 p = db::group_point(v->groups(), 10);
                    add(is3d ? p : geom::geom_to_wcs(f, p, false), 0);
                }
            continue;
        }
        visit(*e, wcs_kind);
    }
    return any;
}

bool scale_text(const std::string& t, double& factor, bool& relative, bool& paper) {
    std::string s = input::trim(t);
    relative = paper = false;
    std::string low = s;
    for (auto& ch : low) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (low.size() > 2 && low.ends_with("xp")) {
        paper = true;
        low.resize(low.size() - 2);
    } else if (low.size() > 1 && low.back() == 'x') {
        relative = true;
        low.pop_back();
    }
    return input::parse_real(low, &factor) && factor > 0;
}

}  // namespace

Task cmd_zoom(Ctx& c) {
    Reply r = co_await c.ask("All/Center/Dynamic/Extents/Left/Previous/Vmax/Window/<Scale(X/XP)>: ",
                             kPoint | kNumber | kText, "All Center Dynamic Extents Left Previous Vmax Window");
    double size = sv_get_real("viewsize");
    db::Point3 center = sv_get_point("viewctr");
    if (r.kind == Reply::Point || r.is("Window")) {
        db::Point3 a = r.pt;
        if (r.is("Window")) {
            Reply first = co_await c.ask("First corner: ", kPoint);
            a = first.pt;
        }
        Reply b = co_await c.ask("Other corner: ", kPoint);
        window(a, b.pt);
    } else if (r.is("Extents") || r.is("All")) {
        db::Point3 lo, hi;
        if (!extents(lo, hi)) {
            lo = sv_get_point("limmin");
            hi = sv_get_point("limmax");
        } else {
            sv_set_point("extmin", host::sv_ucs_to_wcs(lo, false));
            sv_set_point("extmax", host::sv_ucs_to_wcs(hi, false));
        }
        if (r.is("All")) {
            db::Point3 lmin = sv_get_point("limmin"), lmax = sv_get_point("limmax");
            for (int i = 0; i < 2; ++i) {
                lo[static_cast<std::size_t>(i)] = std::min(lo[static_cast<std::size_t>(i)], lmin[static_cast<std::size_t>(i)]);
                hi[static_cast<std::size_t>(i)] = std::max(hi[static_cast<std::size_t>(i)], lmax[static_cast<std::size_t>(i)]);
            }
        }
        if (hi[0] - lo[0] <= 0 && hi[1] - lo[1] <= 0) set_view(lo, size);
        else window(lo, hi);
    } else if (r.is("Center")) {
        Reply p = co_await c.ask("Center point: ", kPoint | kEmpty);
        db::Point3 at = p.kind == Reply::Point ? p.pt : center;
        Reply m = co_await c.ask("Magnification or Height <" + number_text(size) + ">: ", kNumber | kText | kEmpty);
        double h = size;
        if (m.kind == Reply::Number) h = m.number;
        else if (m.kind == Reply::Text) {
            double f;
            bool rel, paper;
            if (!scale_text(m.text, f, rel, paper)) c.fail("Requires a height or a magnification such as 2X.");
            h = size / f;
        }
        set_view(at, h);
    } else if (r.is("Previous")) {
        auto& p = previous();
        if (p.empty()) c.fail("No previous view saved.");
        View v = p.back();
        p.pop_back();
        sv_set_point("viewctr", v.center);
        sv_set_real("viewsize", v.size);
    } else if (r.kind == Reply::Keyword) {
        c.fail("ZOOM option " + r.text + " is not available here.");
    } else {
        double f;
        bool rel = false, paper = false;
        if (r.kind == Reply::Number) f = r.number;
        else if (!scale_text(r.text, f, rel, paper)) c.fail("Requires a scale such as 2, 2X or 2XP.");
        if (!(f > 0)) c.fail("Value must be positive and nonzero.");
        // Absolute and paper-relative scales both count against the view height; there is no
        // paper-space viewport scale to relate them to.
        set_view(center, rel ? size / f : size / f);
    }
}

}  // namespace planx::host::cmd
