// Makes the slides of the door, hardware, window, casing, roof and stair dialogs: each a card with
// a frame, a picture of what it stands for and its name in stroke letters, saved as the host's
// MSLIDE saves a view and packed with the program's slide-library writer.
//   make_dialog_slides <output folder>
// writes doordcl.slb, hrdwdcl.slb, windcl.slb, roofdcl.slb and px_stair.sld.
//
// The door dialog draws a leaf overlay and a hardware overlay over its base picture, so those
// slides hold only what they add, in the same places, with their names in other corners.
#include "core/nlist.h"
#include "core/slb.h"
#include "host/files/sld_slide.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "tools/hardware_designs.h"
#include "tools/leaf_designs.h"
#include "tools/shipped_names.h"
#include "tools/slide_sketch.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace planx::tools;
namespace sh = planx::tools::shipped;
using sh::Outline;
using Slot = Sketch::Slot;

namespace {

constexpr double kPi = std::numbers::pi;

// ---------------------------------------------------------------- opening outlines

// The closed outline of an opening of the shape over [x0, x1] from the sill y0 to the head y1,
// counter-clockwise from the lower left corner; s is the rise of a shaped top.
Poly outline(Outline shape, double x0, double x1, double y0, double y1, double s) {
    const double w = x1 - x0, xm = (x0 + x1) / 2, ys = y1 - s;
    Poly p{{x0, y0}, {x1, y0}};
    auto add = [&](const Poly& q) { p.insert(p.end(), q.begin(), q.end()); };
    switch (shape) {
    case Outline::Rectangular: add({{x1, y1}, {x0, y1}}); break;
    case Outline::Gothic: {
        double r = ((w / 2) * (w / 2) + s * s) / w, a = std::asin(s / r);
        add(Sketch::arc_points({x1 - r, ys}, r, r, 0, a, 8));
        add(Sketch::arc_points({x0 + r, ys}, r, r, kPi - a, kPi, 8));
        break;
    }
    case Outline::HalfRound: add(Sketch::arc_points({xm, y1 - w / 2}, w / 2, w / 2, 0, kPi, 16)); break;
    case Outline::HalfEllipse: add(Sketch::arc_points({xm, ys}, w / 2, s, 0, kPi, 16)); break;
    case Outline::Radius: {
        double r = ((w / 2) * (w / 2) + s * s) / (2 * s), a = std::asin((w / 2) / r);
        add(Sketch::arc_points({xm, y1 - r}, r, r, kPi / 2 - a, kPi / 2 + a, 12));
        break;
    }
    case Outline::Trapezoid: add({{x1, y1}, {x0, ys}}); break;
    case Outline::Pentagon: add({{x1, ys}, {xm, y1}, {x0, ys}}); break;
    case Outline::QuarterRound: add(Sketch::arc_points({x1, ys}, w, s, kPi / 2, kPi, 12)); break;
    case Outline::Round: {
        double r = std::min(w, y1 - y0) / 2;
        return Sketch::arc_points({xm, (y0 + y1) / 2}, r, r, -kPi / 2, 1.5 * kPi, 32);
    }
    case Outline::Ellipse: return Sketch::arc_points({xm, (y0 + y1) / 2}, w / 2, (y1 - y0) / 2, -kPi / 2, 1.5 * kPi, 32);
    case Outline::Hexagon: {
        double k = (y1 - y0) / 2 * std::tan(kPi / 6), ym = (y0 + y1) / 2;
        return {{x0 + k, y0}, {x1 - k, y0}, {x1, ym}, {x1 - k, y1}, {x0 + k, y1}, {x0, ym}};
    }
    case Outline::Octagon: {
        double c = 0.29 * std::min(w, y1 - y0);
        return {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c}, {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}};
    }
    }
    // Arcs repeat the corners they start from.
    Poly out;
    for (const Pt& q : p)
        if (out.empty() || std::hypot(q.x - out.back().x, q.y - out.back().y) > 1e-9) out.push_back(q);
    if (out.size() > 1 && std::hypot(out.front().x - out.back().x, out.front().y - out.back().y) < 1e-9) out.pop_back();
    return out;
}

// The rise the pictures give a shaped top of an opening w wide.
double picture_spring(Outline shape, double w) {
    switch (shape) {
    case Outline::Gothic: return 0.6 * w;  // pointed: more than half the width
    case Outline::HalfRound: return w / 2;
    case Outline::Radius: return 3.5;
    case Outline::QuarterRound: return 9;
    case Outline::Rectangular: return 0;
    default: return 5;
    }
}

// The highest point of the outline over x.
double top_at(const Poly& p, double x) {
    double best = -1e9;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Pt a = p[i], b = p[(i + 1) % p.size()];
        if ((a.x - x) * (b.x - x) > 0 || std::abs(a.x - b.x) < 1e-12) {
            if (std::abs(a.x - x) < 1e-12) best = std::max(best, a.y);
            continue;
        }
        best = std::max(best, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
    }
    return best;
}

// Sutherland-Hodgman: the convex polygon cut to the side of a x + b y <= c.
Poly cut(const Poly& p, double a, double b, double c) {
    Poly out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        Pt s = p[i], e = p[(i + 1) % p.size()];
        double fs = a * s.x + b * s.y - c, fe = a * e.x + b * e.y - c;
        if (fs <= 0) out.push_back(s);
        if ((fs < 0 && fe > 0) || (fs > 0 && fe < 0)) {
            double t = fs / (fs - fe);
            out.push_back({s.x + (e.x - s.x) * t, s.y + (e.y - s.y) * t});
        }
    }
    return out;
}

void clipped(Sketch& k, const Poly& inside, Pt a, Pt b, bool dashed = false) {
    if (!clip_to(inside, a, b)) return;
    if (dashed) k.dashed(a, b);
    else k.line(a, b);
}

// Two short strokes that mark glass.
void glass_marks(Sketch& k, double x0, double y0, double x1, double y1) {
    double w = x1 - x0, h = y1 - y0, d = std::min(w, h) * 0.25;
    double cx = x0 + w * 0.4, cy = y0 + h * 0.6;
    int keep = k.color;
    k.color = 4;
    k.line(cx - d / 2, cy - d / 2, cx + d / 2, cy + d / 2);
    k.line(cx, cy - d / 2, cx + d / 2, cy);
    k.color = keep;
}

// ---------------------------------------------------------------- doors in elevation

struct LeafArea {
    double xa, xb;
    int hinge;  // -1 on the left, 1 on the right, 0 none (sliding and folding panels keep theirs)
    bool away;  // swings away from the viewer (dashed marks)
    bool both;  // double-acting
};

struct DoorElevation {
    double x0, x1, y0 = 7, y1 = 25;
    std::vector<LeafArea> leaves;
};

double door_width(sh::DoorKind kind) {
    using K = sh::DoorKind;
    switch (kind) {
    case K::Opening:
    case K::Single:
    case K::SingleDhung:
    case K::Pocket: return 13;
    case K::BifoldDouble:
    case K::SlidingTriple:
    case K::DoublePocket: return 22;
    case K::Overhead6:
    case K::Overhead5:
    case K::Overhead4:
    case K::Overhead1: return 24;
    default: return 20;
    }
}

int overhead_sections(sh::DoorKind kind) {
    switch (kind) {
    case sh::DoorKind::Overhead6: return 6;
    case sh::DoorKind::Overhead5: return 5;
    case sh::DoorKind::Overhead4: return 4;
    case sh::DoorKind::Overhead1: return 1;
    default: return 0;
    }
}

DoorElevation door_elevation(sh::DoorKind kind) {
    using K = sh::DoorKind;
    DoorElevation e;
    const double w = door_width(kind);
    e.x0 = 20 - w / 2;
    e.x1 = 20 + w / 2;
    const double x0 = e.x0, x1 = e.x1, xm = 20, xu = x0 + 0.62 * w;
    switch (kind) {
    case K::Opening: break;
    case K::Single: e.leaves = {{x0, x1, -1, true, false}}; break;
    case K::SingleDhung: e.leaves = {{x0, x1, -1, true, true}}; break;
    case K::Double: e.leaves = {{x0, xm, -1, true, false}, {xm, x1, 1, true, false}}; break;
    case K::DoubleDhung: e.leaves = {{x0, xm, -1, true, true}, {xm, x1, 1, true, true}}; break;
    case K::DoubleOpposing: e.leaves = {{x0, xm, -1, true, false}, {xm, x1, 1, false, false}}; break;
    case K::Uneven: e.leaves = {{x0, xu, -1, true, false}, {xu, x1, 1, true, false}}; break;
    case K::UnevenDhung: e.leaves = {{x0, xu, -1, true, true}, {xu, x1, 1, true, true}}; break;
    case K::UnevenOpposing: e.leaves = {{x0, xu, -1, true, false}, {xu, x1, 1, false, false}}; break;
    case K::Bifold: e.leaves = {{x0, xm, -1, true, false}, {xm, x1, -1, false, false}}; break;
    case K::BifoldDouble: {
        double q = w / 4;
        e.leaves = {{x0, x0 + q, -1, true, false}, {x0 + q, xm, -1, false, false}, {xm, x1 - q, 1, false, false},
                    {x1 - q, x1, 1, true, false}};
        break;
    }
    case K::Pocket: e.leaves = {{x0, x1, 0, false, false}}; break;
    case K::DoublePocket: e.leaves = {{x0, xm, 0, false, false}, {xm, x1, 0, false, false}}; break;
    case K::SlidingDouble: e.leaves = {{x0, xm + 0.6, 0, false, false}, {xm - 0.6, x1, 0, false, false}}; break;
    case K::SlidingTriple: {
        double t = w / 3;
        e.leaves = {{x0, x0 + t + 0.5, 0, false, false}, {x0 + t - 0.5, x1 - t + 0.5, 0, false, false},
                    {x1 - t - 0.5, x1, 0, false, false}};
        break;
    }
    case K::Revolving: e.leaves = {{x0, xm, 0, false, false}, {xm, x1, 0, false, false}}; break;
    case K::Overhead6:
    case K::Overhead5:
    case K::Overhead4:
    case K::Overhead1: e.leaves = {{x0, x1, 0, false, false}}; break;
    }
    return e;
}

Poly door_outline(Outline shape, const DoorElevation& e) {
    return outline(shape, e.x0, e.x1, e.y0, e.y1, picture_spring(shape, e.x1 - e.x0));
}

// The rectangular part of a leaf: up to where the top starts over its narrower side.
double leaf_head(const Poly& o, const LeafArea& l) { return std::min(top_at(o, l.xa + 1e-6), top_at(o, l.xb - 1e-6)); }

void swing_marks(Sketch& k, const Poly& o, const LeafArea& l, double y0, bool dashed) {
    double xh = l.hinge < 0 ? l.xa : l.xb, xl = l.hinge < 0 ? l.xb : l.xa;
    double hinge_mid = (y0 + top_at(o, xh + (l.hinge < 0 ? 1e-6 : -1e-6))) / 2;
    double latch_top = top_at(o, xl + (l.hinge < 0 ? -1e-6 : 1e-6));
    Pt h{xh, hinge_mid};
    int keep = k.color;
    k.color = 8;
    for (Pt p : {Pt{xl, y0}, Pt{xl, latch_top}}) {
        if (dashed) k.dashed(p, h);
        else k.line(p, h);
    }
    k.color = keep;
}

void door_elevation_picture(Sketch& k, Outline shape, sh::DoorKind kind) {
    const DoorElevation e = door_elevation(kind);
    const Poly o = door_outline(shape, e);
    k.path(Poly(o.begin() + 1, o.end()));  // frame: no sill
    k.line(o.back(), o.front());
    k.line(e.x0 - 4, e.y0, e.x1 + 4, e.y0);  // the floor
    // Leaf edges between neighbours, up to the top.
    for (std::size_t i = 1; i < e.leaves.size(); ++i) {
        double x = e.leaves[i].xa;
        k.line(x, e.y0, x, top_at(o, x));
        if (e.leaves[i - 1].xb != x) k.line(e.leaves[i - 1].xb, e.y0, e.leaves[i - 1].xb, top_at(o, e.leaves[i - 1].xb));
    }
    for (const LeafArea& l : e.leaves)
        if (l.hinge != 0) {
            swing_marks(k, o, l, e.y0, l.away);
            if (l.both) swing_marks(k, o, l, e.y0, !l.away);
        }
    using K = sh::DoorKind;
    const double mid = (e.y0 + e.y1) / 2 - 2;
    switch (kind) {
    case K::Pocket:
    case K::DoublePocket: {
        int keep = k.color;
        k.color = 8;
        for (const LeafArea& l : e.leaves) {
            bool left = l.xa == e.x0;
            double len = (l.xb - l.xa) * 0.7, head = leaf_head(o, l);
            double wx = left ? e.x0 - len : e.x1 + len, jx = left ? e.x0 : e.x1;
            k.dashed({wx, e.y0}, {wx, head});
            k.dashed({wx, head}, {jx, head});
            k.arrow({(l.xa + l.xb) / 2, mid}, {left ? l.xa + 1 : l.xb - 1, mid});
        }
        k.color = keep;
        break;
    }
    case K::SlidingDouble:
        k.arrow({e.leaves[1].xb - 2, mid}, {e.leaves[1].xa + 1.5, mid});
        break;
    case K::SlidingTriple:
        k.arrow({e.leaves[0].xa + 1.5, mid}, {e.leaves[0].xb - 1.5, mid});
        k.arrow({e.leaves[2].xb - 1.5, mid}, {e.leaves[2].xa + 1.5, mid});
        break;
    case K::Revolving: {
        // The drum from above, beside the door.
        Pt c{e.x0 - 5, e.y1 - 4};
        k.ellipse(c, 3, 3);
        for (int i = 0; i < 4; ++i) {
            double a = kPi / 4 + i * kPi / 2;
            k.line(c, {c.x + 3 * std::cos(a), c.y + 3 * std::sin(a)});
        }
        break;
    }
    default:
        if (int n = overhead_sections(kind); n > 1) {
            double head = leaf_head(o, e.leaves[0]);
            for (int i = 1; i < n; ++i) {
                double y = e.y0 + (head - e.y0) * i / n;
                k.line(e.x0, y, e.x1, y);
            }
        }
        break;
    }
}

// ---------------------------------------------------------------- door leaves and hardware

// The leaf's design drawn into [xa, xb] x [y0, y1], mirrored for a leaf hinged on the right so
// that its lites stay on the latch side.
void leaf_pattern(Sketch& k, const sh::LeafType& t, bool lower_part, double xa, double xb, double y0, double y1,
                  bool mirror) {
    auto px = [&](double u) { return mirror ? xb - u * (xb - xa) : xa + u * (xb - xa); };
    auto py = [&](double v) { return y0 + v * (y1 - y0); };
    for (const Hole& h : leaf_holes(t.leaf, lower_part)) {
        double a = std::min(px(h.r.x0), px(h.r.x1)), b = std::max(px(h.r.x0), px(h.r.x1));
        double c = py(h.r.z0), d = py(h.r.z1);
        switch (h.kind) {
        case HoleKind::Glazed:
            k.rect(a, c, b, d);
            glass_marks(k, a, c, b, d);
            break;
        case HoleKind::Panel: k.rect(a, c, b, d); break;
        case HoleKind::OvalPanel: k.ellipse({(a + b) / 2, (c + d) / 2}, (b - a) / 2, (d - c) / 2); break;
        case HoleKind::Louvered:
            k.rect(a, c, b, d);
            for (double y = c + 0.6; y < d - 0.2; y += 0.6) k.line(a, y, b, y);
            break;
        }
    }
}

// The leaves' designs over the door of the shape and type; a shaped top gets its own glass or
// panel.
void door_leaf_picture(Sketch& k, Outline shape, sh::DoorKind kind, const sh::LeafType& t) {
    const DoorElevation e = door_elevation(kind);
    const Poly o = door_outline(shape, e);
    int keep = k.color;
    k.color = 5;
    const bool shaped = shape != Outline::Rectangular;
    std::vector<LeafArea> areas = e.leaves;
    if (areas.empty()) areas = {{e.x0, e.x1, 0, false, false}};  // an opening shows the leaf it could hold
    if (int n = overhead_sections(kind)) {
        // Overhead doors: every section shows the design.
        double head = leaf_head(o, areas[0]);
        for (int i = 0; i < n; ++i) {
            double a = e.y0 + (head - e.y0) * i / n, b = e.y0 + (head - e.y0) * (i + 1) / n;
            leaf_pattern(k, t, false, e.x0 + 0.6, e.x1 - 0.6, a + 0.3, b - 0.3, false);
        }
        k.color = keep;
        return;
    }
    for (const LeafArea& l : areas) {
        double head = leaf_head(o, l);
        leaf_pattern(k, t, shaped, l.xa + 0.5, l.xb - 0.5, e.y0 + 0.5, head - 0.4, l.hinge > 0);
        const TopLook look = top_look(t);
        if (!shaped || look == TopLook::Solid) continue;
        Poly top = cut(cut(cut(o, -1, 0, -l.xa), 1, 0, l.xb), 0, -1, -head);
        if (top.size() < 3) continue;
        Poly in = inset(top, 0.7);
        k.polygon(in);
        if (look == TopLook::Glazed) {
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (Pt p : in) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            glass_marks(k, x0, y0, x1, y1);
        }
    }
    k.color = keep;
}

// Knobs, pulls and push bars where each leaf of the type is worked.
void door_hardware_picture(Sketch& k, sh::DoorKind kind) {
    const DoorElevation e = door_elevation(kind);
    using K = sh::DoorKind;
    int keep = k.color;
    k.color = 1;
    const double y = e.y0 + 7.5;
    for (const LeafArea& l : e.leaves) {
        if (overhead_sections(kind)) {
            k.rect(20 - 1.5, e.y0 + 1, 20 + 1.5, e.y0 + 1.6);
        } else if (kind == K::Revolving) {
            k.rect(l.xa + 1, y - 0.3, l.xb - 1, y + 0.3);
        } else if (l.hinge == 0) {
            // A pull: at the leading edge of a pocket leaf, beside the middle of a sliding panel.
            double x = kind == K::Pocket || kind == K::DoublePocket ? (l.xa == e.x0 ? l.xb - 1 : l.xa + 1)
                                                                    : (l.xa + l.xb) / 2 + 2;
            k.rect(x - 0.25, y - 1.5, x + 0.25, y + 1.5);
        } else if ((kind != K::Bifold && kind != K::BifoldDouble) || !l.away) {  // folding: on the free panels
            double x = l.hinge < 0 ? l.xb - 1.3 : l.xa + 1.3;
            k.ellipse({x, y}, 0.6, 0.6);
            k.ellipse({x, y}, 0.25, 0.25);
        }
    }
    k.color = keep;
}

// ---------------------------------------------------------------- doors in plan

struct PlanLeaf {
    Pt hinge;
    double angle, length;   // open position
    double a0, a1;          // its swing arc, or a0 == a1 for none
    bool dashed_arc = false;
};

struct DoorPlan {
    double x0, x1, yc, half = 1.5;  // opening, the wall's centre line and half its thickness
};

bool two_sided(sh::DoorKind kind) {
    using K = sh::DoorKind;
    return kind == K::SingleDhung || kind == K::DoubleDhung || kind == K::DoubleOpposing || kind == K::UnevenDhung ||
           kind == K::UnevenOpposing || kind == K::Revolving;
}

DoorPlan door_plan(sh::DoorKind kind) {
    double w = door_width(kind) * (two_sided(kind) ? 0.55 : 0.75);
    if (kind == sh::DoorKind::Revolving) w = 12;
    return {20 - w / 2, 20 + w / 2, two_sided(kind) ? 15.0 : 10.0};
}

void plan_leaf(Sketch& k, Pt h, double angle, double len, bool detailed) {
    Pt e{h.x + len * std::cos(angle), h.y + len * std::sin(angle)};
    if (!detailed) {
        k.line(h, e);
        return;
    }
    double t = 0.5, nx = -std::sin(angle) * t, ny = std::cos(angle) * t;
    k.polygon({h, e, {e.x + nx, e.y + ny}, {h.x + nx, h.y + ny}});
}

void door_plan_picture(Sketch& k, sh::PlanLook look, sh::DoorKind kind) {
    using K = sh::DoorKind;
    const DoorPlan p = door_plan(kind);
    const bool detailed = look == sh::PlanLook::Detailed;
    const double top = p.yc + p.half, bottom = p.yc - p.half, w = p.x1 - p.x0, xm = (p.x0 + p.x1) / 2;
    // The wall on both sides of the opening.
    for (double y : {top, bottom}) {
        k.line(2, y, p.x0, y);
        k.line(p.x1, y, 38, y);
    }
    k.line(p.x0, bottom, p.x0, top);
    k.line(p.x1, bottom, p.x1, top);
    if (detailed)
        for (double x : {p.x0, p.x1 - 0.6}) k.rect(x, bottom, x + 0.6, top);
    const double j0 = detailed ? p.x0 + 0.6 : p.x0, j1 = detailed ? p.x1 - 0.6 : p.x1, jw = j1 - j0;
    auto swing = [&](Pt h, double angle, double len, double a0, double a1, bool dashed) {
        plan_leaf(k, h, angle, len, detailed);
        int keep = k.color;
        k.color = 8;
        Poly arc = Sketch::arc_points(h, len, len, a0, a1, 12);
        if (dashed)
            for (std::size_t i = 0; i + 1 < arc.size(); i += 2) k.line(arc[i], arc[i + 1]);
        else k.path(arc);
        k.color = keep;
    };
    const double up = kPi / 2, down = -kPi / 2;
    auto hinged = [&](double split, bool both, bool opposing) {
        double l1 = split - j0, l2 = j1 - split;
        double y = both || opposing ? p.yc : top;
        swing({j0, y}, up, l1, 0, up, false);
        if (both) swing({j0, y}, down, l1, down, 0, true);
        if (l2 <= 0) return;
        if (opposing) {
            swing({j1, p.yc}, down, l2, kPi, 1.5 * kPi, false);
        } else {
            swing({j1, y}, up, l2, up, kPi, false);
            if (both) swing({j1, y}, down, l2, kPi, 1.5 * kPi, true);
        }
    };
    switch (kind) {
    case K::Opening:
        k.color = 8;
        k.dashed({p.x0, top}, {p.x1, top});
        k.dashed({p.x0, bottom}, {p.x1, bottom});
        k.color = 7;
        break;
    case K::Single: hinged(j1, false, false); break;
    case K::SingleDhung: hinged(j1, true, false); break;
    case K::Double: hinged(xm, false, false); break;
    case K::DoubleDhung: hinged(xm, true, false); break;
    case K::DoubleOpposing: hinged(xm, false, true); break;
    case K::Uneven: hinged(j0 + 0.62 * jw, false, false); break;
    case K::UnevenDhung: hinged(j0 + 0.62 * jw, true, false); break;
    case K::UnevenOpposing: hinged(j0 + 0.62 * jw, false, true); break;
    case K::Bifold:
    case K::BifoldDouble: {
        int pairs = kind == K::Bifold ? 1 : 2;
        double pw = jw / (2 * pairs), a = kPi / 3;
        for (int side = 0; side < pairs; ++side) {
            double sx = side == 0 ? j0 : j1, dir = side == 0 ? 1 : -1;
            Pt a0{sx, top}, b{sx + dir * pw * std::cos(a), top + pw * std::sin(a)};
            double back = std::atan2(-std::sin(a), dir * std::cos(a));
            plan_leaf(k, a0, std::atan2(b.y - a0.y, b.x - a0.x), pw, detailed);
            plan_leaf(k, b, back, pw, detailed);
        }
        break;
    }
    case K::Pocket:
    case K::DoublePocket: {
        int n = kind == K::Pocket ? 1 : 2;
        double pw = jw / n;
        for (int side = 0; side < n; ++side) {
            double dir = side == 0 ? -1 : 1, edge = side == 0 ? j0 : j1;
            double inside = pw * 0.6;  // slid into the wall
            double from = edge + dir * inside, to = edge - dir * (pw - inside);
            k.rect(std::min(from, to), p.yc - 0.25, std::max(from, to), p.yc + 0.25);
            int keep = k.color;
            k.color = 8;
            double wall_end = edge + dir * pw;
            k.dashed({edge, p.yc + 0.6}, {wall_end, p.yc + 0.6});
            k.dashed({edge, p.yc - 0.6}, {wall_end, p.yc - 0.6});
            k.color = keep;
        }
        break;
    }
    case K::SlidingDouble:
        k.rect(j0, p.yc, xm + 0.6, p.yc + 0.5);
        k.rect(xm - 0.6, p.yc - 0.5, j1, p.yc);
        break;
    case K::SlidingTriple: {
        double t = jw / 3;
        k.rect(j0, p.yc, j0 + t + 0.5, p.yc + 0.5);
        k.rect(j0 + t - 0.5, p.yc - 0.5, j1 - t + 0.5, p.yc);
        k.rect(j1 - t - 0.5, p.yc, j1, p.yc + 0.5);
        break;
    }
    case K::Revolving: {
        double r = w / 2;
        Pt c{xm, p.yc};
        k.arc(c, r, kPi / 6, 5 * kPi / 6);
        k.arc(c, r, 7 * kPi / 6, 11 * kPi / 6);
        for (int i = 0; i < 4; ++i) {
            double a = kPi / 4 + i * kPi / 2;
            plan_leaf(k, c, a, r - 0.3, detailed);
        }
        break;
    }
    default: {  // overhead: the closed door in the opening and the open one overhead, dashed
        k.rect(j0, top - 0.5, j1, top);
        int keep = k.color;
        k.color = 8;
        for (double x : {j0, j1}) k.dashed({x, top}, {x, top + 11});
        k.dashed({j0, top + 11}, {j1, top + 11});
        k.color = keep;
        break;
    }
    }
}

// Hardware in plan: a tick across each leaf near its free end.
void door_hardware_plan_picture(Sketch& k, sh::DoorKind kind) {
    using K = sh::DoorKind;
    const DoorPlan p = door_plan(kind);
    const double top = p.yc + p.half, j0 = p.x0 + 0.6, j1 = p.x1 - 0.6, jw = j1 - j0, xm = (p.x0 + p.x1) / 2;
    int keep = k.color;
    k.color = 1;
    auto tick_up = [&](double x, double y0, double len) {  // a leaf standing open from (x, y0)
        double y = y0 + len - 1;
        k.line(x - 0.9, y, x + 1.4, y);
    };
    auto tick_down = [&](double x, double y0, double len) {
        double y = y0 - len + 1;
        k.line(x - 0.9, y, x + 1.4, y);
    };
    switch (kind) {
    case K::Opening: break;
    case K::Single: tick_up(j0, top, jw); break;
    case K::SingleDhung: tick_up(j0, p.yc, jw); break;
    case K::Double:
        tick_up(j0, top, xm - j0);
        tick_up(j1 - 0.5, top, j1 - xm);
        break;
    case K::DoubleDhung:
        tick_up(j0, p.yc, xm - j0);
        tick_up(j1 - 0.5, p.yc, j1 - xm);
        break;
    case K::DoubleOpposing:
        tick_up(j0, p.yc, xm - j0);
        tick_down(j1 - 0.5, p.yc, j1 - xm);
        break;
    case K::Uneven:
    case K::UnevenDhung:
    case K::UnevenOpposing: {
        double split = j0 + 0.62 * jw, y = kind == K::Uneven ? top : p.yc;
        tick_up(j0, y, split - j0);
        if (kind == K::UnevenOpposing) tick_down(j1 - 0.5, y, j1 - split);
        else tick_up(j1 - 0.5, y, j1 - split);
        break;
    }
    case K::Revolving:
        for (int i = 0; i < 4; ++i) {
            double a = kPi / 4 + i * kPi / 2, r = jw / 2 - 1.2;
            Pt c{xm + r * std::cos(a), p.yc + r * std::sin(a)};
            k.line(c.x - 0.8 * std::sin(a), c.y + 0.8 * std::cos(a), c.x + 0.8 * std::sin(a), c.y - 0.8 * std::cos(a));
        }
        break;
    default:  // folding, sliding and overhead doors: a pull on the leading panel
        k.line(xm - 0.9, top + 0.9, xm + 0.9, top + 0.9);
        break;
    }
    k.color = keep;
}

void varies_picture(Sketch& k) {
    int keep = k.color;
    k.color = 8;
    for (int i = 0; i < 3; ++i) k.rect(12 + i * 2.0, 8 + i * 2.0, 24 + i * 2.0, 22 + i * 2.0);
    k.color = 1;
    k.text("?", 17.5, 11, 9);
    k.color = keep;
}

// ---------------------------------------------------------------- hardware (from the front)

void hardware_front_picture(Sketch& k, sh::Hardware h) {
    // Along the leaf (Y, towards the hinge on the left) across, up (Z) up, fitted to the card.
    std::vector<std::pair<Part, double>> parts;  // each part and its shift along the leaf
    if (h == sh::Hardware::PushBarBracket) {
        // Code 84 shows the whole push bar: two brackets and the bar between them.
        const double half = 12;
        for (double shift : {-half, half})
            for (const Part& p : hardware_parts(h)) parts.push_back({p, shift});
        Part bar = hardware_parts(sh::Hardware::PushBar).front();
        bar.y0 = -half;
        bar.y1 = half;
        parts.push_back({bar, 0});
    } else {
        for (const Part& p : hardware_parts(h)) parts.push_back({p, 0});
    }
    double y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
    for (const auto& [p, shift] : parts) {
        y0 = std::min(y0, p.y0 + shift);
        y1 = std::max(y1, p.y1 + shift);
        z0 = std::min(z0, p.z0);
        z1 = std::max(z1, p.z1);
    }
    const double s = std::min({26 / (y1 - y0), 19 / (z1 - z0), 4.0});
    const double cx = 20 + (y0 + y1) / 2 * s, cy = 16 - (z0 + z1) / 2 * s;
    int keep = k.color;
    k.color = 1;
    for (const auto& [p, shift] : parts) {
        double a = cx - (p.y1 + shift) * s, b = cx - (p.y0 + shift) * s, c = cy + p.z0 * s, d = cy + p.z1 * s;
        if (p.kind == Part::BarX) k.ellipse({(a + b) / 2, (c + d) / 2}, (b - a) / 2, (d - c) / 2);  // seen end on
        else k.rect(a, c, b, d);
    }
    k.color = keep;
}

// ---------------------------------------------------------------- windows

struct WindowArea {
    double x0 = 12, x1 = 28, y0 = 6.5, y1 = 25;
};

void window_elevation_picture(Sketch& k, Outline shape, sh::WindowKind kind, bool lites) {
    using K = sh::WindowKind;
    const WindowArea a;
    const Poly outer = outline(shape, a.x0, a.x1, a.y0, a.y1, picture_spring(shape, a.x1 - a.x0));
    const Poly inner = inset(outer, 1.0);
    k.polygon(outer);
    k.polygon(inner);
    const double xm = (a.x0 + a.x1) / 2;
    const double bottom = a.y0 + 1;
    double spring = std::min(top_at(inner, a.x0 + 1.01), top_at(inner, a.x1 - 1.01));
    if (spring < bottom + 2) spring = (a.y0 + a.y1) / 2 + 3;  // a round window has no jambs
    const double ym = (bottom + spring) / 2;
    const bool shaped = shape != Outline::Rectangular;
    auto across = [&](double y) { clipped(k, inner, {a.x0, y}, {a.x1, y}); };
    auto upright = [&](double x) { clipped(k, inner, {x, a.y0}, {x, a.y1}); };
    int keep = k.color;
    switch (kind) {
    case K::SingleHung:
    case K::DoubleHung:
        across(ym - 0.35);
        across(ym + 0.35);
        if (kind == K::DoubleHung && shaped) across(spring);
        k.color = 8;
        k.arrow({xm, std::max(bottom + 0.5, ym - 4.5)}, {xm, ym - 1.5});
        if (kind == K::DoubleHung) k.arrow({xm + 2.5, std::min(spring - 0.5, ym + 4.5)}, {xm + 2.5, ym + 1.5});
        break;
    case K::Awning: {
        across(ym);
        k.color = 8;
        for (auto [lo, hi] : {std::pair{bottom, ym}, std::pair{ym, shaped ? spring : a.y1 - 1}}) {
            Pt m{xm, hi};
            clipped(k, inner, {a.x0 + 1, lo}, m, true);
            clipped(k, inner, {a.x1 - 1, lo}, m, true);
        }
        break;
    }
    case K::Casement: {
        upright(xm - 0.35);
        upright(xm + 0.35);
        k.color = 8;
        double mid = (bottom + spring) / 2;
        for (double side : {-1.0, 1.0}) {
            Pt h{side < 0 ? a.x0 + 1 : a.x1 - 1, mid};
            clipped(k, inner, {xm, bottom}, h, true);
            clipped(k, inner, {xm, top_at(inner, xm)}, h, true);
        }
        break;
    }
    case K::Glider:
        upright(xm - 0.35);
        upright(xm + 0.35);
        if (shaped) across(spring);
        k.color = 8;
        k.arrow({a.x1 - 2, ym}, {xm + 1.2, ym});
        break;
    case K::Transom: {
        double yt = bottom + 0.65 * (spring - bottom);
        across(yt);
        k.color = 8;
        Pt m{xm, yt + 0.3};
        double ytop = top_at(inner, xm) - 0.3;
        clipped(k, inner, {a.x0, ytop}, m, true);
        clipped(k, inner, {a.x1, ytop}, m, true);
        break;
    }
    case K::Picture: break;
    }
    k.color = keep;
    if (lites) {
        k.color = 5;
        for (int i = 1; i < 3; ++i) upright(a.x0 + (a.x1 - a.x0) * i / 3);
        for (double y = bottom + 3.2; y < a.y1; y += 3.2) across(y);
        k.color = keep;
    }
    glass_marks(k, a.x0 + 2, a.y0 + 2, a.x1 - 2, std::min(spring, a.y1 - 2));
}

void window_plan_picture(Sketch& k, sh::PlanLook look, sh::WindowPlan plan) {
    using P = sh::WindowPlan;
    const double x0 = 12, x1 = 28, y0 = 12, y1 = 17, xm = 20, yc = 14.5;
    for (double y : {y0, y1}) {
        k.line(2, y, x0, y);
        k.line(x1, y, 38, y);
    }
    k.line(x0, y0, x0, y1);
    k.line(x1, y0, x1, y1);
    int keep = k.color;
    if (look == sh::PlanLook::Schematic) {
        if (plan == P::Opening) {
            k.color = 8;
            k.dashed({x0, y0}, {x1, y0});
            k.dashed({x0, y1}, {x1, y1});
        } else {
            for (double y : {y0, yc - 0.4, yc, yc + 0.4, y1}) k.line(x0, y, x1, y);
        }
        k.color = keep;
        return;
    }
    // Frame members at the jambs, as the frame member block draws them.
    const double f = 1.2;
    for (double x : {x0, x1 - f}) {
        k.rect(x, y0 + 0.5, x + f, y1 - 0.5);
        k.line(x, yc + 0.5, x + f, yc + 0.5);
    }
    const double s0 = x0 + f, s1 = x1 - f;
    switch (plan) {
    case P::Opening: break;
    case P::Picture:
        k.rect(s0, y0 + 0.5, s1, y1 - 0.5);
        k.color = 4;
        k.line(s0, yc, s1, yc);
        break;
    case P::SingleHung:
        k.rect(s0, yc - 1.2, s1, yc - 0.1);
        k.rect(s0, yc + 0.1, s1, yc + 1.2);
        k.color = 4;
        k.line(s0, yc - 0.65, s1, yc - 0.65);
        k.line(s0, yc + 0.65, s1, yc + 0.65);
        break;
    case P::Glider:
        k.rect(s0, yc - 1.2, xm + 0.8, yc - 0.1);
        k.rect(xm - 0.8, yc + 0.1, s1, yc + 1.2);
        k.color = 4;
        k.line(s0, yc - 0.65, xm + 0.8, yc - 0.65);
        k.line(xm - 0.8, yc + 0.65, s1, yc + 0.65);
        break;
    case P::Casement: {
        double len = (s1 - s0) / 2, a = -kPi / 3;
        for (double side : {1.0, -1.0}) {
            Pt h{side > 0 ? s0 : s1, y0 + 0.5};
            double ang = side > 0 ? a : kPi - a;
            Pt e{h.x + len * std::cos(ang), h.y + len * std::sin(ang)};
            k.polygon({h, e, {e.x + 0.5 * std::sin(ang), e.y - 0.5 * std::cos(ang)}, {h.x + 0.5 * std::sin(ang), h.y - 0.5 * std::cos(ang)}});
            k.color = 8;
            k.path(Sketch::arc_points(h, len, len, side > 0 ? a : kPi, side > 0 ? 0 : kPi - a, 10));
            k.color = keep;
        }
        break;
    }
    }
    k.color = keep;
}

void divided_lites_picture(Sketch& k) {
    const double x0 = 11, x1 = 29, y0 = 6, y1 = 26;
    k.rect(x0, y0, x1, y1);
    k.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
    k.color = 5;
    const int cols = 3, rows = 4;
    const double lw = (x1 - x0 - 2) / cols, lh = (y1 - y0 - 2) / rows;
    for (int i = 1; i < cols; ++i)
        for (double d : {-0.25, 0.25}) k.line(x0 + 1 + i * lw + d, y0 + 1, x0 + 1 + i * lw + d, y1 - 1);
    for (int j = 1; j < rows; ++j)
        for (double d : {-0.25, 0.25}) k.line(x0 + 1, y0 + 1 + j * lh + d, x1 - 1, y0 + 1 + j * lh + d);
    // The sizes the dialog asks for: a lite's width and height, a muntin's width.
    k.color = 2;
    const double top = y1 - 1;
    k.arrow({x0 + 1 + lw / 2, top + 2}, {x0 + 1, top + 2}, 0.6);
    k.arrow({x0 + 1 + lw / 2, top + 2}, {x0 + 1 + lw, top + 2}, 0.6);
    k.text("LW", x0 + 1 + lw / 2 - 1.5, top + 2.4, 1.4);
    k.arrow({x1 + 2, y0 + 1 + lh / 2}, {x1 + 2, y0 + 1}, 0.6);
    k.arrow({x1 + 2, y0 + 1 + lh / 2}, {x1 + 2, y0 + 1 + lh}, 0.6);
    k.text("LH", x1 + 2.6, y0 + 1 + lh / 2 - 0.7, 1.4);
    k.arrow({x0 - 4, y0 + 1 + lh + 2}, {x0 + 1 + lw - 0.3, y0 + 1 + lh + 0.2}, 0.6);
    k.text("MW", x0 - 8.5, y0 + 1 + lh + 2, 1.4);
    k.color = 7;
}

// The casing's cross-section with the six sizes of its style.
void casing_section_picture(Sketch& k) {
    const double s = 1.6, ox = 12, oy = 23;
    const double W = 10, D = 7, WO = 3, DO = 1.2, BO = 2.5, A = kPi / 6;
    auto at = [&](double x, double y) { return Pt{ox + x * s, oy + y * s}; };
    Pt p0 = at(0, 0), p1 = at(W, 0), p2 = at(W, -DO), p3 = at(W - WO, -DO), p4 = at(W - WO, -DO - BO), p5 = at(0, -D);
    double run = (D - DO - BO) * std::tan(A);
    Pt x = at(W - WO - run, -D);
    k.polygon({p0, p1, p2, p3, p4, x, p5});
    k.color = 8;
    k.dashed({p5.x - 4, p5.y}, {p1.x + 6, p5.y});  // the wall's face
    k.dashed(p4, {p4.x, p5.y});                   // the approach line square to the face
    k.color = 2;
    const double h = 1.4;
    k.text("W", (p0.x + p1.x) / 2 - 0.5, p0.y + 1, h);
    k.text("D", p0.x - 3, (p0.y + p5.y) / 2 - 0.7, h);
    k.text("DO", p1.x + 1, (p1.y + p2.y) / 2 - 0.7, h);
    k.text("WO", (p2.x + p3.x) / 2 - 1, p2.y - 2.2, h);
    k.text("BO", p4.x - 3.6, (p3.y + p4.y) / 2 - 0.7, h);
    k.text("A", (p4.x + x.x) / 2 - 2.5, (p4.y + x.y) / 2 - 0.7, h);
    k.color = 7;
}

// ---------------------------------------------------------------- roofs and stairs

void roof_picture(Sketch& k, const sh::RoofSlide& r) {
    using S = sh::RoofShape;
    const double x0 = 8, x1 = 32, y0 = 8, y1 = 24, ym = 16;
    int keep = k.color;
    if (r.projected) {
        // The parent roof the new one is projected onto, dashed behind it.
        k.color = 8;
        if (r.shape == S::Ridge) {
            k.dashed({3, 20}, {37, 20});
            k.dashed({3, 27}, {37, 27});
            k.dashed({3, 5}, {37, 5});
        } else {
            k.dashed({3, 24}, {37, 24});
            k.dashed({3, 28}, {37, 28});
            k.dashed({3, 24}, {3, 28});
            k.dashed({37, 24}, {37, 28});
        }
        k.color = keep;
    }
    std::vector<std::pair<Pt, std::string>> labels;
    switch (r.shape) {
    case S::Hip:
        k.rect(x0, y0, x1, y1);
        k.line(14, ym, 26, ym);
        for (Pt c : {Pt{x0, y0}, Pt{x0, y1}}) k.line(c, {14, ym});
        for (Pt c : {Pt{x1, y0}, Pt{x1, y1}}) k.line(c, {26, ym});
        labels = {{{19.5, 10.5}, "1"}, {{28.5, 15}, "2"}, {{19.5, 19.5}, "3"}, {{10, 15}, "4"}};
        break;
    case S::Gable:
        k.rect(x0, y0, x1, y1);
        k.line(x0, ym, x1, ym);
        labels = {{{19.5, 11}, "1"}, {{19.5, 19}, "2"}};
        break;
    case S::Shed:
        k.rect(x0, y0, x1, y1);
        k.color = 8;
        k.arrow({20, y1 - 2}, {20, y0 + 2});
        k.color = keep;
        labels = {{{22, 15}, "1"}};
        break;
    case S::Polygon: {
        Poly hex;
        for (int i = 0; i < 6; ++i) hex.push_back({20 + 10 * std::cos(i * kPi / 3), ym + 8 * std::sin(i * kPi / 3)});
        k.polygon(hex);
        for (Pt p : hex) k.line({20, ym}, p);
        labels = {{{19.3, 10}, "1"}};
        break;
    }
    case S::GableHip:
        k.rect(x0, y0, x1, y1);
        k.line(13, ym, 27, ym);
        k.line(13, 13.5, 13, 18.5);
        k.line(27, 13.5, 27, 18.5);
        k.line({x0, y0}, {13, 13.5});
        k.line({x0, y1}, {13, 18.5});
        k.line({x1, y0}, {27, 13.5});
        k.line({x1, y1}, {27, 18.5});
        labels = {{{19.5, 10.5}, "1"}, {{19.5, 19.5}, "2"}, {{9.5, 15}, "3"}};
        break;
    case S::Ridge:
        // A ridge between two parent roofs, its two planes sloping down to them.
        k.rect(12, 5, 28, 20);
        k.line(12, 12.5, 28, 12.5);
        labels = {{{19.5, 8}, "1"}, {{19.5, 15.5}, "2"}};
        break;
    }
    if (r.sections) {
        k.color = 2;
        for (const auto& [p, s] : labels) k.text(s, p.x, p.y, 2);
    }
    k.color = keep;
}

// A flight seen from the side with its finish stringer and, dashed, a support stringer.
void stair_picture(Sketch& k) {
    const int risers = 7;
    const double run = 3.2, rise = 2.4, x0 = 6, y0 = 6;
    Poly steps{{x0, y0}};
    for (int i = 0; i < risers; ++i) {
        steps.push_back({x0 + i * run, y0 + (i + 1) * rise});
        steps.push_back({x0 + (i + 1) * run, y0 + (i + 1) * rise});
    }
    k.path(steps);
    k.line(x0 - 3, y0, x0 + risers * run + 4, y0);  // the floor
    const double slope = rise / run, depth = 3.2, ext = 1.5;
    // Finish stringer: parallel to the nosings, depth below them, from the floor to ext past the
    // top tread.
    auto nose = [&](double x) { return y0 + rise + (x - x0) * slope; };
    double xa = x0 + (depth - rise) / slope, xb = x0 + risers * run + ext;
    k.color = 5;
    k.line(xa, nose(xa) + 0.6, xb, nose(xb) + 0.6);
    k.line(xa, y0, xb, nose(xb) - depth);
    k.line(xb, nose(xb) + 0.6, xb, nose(xb) - depth);
    k.line(xa, nose(xa) + 0.6, xa, y0);
    k.color = 8;
    k.dashed({xa + 1.5, nose(xa + 1.5) - depth - 1.8}, {xb - 1, nose(xb - 1) - depth - 1.8});
    k.color = 2;
    k.text("D", xb + 1, nose(xb) - depth / 2 - 0.7, 1.4);
    k.text("E", xb - ext / 2 - 0.5, nose(xb) + 1.3, 1.4);
    k.color = 7;
}

// ---------------------------------------------------------------- the libraries

struct Card {
    std::string name;
    std::function<void(Sketch&)> draw;
};

void add(std::vector<Card>& cards, const std::string& name, Slot slot, std::function<void(Sketch&)> draw) {
    cards.push_back({name, [name, slot, draw](Sketch& k) {
                         k.frame();
                         draw(k);
                         k.name(name, slot);
                     }});
}

std::vector<Card> door_cards() {
    std::vector<Card> c;
    add(c, sh::door_varies, Slot::BottomLeft, varies_picture);
    for (const sh::ShapePart& s : sh::door_shape_parts)
        for (const sh::DoorTypePart& t : sh::door_type_parts) {
            if (t.overhead && t.kind != sh::DoorKind::Overhead1) continue;  // shown by the one-panel picture
            add(c, std::string(s.part) + t.part, Slot::BottomLeft,
                [s, t](Sketch& k) { door_elevation_picture(k, s.outline, t.kind); });
        }
    for (const sh::PlanPart& p : sh::door_plan_parts)
        for (const sh::DoorTypePart& t : sh::door_type_parts)
            add(c, std::string(p.part) + t.part, Slot::BottomLeft,
                [p, t](Sketch& k) { door_plan_picture(k, p.look, t.kind); });
    for (const sh::ShapePart& s : sh::door_shape_parts)
        for (const sh::DoorTypePart& t : sh::door_type_parts) {
            if (t.leaf_on_rectangle && s.outline != Outline::Rectangular) continue;
            for (const sh::LeafType& l : sh::leaf_types)
                add(c, std::string(s.part) + t.part + l.slide_letter, Slot::BottomRight,
                    [s, t, l](Sketch& k) { door_leaf_picture(k, s.outline, t.kind, l); });
        }
    for (const sh::DoorTypePart& t : sh::door_type_parts) {
        add(c, std::string("rec") + t.part + "_h", Slot::TopRight, [t](Sketch& k) { door_hardware_picture(k, t.kind); });
        add(c, std::string("2dd") + t.part + "_h", Slot::TopRight,
            [t](Sketch& k) { door_hardware_plan_picture(k, t.kind); });
    }
    return c;
}

std::vector<Card> hardware_cards() {
    std::vector<Card> c;
    for (const sh::HardwareBlock& h : sh::hardware_blocks)
        if (h.has_slide)
            add(c, std::string("08zdnb") + h.number, Slot::BottomLeft,
                [h](Sketch& k) { hardware_front_picture(k, h.hardware); });
    return c;
}

std::vector<Card> window_cards() {
    std::vector<Card> c;
    add(c, sh::window_varies, Slot::BottomLeft, varies_picture);
    for (const sh::WindowPlanSlide& p : sh::window_plan_slides)
        add(c, p.name, Slot::BottomLeft, [p](Sketch& k) { window_plan_picture(k, p.look, p.plan); });
    add(c, sh::divided_lites, Slot::BottomLeft, divided_lites_picture);
    add(c, sh::casing_section, Slot::BottomLeft, casing_section_picture);
    for (const sh::ShapePart& s : sh::window_shape_parts)
        for (const sh::WindowStem& t : sh::window_stems) {
            if (sh::picture_only(s.outline) && t.kind != sh::WindowKind::Picture) continue;
            for (bool lites : {false, true})
                add(c, std::string(s.part) + t.stem + (lites ? "wd" : "w"), Slot::BottomLeft,
                    [s, t, lites](Sketch& k) { window_elevation_picture(k, s.outline, t.kind, lites); });
        }
    return c;
}

std::vector<Card> roof_cards() {
    std::vector<Card> c;
    for (const sh::RoofSlide& r : sh::roof_slides) add(c, r.name, Slot::BottomLeft, [r](Sketch& k) { roof_picture(k, r); });
    return c;
}

namespace stdfs = std::filesystem;

bool write_slide(const Card& card, const stdfs::path& file) {
    Sketch k;
    card.draw(k);
    std::string why;
    if (!planx::host::sld::sld_write_file(file.string(), k.slide(), why)) {
        std::fprintf(stderr, "make_dialog_slides: %s: %s\n", file.string().c_str(), why.c_str());
        return false;
    }
    return true;
}

bool write_library(const std::vector<Card>& cards, const stdfs::path& lib) {
    stdfs::path work = lib.parent_path() / (lib.stem().string() + "-slides");
    stdfs::create_directories(work);
    nlist* slides = nullptr;
    bool ok = true;
    for (const Card& card : cards) {
        stdfs::path file = work / (card.name + ".sld");
        if (!(ok = write_slide(card, file))) break;
        std::string dos = planx::fs::to_dos(file.string());
        nlist_insert(&slides, nlist_new(dos.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    }
    if (ok) {
        std::string dos = planx::fs::to_dos(lib.string());
        ok = slb_create(slides, dos.c_str(), 1, 1) != 0;
        if (!ok) std::fprintf(stderr, "make_dialog_slides: could not write %s\n", lib.string().c_str());
    }
    nlist_free(&slides);
    std::error_code ec;
    stdfs::remove_all(work, ec);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_dialog_slides <output folder>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    stdfs::path out = stdfs::absolute(argv[1]);
    stdfs::create_directories(out);
    const std::pair<const char*, std::vector<Card>> libraries[] = {
        {"doordcl.slb", door_cards()},
        {"hrdwdcl.slb", hardware_cards()},
        {"windcl.slb", window_cards()},
        {"roofdcl.slb", roof_cards()},
    };
    for (const auto& [file, cards] : libraries)
        if (!write_library(cards, out / file)) return 1;
    Card stair{sh::stair_slide, [](Sketch& k) {
                   k.frame();
                   stair_picture(k);
                   k.name(sh::stair_slide, Slot::BottomLeft);
               }};
    return write_slide(stair, out / (std::string(sh::stair_slide) + ".sld")) ? 0 : 1;
}
