// The drafting tools that cut, label and sketch with the host's own commands (break lines, line
// labels, floor drains, property lines, ceiling grids, area bubbles, graphic scales, revision
// clouds, roof lines, paint), and the geometry they compute, for their tests.
#pragma once

#include "ads.h"

#include <iosfwd>
#include <string>

int cmd_brkline();
int cmd_linelabel();
int cmd_flrdrain();
int cmd_propline();
int cmd_clng_grid();
int cmd_area_bubbl();
int cmd_gscale();
int cmd_revcloud();
int cmd_roofline();
int cmd_paint();

// The seven points of a break line from a to b: a, p1 .. p4, b (UCS).
void brkline_points(const ads_point a, const ads_point b, ads_point out[6]);
// A label's rotation in degrees for a direction in radians: turned so that it reads upright.
double linelabel_angle(double direction);

// The centre of the shorter arc of the radius through start and end, and its start and end angle
// (counter-clockwise from start to end angle).
void propline_arc_centre(const ads_point start, const ads_point end, double radius, int clockwise,
                         ads_point centre, double* start_angle, double* end_angle);
// The rotation in degrees of labels along start-end: upright for a reader.
double readable_angle(const ads_point start, const ads_point end);
// Every "d" of the host's angle text becomes the degree sign code.
std::string degree_codes(const std::string& text);
// The bearing text of a direction: surveyor's units, precision 4, degree codes.
std::string propline_bearing(double angle);
// A distance label: feet with two decimals and a foot mark in architectural units, else the
// current units.
std::string propline_distance(double length);

// The signed sides of a rectangle of the area from first to the cursor, the longer side kept.
void area_rect_track(const ads_point first, const ads_point cursor, double area, double* dx, double* dy);
// An area typed in the current units; a foot mark makes it square feet. 1 with the value.
int area_parse(const std::string& text, double* area);
// The FOOTAGE text of an area.
std::string area_text(double area);

// The bar scale of the first line of gscale.dft that holds the drawing scale (inches or
// millimetres) for the unit system's key; 1 when one does.
int gscale_match(std::istream& in, bool metric, double scale, double* bar);

int cmd_text_imprt();
int cmd_text_exprt();
int cmd_circtext();
int cmd_arraynum();

// The layout of circular text: the answers in, the spacing, first angle and step out.
enum class circ_just { left, centered, aligned };
struct circ_layout {
    double radius = 1.0;
    bool clockwise = true;
    circ_just justification = circ_just::left;
    double start = 0.0, end = 0.0;  // UCS radians; end for Aligned only
    double height = 0.0;            // in; for Aligned also out
    double width = 1.0;             // the style's width factor
    int count = 0;                  // characters
    double spacing = 0.0;           // out: arc length per character
    double first = 0.0;             // out: the angle of the first character
    double step = 0.0;              // out: the angle to the next one (clockwise positive)
};
// Fills the outputs; null, or the message that refuses the text.
const char* circtext_layout(circ_layout& l);

// How many numbers run from start to end by inc ((end - start) / inc + 1, at least 0).
int arraynum_count(int start, int end, int inc);

int cmd_match_prop();
int cmd_matchtext();

int cmd_glue_lines();
int cmd_rotxhairs();
int cmd_isnap_int();
int cmd_isnap_mid();
int cmd_xybox();
int cmd_xyline();
int cmd_ucs_util();
