// The working record of the parking layout commands: the sizes of a stall and its paint line,
// the row being laid out and the geometry derived from them, and the running defaults they are
// kept in (parking.dfl).
#pragma once

#include "ads.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "drawing/ent.h"

#include <array>
#include <string>

// The stored sizes in the order of the defaults file.
enum { PK_LEN, PK_MAX_LEN, PK_MIN_LEN, PK_WID, PK_MAX_WID, PK_MIN_WID, PK_THICK, PK_SIZES };

inline constexpr int parking_dfl_id = 5006;

struct parking_state : work_record {
    int n = 0;              // stalls of the row
    double leftover = 0.0;  // row length they leave
    double D = 0.0;         // from the row start to the row end
    double s = 0.0;         // between neighbouring stall lines along the row
    ads_point cur = {0, 0, 0}, start = {0, 0, 0}, end = {0, 0, 0};
    double w = 0, min_w = 0, max_w = 0, L = 0, min_L = 0, max_L = 0, t = 0;
    double a = 0.0;  // the run of a slanted stall's side along the row: sqrt(s^2 - w^2)
    double short_side = 0.0, long_side = 0.0;
    double angle = 0.0, min_angle = 0.0, max_angle = 0.0;
    double row_angle = 0.0;
    double dir1 = 0.0, dir2 = 0.0;
    int chosen = 1;  // which of the two directions the stalls take
    int sawtooth = 0, single = 1, first = 1;
    ads_name last[2] = {{0, 0}, {0, 0}};  // the last line drawn on the chosen side and on the other
    std::string group;
    // The defaults as stored, inches and millimetres.
    std::array<double, PK_SIZES> inch{}, mm{};
    // The records each stall line is made from; the polyline carries the stall's tag while a row
    // is laid out.
    ent_polyline pline{};
    rb_ptr pline_tag;  // the tag pline.xdata lends
    ent_vertex vertex{};
    ent_seqend seqend{};

    double chosen_dir() const { return chosen == 2 ? dir2 : dir1; }
};

// Flag 0 keeps the width and derives the spacing; flag 1 keeps the spacing and derives the
// width. Then the slant, the sides of a sawtooth stall, the two directions and the count.
void parking_geometry(parking_state& st, int keep_spacing);

// The built-in defaults, then parking.dfl (written from them when it is missing), then the
// working values in the drawing's base unit.
void parking_defaults_read(parking_state& st);
// The working values back into the unit system's column, and the file written.
void parking_defaults_write(parking_state& st);
// The stall-line records with the layer, colour, linetype and material of the parking group.
void parking_records(parking_state& st);
// The stall tag on or off the polyline record.
void parking_tag(parking_state& st, int on);
