// The designs of door leaves, shared by the 3D leaf blocks and the leaf pictures of the door
// dialog's slides: the openings and panels of a leaf of each type, in the unit leaf (X 0..1
// along it from the hinge, Z 0..1 up).
#pragma once

#include "tools/shipped_names.h"

#include <vector>

namespace planx::tools {

struct Rect {
    double x0, x1, z0, z1;
};
enum class HoleKind { Glazed, Louvered, Panel, OvalPanel };
struct Hole {
    Rect r;
    HoleKind kind;
};

// cols by rows holes of one kind in the span, gx and gz apart.
inline std::vector<Hole> grid(double x0, double x1, int cols, double gx, double z0, double z1, int rows, double gz,
                              HoleKind kind) {
    std::vector<Hole> out;
    double w = (x1 - x0 - (cols - 1) * gx) / cols, h = (z1 - z0 - (rows - 1) * gz) / rows;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            double x = x0 + i * (w + gx), z = z0 + j * (h + gz);
            out.push_back({{x, x + w, z, z + h}, kind});
        }
    return out;
}

// The holes of a leaf of the type; lower_part: the rectangular part under a shaped top.
inline std::vector<Hole> leaf_holes(shipped::Leaf leaf, bool lower_part) {
    using shipped::Leaf;
    using K = HoleKind;
    switch (leaf) {
    case Leaf::Flush: return {};
    case Leaf::ViewGlass:
        if (lower_part) return {};
        return {{{0.38, 0.62, 0.62, 0.80}, K::Glazed}};
    case Leaf::NarrowGlass: return {{{0.66, 0.80, 0.30, 0.85}, K::Glazed}};
    case Leaf::Louver: return {{{0.18, 0.82, 0.08, 0.38}, K::Louvered}};
    case Leaf::Glass: return {{{0.16, 0.84, 0.50, 0.90}, K::Glazed}, {{0.16, 0.84, 0.08, 0.42}, K::Panel}};
    case Leaf::FourPanel: return grid(0.14, 0.86, 2, 0.08, 0.07, 0.93, 2, 0.08, K::Panel);
    case Leaf::FivePanel: {
        auto h = grid(0.14, 0.86, 1, 0, 0.07, 0.68, 4, 0.04, K::Panel);
        h.push_back({{0.14, 0.86, 0.74, 0.93}, K::Glazed});
        return h;
    }
    case Leaf::Ranch: {
        auto h = grid(0.14, 0.86, 2, 0.08, 0.07, 0.52, 1, 0, K::Panel);
        h.push_back({{0.16, 0.34, 0.62, 0.72}, K::Glazed});
        h.push_back({{0.41, 0.59, 0.70, 0.80}, K::Glazed});
        h.push_back({{0.66, 0.84, 0.78, 0.88}, K::Glazed});
        return h;
    }
    case Leaf::DoubleLouver: return grid(0.16, 0.84, 1, 0, 0.07, 0.93, 2, 0.10, K::Louvered);
    case Leaf::ThreePanel: return grid(0.14, 0.86, 1, 0, 0.07, 0.93, 3, 0.05, K::Panel);
    case Leaf::OvalPanel: return {{{0.16, 0.84, 0.20, 0.80}, K::OvalPanel}};
    case Leaf::FullGlass: return {{{0.12, 0.88, 0.06, 0.94}, K::Glazed}};
    case Leaf::French: return grid(0.12, 0.88, 2, 0.03, 0.06, 0.94, 5, 0.015, K::Glazed);
    case Leaf::SixPanel: {
        auto h = grid(0.14, 0.86, 2, 0.08, 0.07, 0.36, 1, 0, K::Panel);
        for (auto& r : grid(0.14, 0.86, 2, 0.08, 0.42, 0.76, 1, 0, K::Panel)) h.push_back(r);
        for (auto& r : grid(0.14, 0.86, 2, 0.08, 0.82, 0.93, 1, 0, K::Panel)) h.push_back(r);
        return h;
    }
    }
    return {};
}

// What fills the shaped top of a leaf of the type: glass, a panel or nothing.
enum class TopLook { Solid, Panel, Glazed };
inline TopLook top_look(const shipped::LeafType& t) {
    if (t.glass) return TopLook::Glazed;
    switch (t.leaf) {
    case shipped::Leaf::FourPanel:
    case shipped::Leaf::ThreePanel:
    case shipped::Leaf::SixPanel:
    case shipped::Leaf::OvalPanel: return TopLook::Panel;
    default: return TopLook::Solid;
    }
}

}  // namespace planx::tools
