// Makes the library blocks of the layout generators, the movable partitions, the ceiling grid and
// the table seating: one drawing per block, its entities the block's contents about the base point;
// and the slide library of the toilet and urinal fixtures, a picture of each plan and 3D block.
//   make_layout_blocks <folder> <output folder>    the blocks of folder 03, 09, 10, 12 or 15
//   make_layout_blocks 15.slb <output folder>      the fixture slides
//
// Units, as the tools scale the inserts (tools/layout_library.h gives each block's frame):
// - columns, connectors, panels, stall partitions, doors, rails, tables and the grid module are
//   unit-sized, the tools giving their sizes as scales;
// - fixtures, dispensers and chairs are drawn full size in inches, inserted at the inch's size in
//   the drawing's unit: fixtures and dispensers from the wall outwards (X), chairs facing +X.
#include "host/session/tr_transcript.h"
#include "tools/block_mesh.h"
#include "tools/block_slide.h"
#include "tools/fixture_designs.h"
#include "tools/layout_library.h"
#include "tools/plane_outline.h"
#include "tools/slide_sketch.h"
#include "tools/tool_slides.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace planx::tools;
using namespace planx::tools::layout;
namespace stdfs = std::filesystem;

namespace {

// ---------------------------------------------------------------- shapes

std::vector<V3> at_z(const Poly& p, double z) {
    std::vector<V3> out;
    for (Pt q : p) out.push_back({q.x, q.y, z});
    return out;
}

// A closed ellipse counter-clockwise from its point at angle -pi.
Poly ellipse(Pt c, double rx, double ry, int n = 32) { return without_repeats(arc_points(c, rx, ry, -kPi, kPi, n)); }
Poly circle_poly(Pt c, double r, int n = 24) { return ellipse(c, r, r, n); }
Poly rect(double x0, double x1, double y0, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Half an ellipse standing out from the wall (X 0) to depth, width across.
Poly from_wall(double depth, double width, int n = 24) {
    return without_repeats(arc_points({0, 0}, depth, width / 2, -kPi / 2, kPi / 2, n));
}

void outline(BlockDrawing& b, const Poly& p) { b.polygon(at_z(p, 0)); }
void outline_at(BlockDrawing& b, const Poly& p, double z) { b.polygon(at_z(p, z)); }

// A convex outline drawn up from z0 to z1.
void solid(BlockDrawing& b, const Poly& base, double z0, double z1) { b.prism(at_z(base, z0), {0, 0, z1 - z0}); }

// A ring between two outlines of as many points, from z0 to z1.
void ring(BlockDrawing& b, const Poly& outer, const Poly& inner, double z0, double z1) {
    b.band(at_z(outer, z1), at_z(inner, z1), true);
    b.band(at_z(outer, z0), at_z(inner, z0), true);
    b.band(at_z(outer, z0), at_z(outer, z1));
    b.band(at_z(inner, z0), at_z(inner, z1));
}


// ---------------------------------------------------------------- unit pieces

void rect_column(BlockDrawing& b, bool in_3d) {
    const Poly r = rect(-0.5, 0.5, -0.5, 0.5);
    if (in_3d) return solid(b, r, 0, 1);
    outline(b, r);
    b.line({-0.5, -0.5, 0}, {0.5, 0.5, 0});
    b.line({-0.5, 0.5, 0}, {0.5, -0.5, 0});
}

void round_piece(BlockDrawing& b, bool in_3d, bool crossed) {
    if (in_3d) return solid(b, circle_poly({0, 0}, 0.5), 0, 1);
    b.circle({0, 0, 0}, 0.5);
    if (!crossed) return;
    const double d = 0.5 * std::sqrt(0.5);
    b.line({-d, -d, 0}, {d, d, 0});
    b.line({-d, d, 0}, {d, -d, 0});
}

void square_connector(BlockDrawing& b, bool in_3d) {
    const Poly r = rect(-0.5, 0.5, -0.5, 0.5);
    if (in_3d) return solid(b, r, 0, 1);
    outline(b, r);
}

// Panels and stall partitions: one unit along X from the insertion point, centred across it.
void unit_slab(BlockDrawing& b, bool in_3d) {
    const Poly r = rect(0, 1, -0.5, 0.5);
    if (in_3d) return solid(b, r, 0, 1);
    outline(b, r);
}

void grid_module(BlockDrawing& b) { outline(b, rect(0, 1, 0, 1)); }

// The stall door: its leaf standing open along +X from the hinge and the swing to the closed leaf
// along -Y.
void stall_door(BlockDrawing& b, bool in_3d) {
    const double t = 0.03;
    const Poly leaf = rect(0, 1, -t, 0);
    if (in_3d)
        solid(b, leaf, 0, 1);
    else
        outline(b, leaf);
    b.arc({0, 0, 0}, 1, 1.5 * kPi, 2 * kPi);
}

// A ring of the rail's section about the point c of its centre line, square to the direction u
// (a unit vector in the XY plane).
std::vector<V3> rail_section(V3 c, V3 u, int n = 12) {
    const V3 side{-u.y, u.x, 0};
    std::vector<V3> out;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        out.push_back(c + 0.5 * std::cos(a) * side + V3{0, 0, 0.5 * std::sin(a)});
    }
    return out;
}

void straight_rail(BlockDrawing& b, bool in_3d) {
    if (!in_3d) return outline(b, rect(0, 1, -0.5, 0.5));
    b.prism(rail_section({0, 0, 0}, {1, 0, 0}), {1, 0, 0});
}

// The bend joins the end of a bracket at (-1.5, 0) to the start of a rail at (0, -1.5), its centre
// line a quarter circle of radius 1.5 about (-1.5, -1.5).
void corner_rail(BlockDrawing& b, bool in_3d) {
    const Pt c{-1.5, -1.5};
    if (!in_3d) {
        b.arc({c.x, c.y, 0}, 1, 0, kPi / 2);
        b.arc({c.x, c.y, 0}, 2, 0, kPi / 2);
        b.line({-0.5, -1.5, 0}, {0.5, -1.5, 0});
        b.line({-1.5, -0.5, 0}, {-1.5, 0.5, 0});
        return;
    }
    const int steps = 6;
    std::vector<std::vector<V3>> rings;
    for (int k = 0; k <= steps; ++k) {
        double a = kPi / 2 * k / steps;
        V3 centre{c.x + 1.5 * std::cos(a), c.y + 1.5 * std::sin(a), 0};
        rings.push_back(rail_section(centre, {-std::sin(a), std::cos(a), 0}));
    }
    b.fan(rings.front());
    b.fan(rings.back());
    for (int k = 0; k < steps; ++k) b.band(rings[k], rings[k + 1]);
}

// ---------------------------------------------------------------- tables and chairs

constexpr double kTop = 0.05;  // table top thickness in the unit height

// An invisible length and width to size the table by when it is inserted at scale 1.
void table_size_attributes(BlockDrawing& b, double z, double width) {
    b.attdef({0.5, width / 2, z}, 0.05, "LENGTH", "Table length", "1", 1);
    b.attdef({0.5, width / 2 - 0.08, z}, 0.05, "WIDTH", "Table width", "1", 1);
}

void legs(BlockDrawing& b, const std::vector<Pt>& at, double half, double z1) {
    for (Pt p : at) solid(b, rect(p.x - half, p.x + half, p.y - half, p.y + half), 0, z1);
}

void rect_table(BlockDrawing& b, char view) {
    const Poly top = rect(0, 1, 0, 1);
    switch (view) {
    case 'p': outline(b, top); break;
    case 'q': solid(b, top, 0, 1); break;
    default:
        solid(b, top, 1 - kTop, 1);
        legs(b, {{0.05, 0.05}, {0.95, 0.05}, {0.95, 0.95}, {0.05, 0.95}}, 0.025, 1 - kTop);
    }
    table_size_attributes(b, view == 'p' ? 0 : 1, 1);
}

void round_table(BlockDrawing& b, char view) {
    const Poly top = circle_poly({0, 0}, 0.5, 32);
    switch (view) {
    case 'p': b.circle({0, 0, 0}, 0.5); break;
    case 'q': solid(b, top, 0, 1); break;
    default:
        solid(b, top, 1 - kTop, 1);
        solid(b, circle_poly({0, 0}, 0.05, 12), kTop, 1 - kTop);
        solid(b, circle_poly({0, 0}, 0.3, 24), 0, kTop);
    }
}

// Narrower at the ends than in the middle: 0.3 wide at the ends, 0.5 in the middle.
Poly boat_outline() {
    const int n = 16;
    auto half = [](double x) { return 0.15 + 0.1 * std::sin(kPi * x); };
    Poly out;
    for (int i = 0; i <= n; ++i) out.push_back({1.0 * i / n, 0.25 - half(1.0 * i / n)});
    for (int i = n; i >= 0; --i) out.push_back({1.0 * i / n, 0.25 + half(1.0 * i / n)});
    return without_repeats(out);
}

void boat_table(BlockDrawing& b, char view) {
    const Poly top = boat_outline();
    switch (view) {
    case 'p': outline(b, top); break;
    case 'q': solid(b, top, 0, 1); break;
    default:
        solid(b, top, 1 - kTop, 1);
        for (double x : {0.2, 0.8}) solid(b, rect(x - 0.03, x + 0.03, 0.19, 0.31), 0, 1 - kTop);
    }
    table_size_attributes(b, view == 'p' ? 0 : 1, 0.5);
}

// A chair of 18 by 18 inches facing +X, the seat's front edge at X 0, its back behind.
void chair(BlockDrawing& b, char view) {
    const Poly seat = rect(-18.5, 0, -9, 9), back = rect(-20, -18.5, -9, 9);
    switch (view) {
    case 'p':
        outline(b, seat);
        outline(b, back);
        break;
    case 'q':
        solid(b, seat, 0, 18);
        solid(b, back, 0, 32);
        break;
    default:
        solid(b, seat, 16.5, 18);
        solid(b, back, 22, 32);
        for (double y : {-9.0, 7.5}) {
            solid(b, rect(-1.5, 0, y, y + 1.5), 0, 16.5);   // front legs
            solid(b, rect(-20, -18.5, y, y + 1.5), 0, 32);  // back legs and posts
        }
    }
}

// ---------------------------------------------------------------- washroom accessories

void paper_dispenser(BlockDrawing& b, bool in_3d) {
    const Poly body = rect(0, 4.5, -6, 6);
    if (in_3d) return solid(b, body, 0, 7);
    outline(b, body);
    for (double y : {-3.0, 3.0}) b.circle({2.25, y, 0}, 2.25);  // the two rolls
}

void seat_cover_dispenser(BlockDrawing& b, bool in_3d) {
    const Poly body = rect(0, 2, -8, 8);
    if (in_3d) return solid(b, body, 0, 11.5);
    outline(b, body);
    b.line({1.5, -6, 0}, {1.5, 6, 0});  // the slot the covers come out of
}

// ---------------------------------------------------------------- fixtures

// The flush valve over the fixture: a supply from the wall, the valve's pipe up from below z0 and
// its vacuum breaker at the top z1.
void flush_valve(BlockDrawing& b, bool in_3d, double z0, double z1) {
    const Pt at{2, 0};
    if (!in_3d) {
        b.circle({at.x, at.y, 0}, 1.25);
        outline(b, rect(0, 0.75, -0.5, 0.5));
        return;
    }
    solid(b, rect(0, at.x, -0.5, 0.5), z1 - 4, z1 - 3);
    solid(b, circle_poly(at, 0.6, 12), z0, z1 - 3);
    solid(b, circle_poly(at, 1.25, 12), z1 - 3, z1);
}

void toilet(BlockDrawing& b, const ToiletDesign& t, bool in_3d) {
    const double a = (t.bowl_front - t.bowl_back) / 2, h = t.bowl_width / 2;
    const Pt c{t.bowl_back + a, 0};
    const Poly bowl = ellipse(c, a, h), seat_opening = ellipse({c.x + 0.1 * a, 0}, 0.6 * a, 0.6 * h);
    const double tank_x0 = t.back == ToiletDesign::Tank ? 0.5 : 0, tank_x1 = tank_x0 + t.tank_depth;
    const Poly tank = rect(tank_x0, tank_x1, -t.tank_width / 2, t.tank_width / 2);
    const bool behind = t.back == ToiletDesign::Tank || t.back == ToiletDesign::Concealed;
    if (!in_3d) {
        // Seen from above, the tank hides the back of the bowl.
        outline(b, behind ? cut(bowl, -1, 0, -tank_x1) : bowl);
        outline(b, seat_opening);
        if (behind) outline(b, tank);
        if (t.back == ToiletDesign::FlushValve) flush_valve(b, false, 0, 0);
        if (t.back == ToiletDesign::Deck) b.circle({t.bowl_back + 2, 0, 0}, 1);
        return;
    }
    const double body = t.wall_hung ? 9 : 6;
    solid(b, bowl, t.rim - body, t.rim);
    ring(b, bowl, seat_opening, t.rim, t.rim + 1);
    if (t.wall_hung) {
        solid(b, rect(0, t.bowl_back + 3, -4, 4), t.rim - body, t.rim - 3);  // the carrier's spud
    } else {
        solid(b, ellipse({c.x - 0.15 * a, 0}, 0.55 * a, 0.45 * h), 0, t.rim - body);
    }
    switch (t.back) {
    case ToiletDesign::Tank: solid(b, tank, t.tank_bottom, t.tank_top); break;
    case ToiletDesign::Concealed:
        solid(b, tank, 0, t.tank_top);
        solid(b, rect(tank_x1, c.x - 0.15 * a, -0.4 * h, 0.4 * h), 0, t.rim - body);
        break;
    case ToiletDesign::FlushValve: flush_valve(b, true, t.rim - body, t.rim + 16); break;
    case ToiletDesign::Deck: solid(b, rect(t.bowl_back, t.bowl_back + 3.5, -3, 3), t.rim, t.rim + 2); break;
    }
}

void urinal(BlockDrawing& b, const UrinalDesign& u, bool in_3d) {
    const Poly body = from_wall(u.depth, u.width), bowl = from_wall(0.72 * u.depth, 0.7 * u.width);
    if (!in_3d) {
        outline(b, body);
        outline(b, bowl);
        if (u.flush_valve) flush_valve(b, false, 0, 0);
        return;
    }
    const double body_bottom = u.base_top > 0 ? u.base_top : u.bottom;
    solid(b, body, body_bottom, u.top);
    if (u.base_top > 0) solid(b, from_wall(u.base_depth, u.base_width), 0, u.base_top);
    // The bowl's opening on the front.
    const double lip = u.bottom < 0 ? 0 : u.bottom + 0.4 * (u.top - u.bottom);
    outline_at(b, bowl, lip);
    outline_at(b, bowl, u.top - 4);
    if (u.flush_valve) flush_valve(b, true, u.top - 2, u.top + 12);
}

void fixture(BlockDrawing& b, const Fixture& f, bool in_3d) {
    if (const ToiletDesign* t = toilet_design(f.stem)) return toilet(b, *t, in_3d);
    if (const UrinalDesign* u = urinal_design(f.stem)) return urinal(b, *u, in_3d);
}

// ---------------------------------------------------------------- the list

void draw(BlockDrawing& b, const Block& k) {
    const bool in_3d = k.view == 'z' || k.view == 'q';
    switch (k.piece) {
    case Piece::RectColumn: return rect_column(b, in_3d);
    case Piece::RoundColumn: return round_piece(b, in_3d, true);
    case Piece::GridModule: return grid_module(b);
    case Piece::SquareConnector: return square_connector(b, in_3d);
    case Piece::RoundConnector: return round_piece(b, in_3d, false);
    case Piece::Panel:
    case Piece::StallPartition: return unit_slab(b, in_3d);
    case Piece::PaperDispenser: return paper_dispenser(b, in_3d);
    case Piece::SeatCoverDispenser: return seat_cover_dispenser(b, in_3d);
    case Piece::Chair: return chair(b, k.view);
    case Piece::RectTable: return rect_table(b, k.view);
    case Piece::RoundTable: return round_table(b, k.view);
    case Piece::BoatTable: return boat_table(b, k.view);
    case Piece::StallDoor: return stall_door(b, in_3d);
    case Piece::StraightRail: return straight_rail(b, in_3d);
    case Piece::CornerRail: return corner_rail(b, in_3d);
    case Piece::Fixture: return fixture(b, *k.fixture, in_3d);
    }
}

int write_folder(const std::string& folder, const stdfs::path& dir) {
    std::vector<Block> blocks = folder_blocks(folder);
    if (blocks.empty()) {
        std::fprintf(stderr, "make_layout_blocks: no blocks in folder \"%s\"\n", folder.c_str());
        return 2;
    }
    stdfs::create_directories(dir);
    for (const Block& k : blocks) {
        BlockDrawing b;
        draw(b, k);
        std::string file = (dir / (k.name + ".dxf")).string();
        if (auto err = b.save(file)) {
            std::fprintf(stderr, "make_layout_blocks: %s: %s\n", file.c_str(), err->text().c_str());
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------- the fixture slides

namespace geom = planx::geom;

// The display frame of a view from the direction v (towards the viewer), as the host's VPOINT
// sets it: X level and to the right, Y up the screen.
geom::Frame view_frame(geom::Vec3 v) {
    geom::Frame f;
    geom::geom_unit(v, f.z);
    geom::geom_unit(geom::geom_cross({0, 0, 1}, f.z), f.x);
    f.y = geom::geom_cross(f.z, f.x);
    return f;
}

// The block's view: plan blocks from above, 3D blocks from in front of the wall, to the right and
// above.
std::vector<planx::host::sld::ViewVector> fixture_view(const BlockDrawing& b, bool in_3d) {
    return block_view(b.drawing(), in_3d ? view_frame({1, -0.6, 0.7}) : geom::Frame{}).vectors;
}

// A card of the dialog's icon list: the block's view fitted above its name.
planx::host::sld::Slide fixture_card(const Block& k) {
    BlockDrawing b;
    draw(b, k);
    const auto view = fixture_view(b, k.view == 'z');
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& s : view)
        for (Pt p : {Pt{s.x1, s.y1}, Pt{s.x2, s.y2}}) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    // The picture's room: the card less a margin and the name's line.
    const double rx0 = 2, ry0 = 5, rx1 = kCardW - 2, ry1 = kCardH - 2;
    const double k_fit = std::min((rx1 - rx0) / (x1 - x0), (ry1 - ry0) / (y1 - y0));
    const double ox = (rx0 + rx1) / 2 - k_fit * (x0 + x1) / 2, oy = (ry0 + ry1) / 2 - k_fit * (y0 + y1) / 2;
    Sketch card;
    card.frame();
    for (const auto& s : view) card.line({ox + k_fit * s.x1, oy + k_fit * s.y1}, {ox + k_fit * s.x2, oy + k_fit * s.y2});
    card.name(k.name, Sketch::Slot::BottomLeft);
    return card.slide();
}

int write_fixture_slides(const stdfs::path& lib) {
    std::vector<std::pair<std::string, planx::host::sld::Slide>> slides;
    for (const Block& k : folder_blocks(fixture_folder))
        if (k.fixture) slides.push_back({k.name, fixture_card(k)});
    std::string why;
    if (!pack_slides(slides, lib, why)) {
        std::fprintf(stderr, "make_layout_blocks: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_layout_blocks <folder> | 15.slb <output folder>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    const std::string what = argv[1];
    const stdfs::path out = stdfs::absolute(argv[2]);
    if (what == fixture_slides) {
        stdfs::create_directories(out);
        return write_fixture_slides(out / fixture_slides);
    }
    return write_folder(what, out);
}
