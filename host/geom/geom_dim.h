// The drawing of a rotated linear dimension: what goes into its "*D" block, as simple pieces in
// the plane of the dimension, from the two extension-line origins, a point the dimension line
// passes through, its angle and the dimension variables.
//
// The dimension line runs at the angle through the location point, between the feet of the two
// origins on it. Each extension line leaves its origin DIMEXO short of it and ends DIMEXE past
// the dimension line; DIMSE1 and DIMSE2 leave them out. The ends of the dimension line get
// arrowheads (filled triangles DIMASZ long and a third as wide, their tips on the extension
// lines) or, with DIMTSZ above 0, oblique ticks (strokes at 45 degrees whose run along the
// line is DIMTSZ). Every size is multiplied by DIMSCALE (0 counts as 1).
//
// The text is DIMTXT x DIMSCALE high, centred on the middle of the dimension line. It turns with
// the line, kept readable (never upside down); with DIMTIH it stays horizontal unless the line
// is. Text that runs along the line stands DIMGAP above it when DIMTAD is set; otherwise the
// dimension line is broken around the text, DIMGAP clear of its box (the host's font model:
// every character as wide as the text is high).
//
// The pieces come in this order: the dimension line (one or two lines), the extension lines,
// the arrowheads or ticks, the text, and the definition points: the two origins and the foot of
// the second one (the DIMENSION's groups 13, 14 and 10), which go on layer DEFPOINTS.
#pragma once

#include "host/geom/geom_hit_shape.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace planx::geom {

// The dimension variables the drawing depends on, with the host's defaults.
struct DimVars {
    double dimexo = 0.0625;
    double dimexe = 0.18;
    bool dimse1 = false;
    bool dimse2 = false;
    double dimasz = 0.18;
    double dimtsz = 0;
    int lunits = 2;  // the linear unit mode of ads_rtos, 1 to 5
    int luprec = 4;
    int dimzin = 0;
    double dimlfac = 1;
    double dimrnd = 0;
    std::string dimpost;
    double dimtxt = 0.18;
    double dimscale = 1;
    bool dimtad = false;
    bool dimtih = true;
    double dimgap = 0.09;
};

struct DimLine {
    Vec2 a, b;
};

// Corners in the order a SOLID keeps them (its outline runs 0, 1, 3, 2); a triangle repeats its
// last corner.
struct DimSolid {
    std::array<Vec2, 4> corners;
};

// A text centred on `at` both ways (TEXT justified Middle).
struct DimText {
    Vec2 at;
    double height = 0;
    double rotation = 0;  // radians
    std::string text;
};

// A definition point, on layer DEFPOINTS.
struct DimPoint {
    Vec2 p;
};

using DimPiece = std::variant<DimLine, DimSolid, DimText, DimPoint>;

struct DimDrawing {
    std::vector<DimPiece> pieces;
    double measured = 0;  // the distance between the origins along the angle
    std::string text;     // as drawn
    Vec2 def_point;       // the foot of the second origin on the dimension line (group 10)
    Vec2 text_mid;        // the middle of the text (group 11)
    double text_rotation = 0;
};

// The text of a measured distance: times DIMLFAC, rounded to a multiple of DIMRND (when above
// 0), in LUNITS with LUPREC, zeros suppressed by DIMZIN, then DIMPOST put round it: its "<>"
// stands for the number, and without one it is a suffix. DIMZIN 0 to 3 (its lowest two bits)
// choose for feet and inches: 0 leaves out zero feet and exactly zero inches, 1 keeps both, 2
// keeps zero feet, 3 keeps zero inches; a value of no feet and no inches is then 0" (0' for 2),
// and less than an inch without its feet is its fraction alone (1/2").
// Bit 4 leaves out the zero before the point of decimal numbers, bit 8 the zeros after the
// decimals (and the point when nothing follows it), in decimal units and in the inches of
// engineering units. False when the units cannot format the value.
bool geom_dim_measure_text(double distance, const DimVars& v, std::string& out);

// The text drawn: the user's text, in which "<>" stands for the measured text; an empty text is
// the measured text itself.
std::string geom_dim_text(const std::string& user, const std::string& measured);

// The block's pieces of a rotated dimension at `angle` (radians) with `user_text` as geom_dim_text
// takes it. False when the units cannot format the measurement or a value is not finite.
bool geom_dim_rotated(Vec2 origin1, Vec2 origin2, Vec2 line_at, double angle, const std::string& user_text,
                      const DimVars& v, DimDrawing& out);

}  // namespace planx::geom
