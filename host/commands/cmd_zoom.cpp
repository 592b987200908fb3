// ZOOM: sets the current view's centre and height (viewctr, viewsize), in the tiled view, a model
// viewport or the paper view. There is no screen, so the width of a window counts through the
// proportions of the view's screen (screensize: the viewport's part of it in a model viewport).
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/commands/cmd_view.h"
#include "host/select/sel_extents.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace planx::host::cmd {

namespace {

using View = SavedView;

// Each view has its own previous views: the tiled one, and each viewport of the layout.
std::vector<View>& previous() {
    int key = sv_get_int("tilemode") != 0 ? 0 : sv_get_int("cvport");
    return cmd_session().view_previous[key];
}

double aspect() {
    db::Point3 s = sv_get_point("screensize");
    return s[0] > 0 && s[1] > 0 ? s[0] / s[1] : 4.0 / 3.0;
}

// Centre in display terms.
void set_view(double cx, double cy, double size) {
    if (!(size > 0) || !std::isfinite(size) || !std::isfinite(cx) || !std::isfinite(cy)) return;
    db::ViewportView v = sv_view_state();
    auto& p = previous();
    p.push_back({{v.center_x, v.center_y, 0}, v.height});
    if (p.size() > 10) p.erase(p.begin());
    v.center_x = cx;
    v.center_y = cy;
    v.height = size;
    sv_set_view_state(v);
}

void window(const geom::Vec2& a, const geom::Vec2& b) {
    double w = std::abs(b.x - a.x), h = std::abs(b.y - a.y);
    set_view((a.x + b.x) / 2, (a.y + b.y) / 2, std::max(h, w / aspect()));
}

// The display rectangle of the limits of the current space (paper limits in paper space).
geom::Rect limits_rect() {
    bool paper = layout_in_paper_space();
    db::Point3 lo = sv_get_point("limmin"), hi = sv_get_point("limmax");
    if (paper) {
        auto header = [](const char* name, db::Point3 dflt) {
            const db::HeaderVar* v = drawing().header_var(name);
            return v ? db::group_point(v->groups, 10, dflt) : dflt;
        };
        lo = header("$PLIMMIN", {0, 0, 0});
        hi = header("$PLIMMAX", {12, 9, 0});
    }
    geom::Vec2 a = display_of(lo), b = display_of(hi);
    return geom::geom_rect(a, b);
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

// The height that shows the model at `factor` paper units per drawing unit in the current model
// viewport; the relative height elsewhere.
double paper_height(double factor, double size) {
    db::ObjId vp = layout_current();
    if (vp == 0 || vp == layout_viewport(1)) return size / factor;
    return db::group_real(drawing().entity(vp)->groups(), 41) / factor;
}

}  // namespace

Task cmd_zoom(Ctx& c) {
    Reply r = co_await c.ask("All/Center/Dynamic/Extents/Left/Previous/Vmax/Window/<Scale(X/XP)>: ",
                             kPoint | kNumber | kText, "All Center Dynamic Extents Left Previous Vmax Window");
    if (sv_get_int("viewmode") & 1) c.fail("** That command may not be invoked in a perspective view **");
    if (sv_get_int("tilemode") == 0) layout_ensure();
    db::ViewportView now = sv_view_state();
    double size = now.height;
    if (r.kind == Reply::Point || r.is("Window")) {
        db::Point3 a = r.pt;
        if (r.is("Window")) {
            Reply first = co_await c.ask("First corner: ", kPoint);
            a = first.pt;
        }
        Reply b = co_await c.ask("Other corner: ", kPoint);
        window(display_of(to_wcs(a)), display_of(to_wcs(b.pt)));
    } else if (r.is("Extents") || r.is("All")) {
        geom::Rect box;
        bool any = select::sel_view_extents(drawing(), sv_view_projection(), box);
        if (r.is("All") || !any) {
            geom::Rect lim = limits_rect();
            box = any ? geom::Rect{std::min(box.x0, lim.x0), std::min(box.y0, lim.y0), std::max(box.x1, lim.x1),
                                   std::max(box.y1, lim.y1)}
                      : lim;
        }
        if (box.x1 - box.x0 <= 0 && box.y1 - box.y0 <= 0) set_view(box.x0, box.y0, size);
        else window({box.x0, box.y0}, {box.x1, box.y1});
    } else if (r.is("Center")) {
        Reply p = co_await c.ask("Center point: ", kPoint | kEmpty);
        geom::Vec2 at = p.kind == Reply::Point ? display_of(to_wcs(p.pt)) : geom::Vec2{now.center_x, now.center_y};
        Reply m = co_await c.ask("Magnification or Height <" + number_text(size) + ">: ", kNumber | kText | kEmpty);
        double h = size;
        if (m.kind == Reply::Number) h = m.number;
        else if (m.kind == Reply::Text) {
            double f;
            bool rel, paper;
            if (!scale_text(m.text, f, rel, paper)) c.fail("Requires a height or a magnification such as 2X.");
            h = paper ? paper_height(f, size) : size / f;
        }
        set_view(at.x, at.y, h);
    } else if (r.is("Previous")) {
        auto& p = previous();
        if (p.empty()) c.fail("No previous view saved.");
        View v = p.back();
        p.pop_back();
        now.center_x = v.center[0];
        now.center_y = v.center[1];
        now.height = v.size;
        sv_set_view_state(now);
    } else if (r.kind == Reply::Keyword) {
        c.fail("ZOOM option " + r.text + " is not available here.");
    } else {
        double f;
        bool rel = false, paper = false;
        if (r.kind == Reply::Number) f = r.number;
        else if (!scale_text(r.text, f, rel, paper)) c.fail("Requires a scale such as 2, 2X or 2XP.");
        if (!(f > 0)) c.fail("Value must be positive and nonzero.");
        // A plain scale counts against the view height as X does; XP against the viewport's
        // height in paper space.
        set_view(now.center_x, now.center_y, paper ? paper_height(f, size) : size / f);
    }
}

}  // namespace planx::host::cmd
