// Makes the library blocks of folder "08" that the window, door and custom-opening builders insert:
// one drawing per block, its entities the block's contents about the base point.
//   make_blocks08 <output folder>
//
// Units, as the builders scale the inserts:
// - door leaves and their glass: X 0..1 along the leaf from the hinge, Y -1..0 across it (the
//   faces at 0 and -1), Z 0..1 up; a leaf top the same over its shaped outline, rising to the
//   height that the leaf's top scale gives the shape;
// - "08pdrr02": the unit rectangle X 0..1, Y -1..0 of every 2D leaf, jamb and stop;
// - hardware: inches, X out from the leaf's face, Y along the leaf towards the hinge, Z up, the
//   origin where the hardware meets the face; the push bar's bar one unit long along +Y;
// - window plan symbols: X 0..1 along the wall, Y -0.5..0.5 across it about the band's centre;
// - "08zopn01": the unit opening, X 0..1 along the wall, Y -0.5..0.5 across, Z -1..0 below its
//   header.
#include "tools/block_mesh.h"
#include "tools/hardware_designs.h"
#include "tools/leaf_designs.h"
#include "tools/plane_outline.h"
#include "tools/shipped_names.h"
#include "host/session/tr_transcript.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

using namespace planx::tools;
namespace sh = planx::tools::shipped;

namespace {

constexpr double kFront = 0.0, kBack = -1.0;
constexpr double kRecess = 0.2;  // depth of a panel below each face
constexpr double kPane = -0.5;   // glass in the middle of the leaf

// ---------------------------------------------------------------- leaf faces in the X-Z plane

V3 at(double x, double y, double z) { return {x, y, z}; }

std::vector<V3> rect_at(const Rect& r, double y) {
    return {at(r.x0, y, r.z0), at(r.x1, y, r.z0), at(r.x1, y, r.z1), at(r.x0, y, r.z1)};
}

// Breaks computed along different roads meet where they are meant to.
double snap(double v) { return std::round(v * 1e9) / 1e9; }

// The rectangles that cover outer less the holes, merged along rows and then down columns.
std::vector<Rect> cover(const Rect& outer, const std::vector<Hole>& holes) {
    std::set<double> xs{snap(outer.x0), snap(outer.x1)}, zs{snap(outer.z0), snap(outer.z1)};
    for (const Hole& h : holes) {
        xs.insert({snap(h.r.x0), snap(h.r.x1)});
        zs.insert({snap(h.r.z0), snap(h.r.z1)});
    }
    std::vector<double> x(xs.begin(), xs.end()), z(zs.begin(), zs.end());
    auto solid = [&](double cx, double cz) {
        for (const Hole& h : holes)
            if (cx > h.r.x0 && cx < h.r.x1 && cz > h.r.z0 && cz < h.r.z1) return false;
        return true;
    };
    std::vector<Rect> done;
    std::map<std::pair<double, double>, Rect> open;  // spans still growing upwards
    for (std::size_t j = 0; j + 1 < z.size(); ++j) {
        std::map<std::pair<double, double>, Rect> next;
        for (std::size_t i = 0; i + 1 < x.size();) {
            if (!solid((x[i] + x[i + 1]) / 2, (z[j] + z[j + 1]) / 2)) {
                ++i;
                continue;
            }
            std::size_t k = i + 1;
            while (k + 1 < x.size() && solid((x[k] + x[k + 1]) / 2, (z[j] + z[j + 1]) / 2)) ++k;
            std::pair<double, double> span{x[i], x[k]};
            auto it = open.find(span);
            Rect r = it != open.end() ? it->second : Rect{x[i], x[k], z[j], z[j]};
            if (it != open.end()) open.erase(it);
            r.z1 = z[j + 1];
            next[span] = r;
            i = k;
        }
        for (auto& [span, r] : open) done.push_back(r);
        open = std::move(next);
    }
    for (auto& [span, r] : open) done.push_back(r);
    return done;
}

std::vector<V3> ellipse_in(const Rect& r, double y, int steps) {
    std::vector<V3> out;
    double cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2, a = (r.x1 - r.x0) / 2, b = (r.z1 - r.z0) / 2;
    for (int i = 0; i < steps; ++i) {
        double t = 2 * kPi * i / steps;
        out.push_back(at(cx + a * std::cos(t), y, cz + b * std::sin(t)));
    }
    return out;
}

// The rectangle's outline met by rays from its centre at the angles of the ellipse's points.
std::vector<V3> rect_rays(const Rect& r, double y, int steps) {
    std::vector<V3> out;
    double cx = (r.x0 + r.x1) / 2, cz = (r.z0 + r.z1) / 2, a = (r.x1 - r.x0) / 2, b = (r.z1 - r.z0) / 2;
    for (int i = 0; i < steps; ++i) {
        double t = 2 * kPi * i / steps, c = std::cos(t), s = std::sin(t);
        double k = std::min(std::abs(c) > 1e-12 ? 1 / std::abs(c) : 1e9, std::abs(s) > 1e-12 ? 1 / std::abs(s) : 1e9);
        out.push_back(at(cx + a * c * k, y, cz + b * s * k));
    }
    return out;
}

void louver_slats(BlockDrawing& b, const Rect& r) {
    const int n = std::max(3, static_cast<int>((r.z1 - r.z0) / 0.035));
    double pitch = (r.z1 - r.z0) / n;
    for (int i = 0; i < n; ++i) {
        double top = r.z0 + (i + 1) * pitch;
        b.face(at(r.x0, -0.1, top), at(r.x1, -0.1, top), at(r.x1, -0.9, top - pitch), at(r.x0, -0.9, top - pitch));
    }
}

// A slab between the two faces with its holes: glazed and louvered ones go through, panels sink
// into both faces.
void slab(BlockDrawing& b, const Rect& outer, const std::vector<Hole>& holes) {
    // The edges show on the bands round the slab and its holes.
    for (const Rect& r : cover(outer, holes)) {
        b.fan(rect_at(r, kFront), false);
        b.fan(rect_at(r, kBack), false);
    }
    b.band(rect_at(outer, kFront), rect_at(outer, kBack));
    for (const Hole& h : holes) {
        switch (h.kind) {
        case HoleKind::Glazed:
        case HoleKind::Louvered:
            b.band(rect_at(h.r, kFront), rect_at(h.r, kBack));
            if (h.kind == HoleKind::Louvered) louver_slats(b, h.r);
            break;
        case HoleKind::Panel:
            for (double y : {kFront - kRecess, kBack + kRecess}) b.fan(rect_at(h.r, y), false);
            b.band(rect_at(h.r, kFront), rect_at(h.r, kFront - kRecess));
            b.band(rect_at(h.r, kBack + kRecess), rect_at(h.r, kBack));
            break;
        case HoleKind::OvalPanel: {
            const int n = 32;
            for (double y : {kFront, kBack}) b.band(rect_rays(h.r, y, n), ellipse_in(h.r, y, n), true);
            for (double y : {kFront - kRecess, kBack + kRecess}) b.fan(ellipse_in(h.r, y, n), false);
            b.band(ellipse_in(h.r, kFront, n), ellipse_in(h.r, kFront - kRecess, n));
            b.band(ellipse_in(h.r, kBack + kRecess, n), ellipse_in(h.r, kBack, n));
            break;
        }
        }
    }
}

void panes(BlockDrawing& b, const std::vector<Hole>& holes) {
    for (const Hole& h : holes)
        if (h.kind == HoleKind::Glazed) b.fan(rect_at(h.r, kPane));
}

// ---------------------------------------------------------------- leaf designs

constexpr Rect kUnitLeaf{0, 1, 0, 1};

void draw_leaf(BlockDrawing& b, sh::Leaf leaf, bool lower_part) { slab(b, kUnitLeaf, leaf_holes(leaf, lower_part)); }
void draw_leaf_glass(BlockDrawing& b, sh::Leaf leaf, bool lower_part) { panes(b, leaf_holes(leaf, lower_part)); }

// ---------------------------------------------------------------- shaped tops

// The outline of a top in the X-Z plane (x along the leaf, y up), counter-clockwise from (0, 0).
Poly top_outline(sh::Top top) {
    const double r3 = std::sqrt(3.0);
    Poly o{{0, 0}, {1, 0}};
    auto append = [&](const Poly& arc) { o.insert(o.end(), arc.begin(), arc.end()); };
    switch (top) {
    case sh::Top::Gothic:  // two arcs of the leaf's width about the spring points
        append(arc_points({0, 0}, 1, 1, 0, kPi / 3, 8));
        append(arc_points({1, 0}, 1, 1, 2 * kPi / 3, kPi, 8));
        break;
    case sh::Top::PairedGothic:  // one side of an arch twice the leaf's width, its apex over x = 1
        append({{1, r3}});
        append(arc_points({2, 0}, 2, 2, 2 * kPi / 3, kPi, 12));
        break;
    case sh::Top::HalfRound: append(arc_points({0.5, 0}, 0.5, 0.5, 0, kPi, 16)); break;
    case sh::Top::QuarterRound:
        append({{1, 1}});
        append(arc_points({1, 0}, 1, 1, kPi / 2, kPi, 12));
        break;
    case sh::Top::Trapezoid: append({{1, 1}}); break;
    case sh::Top::Pentagon: append({{0.5, 1}}); break;
    }
    return without_repeats(o);
}

std::vector<V3> in_plane(const Poly& o, double y) {
    std::vector<V3> out;
    for (Pt p : o) out.push_back(at(p.x, y, p.y));
    return out;
}

// The outline drawn in a little: the top's panel or glass.
Poly inset(const Poly& o) { return scaled_about_centre(o, 0.72); }

void draw_top(BlockDrawing& b, const Poly& outer, TopLook look) {
    if (look == TopLook::Solid) {
        b.fan(in_plane(outer, kFront), false);
        b.fan(in_plane(outer, kBack), false);
    } else {
        Poly inner = inset(outer);
        b.band(in_plane(outer, kFront), in_plane(inner, kFront), true);
        b.band(in_plane(outer, kBack), in_plane(inner, kBack), true);
        if (look == TopLook::Glazed) {
            b.band(in_plane(inner, kFront), in_plane(inner, kBack));
        } else {
            b.fan(in_plane(inner, kFront - kRecess), false);
            b.fan(in_plane(inner, kBack + kRecess), false);
            b.band(in_plane(inner, kFront), in_plane(inner, kFront - kRecess));
            b.band(in_plane(inner, kBack + kRecess), in_plane(inner, kBack));
        }
    }
    b.band(in_plane(outer, kFront), in_plane(outer, kBack));
}

void draw_top_glass(BlockDrawing& b, const Poly& outer) { b.fan(in_plane(inset(outer), kPane)); }

// ---------------------------------------------------------------- hardware

// A round bar as a twelve-sided prism along its axis.
void round_bar(BlockDrawing& b, const Part& p) {
    const int n = 12;
    const V3 lo{p.x0, p.y0, p.z0}, hi{p.x1, p.y1, p.z1}, mid = 0.5 * (lo + hi), half = 0.5 * (hi - lo);
    std::vector<V3> base;
    for (int i = 0; i < n; ++i) {
        double c = std::cos(2 * kPi * i / n), s = std::sin(2 * kPi * i / n);
        switch (p.kind) {
        case Part::BarX: base.push_back({lo.x, mid.y + c * half.y, mid.z + s * half.z}); break;
        case Part::BarY: base.push_back({mid.x + c * half.x, lo.y, mid.z + s * half.z}); break;
        default: base.push_back({mid.x + c * half.x, mid.y + s * half.y, lo.z}); break;
        }
    }
    V3 along{p.kind == Part::BarX ? hi.x - lo.x : 0, p.kind == Part::BarY ? hi.y - lo.y : 0,
             p.kind == Part::BarZ ? hi.z - lo.z : 0};
    b.prism(base, along);
}

void draw_hardware(BlockDrawing& b, sh::Hardware h, bool in_3d) {
    for (const Part& p : hardware_parts(h)) {
        if (in_3d) {
            if (p.kind == Part::Box)
                b.box(p.x0, p.x1, p.y0, p.y1, p.z0, p.z1);
            else
                round_bar(b, p);
        } else if (p.kind == Part::BarZ) {
            b.circle(at((p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2, 0), (p.x1 - p.x0) / 2);
        } else {
            b.rectangle_xy(p.x0, p.x1, p.y0, p.y1);
        }
    }
}

// ---------------------------------------------------------------- windows and openings

void draw_leaf_2d(BlockDrawing& b) { b.rectangle_xy(0, 1, -1, 0); }

void draw_frame_member_2d(BlockDrawing& b) {
    b.rectangle_xy(0, 1, -0.5, 0.5);
    b.line(at(0, 0.1, 0), at(1, 0.1, 0));  // the stop against which the sash closes
}

void draw_glass_2d(BlockDrawing& b) { b.line(at(0, 0, 0), at(1, 0, 0)); }

void draw_window_symbol_2d(BlockDrawing& b) {
    b.rectangle_xy(0, 1, -0.5, 0.5);
    for (double y : {-0.08, 0.0, 0.08}) b.line(at(0, y, 0), at(1, y, 0));
}

void draw_opening_only(BlockDrawing& b) {
    std::vector<V3> faces[2];
    for (int i = 0; i < 2; ++i) {
        double y = i == 0 ? -0.5 : 0.5;
        faces[i] = {at(0, y, -1), at(1, y, -1), at(1, y, 0), at(0, y, 0)};
        b.polygon(faces[i]);
    }
    for (int k = 0; k < 4; ++k) b.line(faces[0][k], faces[1][k]);
}

// ---------------------------------------------------------------- the list

struct Made {
    std::string name;
    std::function<void(BlockDrawing&)> draw;
};

std::vector<Made> all_blocks() {
    std::vector<Made> out;
    for (const sh::LeafType& t : sh::leaf_types) {
        const sh::Leaf leaf = t.leaf;
        const std::string nn = t.number;
        out.push_back({"08zdrr" + nn, [=](BlockDrawing& b) { draw_leaf(b, leaf, false); }});
        out.push_back({"08zdrb" + nn, [=](BlockDrawing& b) { draw_leaf(b, leaf, true); }});
        if (t.glass) out.push_back({"08zdgr" + nn, [=](BlockDrawing& b) { draw_leaf_glass(b, leaf, false); }});
        if (sh::glass_in_lower_part(t))
            out.push_back({"08zdgb" + nn, [=](BlockDrawing& b) { draw_leaf_glass(b, leaf, true); }});
        for (const sh::TopShape& s : sh::top_shapes) {
            const Poly o = top_outline(s.top);
            const TopLook look = top_look(t);
            out.push_back({std::string("08zdr") + s.letter + nn, [=](BlockDrawing& b) { draw_top(b, o, look); }});
            if (t.glass)
                out.push_back({std::string("08zdg") + s.letter + nn, [=](BlockDrawing& b) { draw_top_glass(b, o); }});
        }
    }
    for (const sh::HardwareBlock& h : sh::hardware_blocks) {
        const sh::Hardware hw = h.hardware;
        out.push_back({std::string("08zdnb") + h.number, [=](BlockDrawing& b) { draw_hardware(b, hw, true); }});
        out.push_back({std::string("08pdnb") + h.number, [=](BlockDrawing& b) { draw_hardware(b, hw, false); }});
    }
    out.push_back({sh::leaf_2d, draw_leaf_2d});
    out.push_back({sh::frame_member_2d, draw_frame_member_2d});
    out.push_back({sh::glass_2d, draw_glass_2d});
    out.push_back({sh::window_symbol_2d, draw_window_symbol_2d});
    out.push_back({sh::opening_only, draw_opening_only});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_blocks08 <output folder>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const Made& m : all_blocks()) {
        BlockDrawing b;
        m.draw(b);
        std::string file = (dir / (m.name + ".dxf")).string();
        if (auto err = b.save(file)) {
            std::fprintf(stderr, "make_blocks08: %s: %s\n", file.c_str(), err->text().c_str());
            return 1;
        }
    }
    return 0;
}
