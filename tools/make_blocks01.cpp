// Makes the library blocks of folder "01" that the annotation, tag, report, view and grid tools
// insert: one drawing per block, its entities the block's contents about the base point.
//   make_blocks01 <output folder>
//
// Units, as the tools scale the inserts:
// - arrows: one unit long with the tip at the base point; the leader arrows lie along +X (their
//   rotation is the direction into the leader), the finish arrow along -X (it points at +X);
// - the leader bubble: its edge 1.75 from the base point, its number one unit high;
// - round symbols (bubbles, finish, elevation point): diameter 1 about the base point; the
//   diamond's corners 0.5 out on the axes; pointers reach out from that circle along +X;
// - the elevation point's text blocks: at half the symbol's scale, so the circle's edge is at 1;
// - the break symbol: one unit wide, centred on the base point along X;
// - the graphic scale: a bar 20 units long whose labels stand over 1, 5, 10 and 20;
// - the area bubble: the unit square from the base point;
// - keynote symbols: eight text heights to the unit, the keynote beginning at the base point, the
//   legend's ending there;
// - tags: unit size at the scale their size names give; grid bubbles one unit across, touching the
//   base point and lying along -X;
// - boolean symbols: the unit cell above the text baseline;
// - the UCS tripod: unit axes; the camera: looking along +X from the base point, its name 0.4688
//   behind it.
#include "tools/block_mesh.h"
#include "tools/blocks01_names.h"
#include "tools/stroke_font.h"
#include "host/session/tr_transcript.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

using namespace planx::tools;
using Place = BlockDrawing::Place;

namespace {

constexpr double kPi = std::numbers::pi;

V3 P(double x, double y, double z = 0) { return {x, y, z}; }

V3 polar(V3 c, double angle, double r) { return {c.x + r * std::cos(angle), c.y + r * std::sin(angle), c.z}; }

void polyline(BlockDrawing& b, const std::vector<V3>& p) {
    for (std::size_t i = 0; i + 1 < p.size(); ++i) b.line(p[i], p[i + 1]);
}

// A regular polygon about c with a corner at the angle `first`.
std::vector<V3> regular(V3 c, double r, int n, double first) {
    std::vector<V3> out;
    for (int i = 0; i < n; ++i) out.push_back(polar(c, first + 2 * kPi * i / n, r));
    return out;
}

// A filled disc (or a sector of one) as a fan of fills, with its outline.
void disc(BlockDrawing& b, V3 c, double r, double a0 = 0, double a1 = 2 * kPi) {
    const int n = std::max(2, static_cast<int>(std::ceil((a1 - a0) / (kPi / 8))));
    for (int i = 0; i < n; ++i) b.fill(c, polar(c, a0 + (a1 - a0) * i / n, r), polar(c, a0 + (a1 - a0) * (i + 1) / n, r));
}

// A band of width w along a-b, filled.
void stroke(BlockDrawing& b, V3 a, V3 c, double w) {
    double t = std::atan2(c.y - a.y, c.x - a.x) + kPi / 2;
    b.fill(polar(a, t, w / 2), polar(c, t, w / 2), polar(c, t, -w / 2), polar(a, t, -w / 2));
}

// A stadium: two half circles of radius r joined by straight sides, 2 * (r + half) long.
void stadium(BlockDrawing& b, V3 c, double half, double r) {
    b.line(P(c.x - half, c.y + r), P(c.x + half, c.y + r));
    b.line(P(c.x - half, c.y - r), P(c.x + half, c.y - r));
    b.arc(P(c.x + half, c.y), r, -kPi / 2, kPi / 2);
    b.arc(P(c.x - half, c.y), r, kPi / 2, 3 * kPi / 2);
}

// Letters drawn as lines in the plane spanned by the directions u and v from o.
void letters(BlockDrawing& b, const std::string& s, V3 o, V3 u, V3 v, double h) {
    stroke_text(s, 0, 0, h, [&](double x1, double y1, double x2, double y2) {
        b.line(o + x1 * u + y1 * v, o + x2 * u + y2 * v);
    });
}

Place mc(double x, double y, double h) { return {P(x, y), h, 1, 2}; }

// ---------------------------------------------------------------- arrows

void leader_arrow(BlockDrawing& b) { b.fill(P(0, 0), P(1, 1.0 / 6), P(1, -1.0 / 6)); }

void keynote_arrow(BlockDrawing& b) {
    b.line(P(0, 0), P(1, 1.0 / 6));
    b.line(P(0, 0), P(1, -1.0 / 6));
}

void finish_arrow(BlockDrawing& b) { b.fill(P(0, 0), P(-1, -1.0 / 6), P(-1, 1.0 / 6)); }

// ---------------------------------------------------------------- bubbles, pointers, symbols

void leader_bubble(BlockDrawing& b) {
    b.circle(P(0, 0), 1.75);
    b.attdef("NUM", "Bubble number", "1", mc(0, 0, 1));
}

void divided_bubble(BlockDrawing& b, const char* prompt) {
    b.circle(P(0, 0), 0.5);
    b.line(P(-0.5, 0), P(0.5, 0));
    b.attdef("NUMBER", prompt, "1", mc(0, 0.22, 0.2));
    b.attdef("SHEET", "Sheet number", "A-1", mc(0, -0.22, 0.16));
}

// The pointer of an elevation bubble: from the circle of diameter 1 to a tip 0.8 out at the angle.
struct Pointer {
    V3 tip, left, right;
};
Pointer pointer(double angle) {
    const double r = 0.5, d = 0.8, t = std::acos(r / d);
    return {polar(P(0, 0), angle, d), polar(P(0, 0), angle + t, r), polar(P(0, 0), angle - t, r)};
}

void exterior_pointer(BlockDrawing& b) {
    Pointer p = pointer(0);
    b.fill(p.tip, p.left, p.right);
}

// Interior elevation pointers, outlined, each with the number of its elevation.
void interior_pointers(BlockDrawing& b, std::vector<double> angles) {
    int n = 0;
    for (double a : angles) {
        Pointer p = pointer(a);
        b.line(p.left, p.tip);
        b.line(p.tip, p.right);
        V3 at = polar(P(0, 0), a, 0.56);
        ++n;
        b.attdef("ELEV" + std::to_string(n), "Elevation " + std::to_string(n), std::to_string(n), mc(at.x, at.y, 0.12));
    }
}

void elevation_symbol(BlockDrawing& b) {
    b.circle(P(0, 0), 0.5);
    b.line(P(-0.5, 0), P(0.5, 0));
    b.line(P(0, -0.5), P(0, 0.5));
    disc(b, P(0, 0), 0.5, 0, kPi / 2);
    disc(b, P(0, 0), 0.5, kPi, 3 * kPi / 2);
}

// The elevation text beside the symbol; turned for the left side, where the block is inserted
// turned half round, so that it reads upright and ends at the symbol.
void elevation_text(BlockDrawing& b, bool left) {
    b.line(P(1, 0), P(5, 0));
    if (left) {
        b.attdef("ELEV", "Elevation", "+0'-0\"", {P(1.25, -0.2), 0.5, 2, 0, kPi});
        b.attdef("LABEL", "Label", "", {P(1.25, 0.7), 0.5, 2, 0, kPi});
    } else {
        b.attdef("ELEV", "Elevation", "+0'-0\"", {P(1.25, 0.2), 0.5, 0, 0});
        b.attdef("LABEL", "Label", "", {P(1.25, -0.7), 0.5, 0, 0});
    }
}

void finish_round(BlockDrawing& b) {
    b.circle(P(0, 0), 0.5);
    b.attdef("FINISH", "Finish", "1", mc(0, 0, 0.3));
}

void finish_diamond(BlockDrawing& b) {
    b.polygon({P(0.5, 0), P(0, 0.5), P(-0.5, 0), P(0, -0.5)});
    b.attdef("FINISH", "Finish", "1", mc(0, 0, 0.25));
}

void break_symbol(BlockDrawing& b) {
    polyline(b, {P(-0.5, 0), P(-0.125, 0), P(-0.0625, 0.25), P(0.0625, -0.25), P(0.125, 0), P(0.5, 0)});
}

// The end of a section line: an arrow pointing to the side the section looks at (+Y).
void section_end(BlockDrawing& b) { b.fill(P(-0.25, 0), P(0.25, 0), P(0, 0.5)); }

// ---------------------------------------------------------------- scale bar, area bubble, keynotes

void graphic_scale(BlockDrawing& b) {
    const double h = 0.3;
    b.rectangle_xy(0, 20, 0, h);
    for (double x : {1.0, 5.0, 10.0}) b.line(P(x, 0), P(x, h));
    b.fill(P(0, 0), P(1, 0), P(1, h), P(0, h));
    b.fill(P(5, 0), P(10, 0), P(10, h), P(5, h));
    b.text("0", {P(0, 0.5), 0.4, 1, 1});
    const struct {
        const char* tag;
        double x;
        const char* value;
    } labels[] = {{"NUMBER1", 1, "1"}, {"NUMBER2", 5, "5"}, {"NUMBER3", 10, "10"}, {"NUMBER4", 20, "20"}};
    for (const auto& l : labels) b.attdef(l.tag, "Scale label", l.value, {P(l.x, 0.5), 0.4, 1, 1});
}

void area_bubble(BlockDrawing& b) {
    b.rectangle_xy(0, 1, 0, 1);
    b.attdef("NAME", "Space name", "", mc(0.5, 0.58, 0.1));
    b.attdef("FOOTAGE", "Area", "", mc(0.5, 0.42, 0.1));
}

// A flattened hexagon 0.75 long and two keynote heights high, from x0.
std::vector<V3> keynote_outline(double x0) {
    return {P(x0, 0), P(x0 + 0.0625, 0.125), P(x0 + 0.6875, 0.125), P(x0 + 0.75, 0), P(x0 + 0.6875, -0.125),
            P(x0 + 0.0625, -0.125)};
}

void keynote_symbol(BlockDrawing& b) {
    b.polygon(keynote_outline(0));
    b.attdef("KEYNOTE", "Keynote", "", mc(0.375, 0, 0.125));
}

void keynote_legend(BlockDrawing& b) {
    b.polygon(keynote_outline(-0.75));
    b.attdef("KEYEXT", "Keynote", "", mc(-0.375, 0, 0.125));
}

// ---------------------------------------------------------------- tags

void door_tag_round(BlockDrawing& b) {
    b.circle(P(0, 0), 0.5);
    b.attdef("NUMBER", "Door number", "101", mc(0, 0, 0.3));
}

void door_tag_hexagon(BlockDrawing& b) {
    b.polygon(regular(P(0, 0), 0.5, 6, 0));
    b.attdef("NUMBER", "Door number", "101", mc(0, 0, 0.28));
}

void door_tag_square(BlockDrawing& b) {
    b.rectangle_xy(-0.5, 0.5, -0.5, 0.5);
    b.attdef("NUMBER", "Door number", "101", mc(0, 0, 0.3));
}

void door_size_tag(BlockDrawing& b) {
    b.rectangle_xy(-1, 1, -0.5, 0.5);
    b.line(P(-1, 0), P(1, 0));
    b.attdef("_WIDTH", "Door width", "", mc(0, 0.25, 0.25));
    b.attdef("_HEIGHT", "Door height", "", mc(0, -0.25, 0.25));
}

void door_tag_oval(BlockDrawing& b) {
    stadium(b, P(0, 0), 0.5, 0.5);
    b.attdef("NUMBER", "Door number", "101", mc(0, 0, 0.3));
}

void door_number_size_tag(BlockDrawing& b) {
    b.circle(P(0, 0), 0.75);
    b.line(P(-0.75, 0), P(0.75, 0));
    b.attdef("NUMBER", "Door number", "101", mc(0, 0.3, 0.3));
    b.attdef("_WIDTH", "Door width", "", mc(0, -0.22, 0.18));
    b.attdef("_HEIGHT", "Door height", "", mc(0, -0.48, 0.18));
}

void drawing_tag(BlockDrawing& b) {
    b.circle(P(0, 0), 2);
    b.line(P(-2, 0), P(24, 0));
    b.attdef("NUMBER", "Drawing number", "1", mc(0, 0.9, 1.2));
    b.attdef("SHEET", "Sheet number", "A-1", mc(0, -1, 0.8));
    b.attdef("TITLE", "Drawing title", "", {P(2.5, 0.4), 1.5, 0, 0});
    b.attdef("SCALE", "Drawing scale", "SCALE:", {P(2.5, -1.4), 0.8, 0, 0});
}

void room_tag_box(BlockDrawing& b) {
    b.rectangle_xy(-6, 6, -2.5, 2.5);
    b.attdef("NAME", "Room name", "ROOM", mc(0, 1.2, 1.2));
    b.attdef("NUMBER", "Room number", "101", mc(0, -0.1, 0.9));
    b.attdef("_AREA", "Room area", "", mc(0, -1.4, 0.8));
}

void room_tag_oval(BlockDrawing& b) {
    stadium(b, P(0, 0), 4, 2);
    b.attdef("NAME", "Room name", "ROOM", mc(0, 0.6, 1));
    b.attdef("_AREA", "Room area", "", mc(0, -0.9, 0.8));
}

void grid_bubble(BlockDrawing& b, const std::vector<V3>& outline) {
    if (outline.empty())
        b.circle(P(-0.5, 0), 0.5);
    else
        b.polygon(outline);
    b.attdef("TEXT", "Grid label", "A", mc(-0.5, 0, 0.5));
}

// ---------------------------------------------------------------- report symbols

void dot_symbol(BlockDrawing& b) {
    b.circle(P(0.5, 0.5), 0.3);
    disc(b, P(0.5, 0.5), 0.3);
}

void check_symbol(BlockDrawing& b) {
    stroke(b, P(0.12, 0.5), P(0.4, 0.15), 0.12);
    stroke(b, P(0.4, 0.15), P(0.88, 0.88), 0.12);
}

// ---------------------------------------------------------------- tripod and camera

void ucs_tripod(BlockDrawing& b) {
    const V3 o = P(0, 0, 0), x = P(1, 0, 0), y = P(0, 1, 0), z = P(0, 0, 1);
    const double a = 0.12, w = 0.05;
    for (V3 axis : {x, y, z}) b.line(o, axis);
    // Arrowheads in the XY plane for X and Y, in the XZ plane for Z.
    b.line(x, P(1 - a, w));
    b.line(x, P(1 - a, -w));
    b.line(y, P(w, 1 - a));
    b.line(y, P(-w, 1 - a));
    b.line(z, P(w, 0, 1 - a));
    b.line(z, P(-w, 0, 1 - a));
    letters(b, "X", P(1.08, -0.08), x, y, 0.16);
    letters(b, "Y", P(-0.04, 1.08), x, y, 0.16);
    letters(b, "Z", P(-0.04, 0, 1.08), x, z, 0.16);
}

void camera(BlockDrawing& b) {
    b.rectangle_xy(-0.4, -0.1, -0.12, 0.12);
    b.polygon({P(-0.1, -0.05), P(0, -0.1), P(0, 0.1), P(-0.1, 0.05)});
    b.circle(P(-0.32, 0.19), 0.07);
    b.circle(P(-0.18, 0.19), 0.07);
    b.attdef("NAME", "Camera name", "", {P(-0.4688, 0), 0.1, 1, 2, 3 * kPi / 2});
}

// ---------------------------------------------------------------- the list

const std::map<std::string, std::function<void(BlockDrawing&)>>& drawers() {
    static const std::map<std::string, std::function<void(BlockDrawing&)>> m{
        {"01parw01", leader_arrow},
        {"01parw03", keynote_arrow},
        {"01psah01", finish_arrow},
        {"01pbub01", leader_bubble},
        {"01psbd01", [](BlockDrawing& b) { divided_bubble(b, "Detail number"); }},
        {"01psbb01", [](BlockDrawing& b) { divided_bubble(b, "Elevation number"); }},
        {"01psel01", exterior_pointer},
        {"01psie02", [](BlockDrawing& b) { interior_pointers(b, {0}); }},
        {"01psie03", [](BlockDrawing& b) { interior_pointers(b, {0, kPi / 2}); }},
        {"01psie04", [](BlockDrawing& b) { interior_pointers(b, {0, kPi}); }},
        {"01psie05", [](BlockDrawing& b) { interior_pointers(b, {0, kPi / 2, kPi}); }},
        {"01psie06", [](BlockDrawing& b) { interior_pointers(b, {0, kPi / 2, kPi, 3 * kPi / 2}); }},
        {"01psep01", [](BlockDrawing& b) { elevation_text(b, true); }},
        {"01psep02", [](BlockDrawing& b) { elevation_text(b, false); }},
        {"01psep03", elevation_symbol},
        {"01psfn01", finish_round},
        {"01psfn02", finish_diamond},
        {"01psbl01", break_symbol},
        {"01pssf01", section_end},
        {"01pgsc01", graphic_scale},
        {"01pspc01", area_bubble},
        {"01pkyn01", keynote_symbol},
        {"01pkyx01", keynote_legend},
        {"01psdw01", door_tag_round},
        {"01psdw02", door_tag_hexagon},
        {"01psdw05", door_tag_square},
        {"01psdw06", door_size_tag},
        {"01psdw07", door_tag_oval},
        {"01psdw08", door_number_size_tag},
        {"01pdes01", drawing_tag},
        {"01pare01", room_tag_box},
        {"01pare02", room_tag_oval},
        {"01psgb01", [](BlockDrawing& b) { grid_bubble(b, {}); }},
        {"01psgb02", [](BlockDrawing& b) { grid_bubble(b, regular(P(-0.5, 0), 0.5, 6, 0)); }},
        {"01psgb03", [](BlockDrawing& b) { grid_bubble(b, {P(0, -0.5), P(0, 0.5), P(-1, 0.5), P(-1, -0.5)}); }},
        {"01pdot01", dot_symbol},
        {"01pchk01", check_symbol},
        {"01pucs01", ucs_tripod},
        {"_rdxcam", camera},
    };
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_blocks01 <output folder>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const char* name : planx::tools::shipped::blocks01) {
        auto it = drawers().find(name);
        if (it == drawers().end()) {
            std::fprintf(stderr, "make_blocks01: no drawing for %s\n", name);
            return 1;
        }
        BlockDrawing b;
        it->second(b);
        std::string file = (dir / (std::string(name) + ".dxf")).string();
        if (auto err = b.save(file)) {
            std::fprintf(stderr, "make_blocks01: %s: %s\n", file.c_str(), err->text().c_str());
            return 1;
        }
    }
    return 0;
}
