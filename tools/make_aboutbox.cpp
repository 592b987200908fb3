// Makes the about slides: six line drawings, each saved as the host's MSLIDE saves a view, then
// packed into the slide library aboutbox.slb with the program's library writer.
//   make_aboutbox <output.slb>
#include "host/files/sld_slide.h"
#include "host/session/tr_transcript.h"
#include "tools/tool_slides.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace sld = planx::host::sld;

namespace {

// Builds six drawings from straight strokes, turns each into a slide through one fixed view
// window, and packs the slides into a library at the path given on the command line. Each drawing
// function returns a fresh Sketch whose colour works like a pen: strokes take it as they are
// added, so it must be set before them, and it carries into helpers such as house_elevation. The
// exit code is 2 for a wrong argument count and 1 when packing fails.
struct Sketch {
    std::vector<sld::ViewVector> v;
    int color = 7;
    void line(double x1, double y1, double x2, double y2) { v.push_back({x1, y1, x2, y2, color}); }
    void rect(double x, double y, double w, double h) {
        line(x, y, x + w, y);
        line(x + w, y, x + w, y + h);
        line(x + w, y + h, x, y + h);
        line(x, y + h, x, y);
    }
    // Angles are in radians, and the curve becomes equal chords. One chord's end uses the same
    // formula as the next one's start, so they join; a1 below a0 runs clockwise.
    void arc(double cx, double cy, double r, double a0, double a1, int steps = 16) {
        for (int i = 0; i < steps; ++i) {
            double t0 = a0 + (a1 - a0) * i / steps, t1 = a0 + (a1 - a0) * (i + 1) / steps;
            line(cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1));
        }
    }
};

constexpr double kPi = std::numbers::pi;

// The name in stroke letters, each letter 4 wide and 6 high, from (x, y).
void planx_letters(Sketch& s, double x, double y) {
    // P
    s.line(x, y, x, y + 6);
    s.line(x, y + 6, x + 3, y + 6);
    // Clockwise from the top of the stem's bar, through (x + 4.5, y + 4.5), to (x + 3, y + 3),
    // where the closing stroke starts.
    s.arc(x + 3, y + 4.5, 1.5, kPi / 2, -kPi / 2, 8);
    s.line(x + 3, y + 3, x, y + 3);
    x += 5;
    // L
    s.line(x, y + 6, x, y);
    s.line(x, y, x + 4, y);
    x += 5;
    // A
    s.line(x, y, x + 2, y + 6);
    s.line(x + 2, y + 6, x + 4, y);
    s.line(x + 1, y + 3, x + 3, y + 3);
    x += 5;
    // N
    s.line(x, y, x, y + 6);
    s.line(x, y + 6, x + 4, y);
    s.line(x + 4, y, x + 4, y + 6);
    x += 5;
    // X
    s.line(x, y, x + 4, y + 6);
    s.line(x, y + 6, x + 4, y);
}

// Proportions follow w and h, except for eaves that overhang by 1. The ridge stands w / 3 above
// the walls: w 32 and h 16 from y 0 put it at about 26.67.
void house_elevation(Sketch& s, double x, double y, double w, double h) {
    s.rect(x, y, w, h);
    s.line(x - 1, y + h, x + w / 2, y + h + w / 3);
    s.line(x + w / 2, y + h + w / 3, x + w + 1, y + h);
    s.rect(x + w * 0.42, y, w * 0.16, h * 0.6);
    for (double wx : {x + w * 0.12, x + w * 0.68}) {
        s.rect(wx, y + h * 0.35, w * 0.2, h * 0.4);
        s.line(wx + w * 0.1, y + h * 0.35, wx + w * 0.1, y + h * 0.75);
        s.line(wx, y + h * 0.55, wx + w * 0.2, y + h * 0.55);
    }
}

Sketch title() {
    Sketch s;
    s.color = 1;
    s.rect(0, 0, 40, 30);
    s.color = 7;
    // Five letters at a pitch of 5 span X 8 to 32, centred in the 40 wide border.
    planx_letters(s, 8, 18);
    s.color = 3;
    house_elevation(s, 12, 3, 16, 8);
    return s;
}

Sketch floor_plan() {
    Sketch s;
    const double t = 0.5;  // wall thickness
    s.rect(0, 0, 40, 30);
    s.rect(t, t, 40 - 2 * t, 30 - 2 * t);
    s.line(20, t, 20, 12);
    s.line(20 + t, t, 20 + t, 12);
    s.line(20, 16, 20, 30 - t);
    s.line(20 + t, 16, 20 + t, 30 - t);
    s.color = 2;
    // The door in the partition and its swing.
    s.line(20 + t, 12, 24 + t, 12);
    // The radius equals the gap from Y 12 to 16, so the swing ends on the other jamb at (20.5,
    // 16).
    s.arc(20 + t, 12, 4, 0, kPi / 2);
    s.color = 5;
    for (double wx : {6.0, 28.0}) s.rect(wx, 0, 6, t);
    return s;
}

Sketch elevation() {
    Sketch s;
    s.color = 7;
    s.line(-2, 0, 42, 0);
    house_elevation(s, 4, 0, 32, 16);
    s.color = 8;
    // Ten siding lines, from Y 1 to 14.5, all below the eaves at 16.
    for (double y = 1; y < 16; y += 1.5) s.line(4, y, 36, y);
    return s;
}

Sketch stair() {
    Sketch s;
    s.rect(0, 0, 12, 30);
    for (int i = 1; i < 15; ++i) s.line(0, i * 2.0, 12, i * 2.0);
    s.color = 1;
    s.line(6, 1, 6, 28);
    s.line(6, 28, 5, 26);
    s.line(6, 28, 7, 26);
    s.color = 7;
    s.rect(16, 0, 24, 30);
    s.color = 4;
    // Treads run 4 and risers climb 5, so six steps go from (16, 0) to (40, 30).
    for (int i = 0; i < 6; ++i) s.line(16 + i * 4.0, i * 5.0, 20 + i * 4.0, i * 5.0);
    for (int i = 0; i < 6; ++i) s.line(20 + i * 4.0, i * 5.0, 20 + i * 4.0, (i + 1) * 5.0);
    return s;
}

Sketch window() {
    Sketch s;
    s.rect(0, 0, 40, 30);
    s.color = 7;
    s.rect(8, 4, 24, 22);
    s.rect(9, 5, 22, 20);
    s.color = 5;
    // Two uprights and three crossbars divide the sash into 3 by 4 panes; 22.0 keeps the division
    // from truncating.
    for (int i = 1; i < 3; ++i) s.line(9 + i * 22.0 / 3, 5, 9 + i * 22.0 / 3, 25);
    for (int i = 1; i < 4; ++i) s.line(9, 5 + i * 5.0, 31, 5 + i * 5.0);
    s.color = 2;
    s.arc(20, 26, 12, 0, kPi, 24);
    return s;
}

Sketch column_grid() {
    Sketch s;
    s.color = 8;
    for (int i = 0; i < 5; ++i) s.line(4 + i * 8.0, 2, 4 + i * 8.0, 28);
    for (int j = 0; j < 4; ++j) s.line(2, 4 + j * 7.5, 38, 4 + j * 7.5);
    s.color = 7;
    // Starting at 3.5 centres each unit square on its grid crossing, the first at (4, 4).
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j) s.rect(3.5 + i * 8.0, 3.5 + j * 7.5, 1, 1);
    s.color = 3;
    for (int i = 0; i < 5; ++i) s.arc(4 + i * 8.0, 29.5, 1.2, 0, 2 * kPi, 12);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_aboutbox <output.slb>\n", stderr);
        return 2;
    }
    planx::host::transcript().set_output(nullptr);
    // The order here sets the slide names, about1 to about6; inserting a drawing renumbers those
    // after it.
    const std::function<Sketch()> drawings[] = {title, floor_plan, elevation, stair, window, column_grid};
    std::vector<std::pair<std::string, sld::Slide>> slides;
    for (const auto& make : drawings) {
        Sketch s = make();
        slides.emplace_back("about" + std::to_string(slides.size() + 1), sld::sld_from_vectors(s.v, -3, -3, 43, 33));
    }
    std::string why;
    if (!planx::tools::pack_slides(slides, std::filesystem::absolute(argv[1]), why)) {
        std::fprintf(stderr, "make_aboutbox: %s\n", why.c_str());
        return 1;
    }
    return 0;
}
