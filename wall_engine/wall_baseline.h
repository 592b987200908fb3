// Wall baselines: the LINE that carries a wall's whole definition in its _NRV_PLANX_BASELINE data
// (kind, style, heights, wall layer, the UCS it was drawn in, its own handle and the handles of the
// entities generated from it); reading and writing that record, and the lookup from any entity of
// a wall to its baseline.
#pragma once

#include "ads.h"
#include "drawing/owned_rec.h"
#include "opening_model/wall_tags.h"
#include "opening_model/wall_ucs.h"

#include <string>
#include <vector>

// A stored height of 0 is kept as this, so that a wall always has some height.
inline constexpr double wall_min_height = 1e-6;

// A baseline as read or to be written. The LINE record keeps the entity's whole
// _NRV_PLANX_BASELINE chain, so that tags this record does not know survive a write.
struct wall_baseline {
    line_rec line;
    std::string kind;     // 12000, "BASELINE" once the baseline is complete
    std::string style;    // 10001, lower case
    double start_height = 0.0, end_height = 0.0;  // 13003, 13004, drawing units
    std::string layer;    // 13007, upper case
    wall_ucs ucs;         // 12015
    std::string handle;   // 13000
    std::vector<std::string> generated;  // 13001, newest first
    // Which of the tags above were present when read (0 for a new record).
    int has_kind = 0, has_style = 0, has_start_height = 0, has_end_height = 0, has_layer = 0, has_ucs = 0;
};

// What a wall's first read takes of a baseline the index kept: the line's points, plan length and
// handle, and its baseline data decoded as wall_baseline_decode decodes them (13001 only as
// whether it names any entity), without the lists it was read from.
struct baseline_kept {
    ads_point start = {0, 0, 0}, end = {0, 0, 0};
    double plan_length = 0.0;  // wall_baseline_plan_length
    std::string line_handle;   // 5
    std::string kind, style, layer, handle;
    double start_height = 0.0, end_height = 0.0;
    int has_kind = 0, has_start_height = 0, has_end_height = 0, has_layer = 0;
    bool lists_any = false;
};
// The kept form of a line read with its baseline data (the chain is left to the line).
void baseline_kept_of(const ent_line& line, baseline_kept& k);

// Reads the entity as a LINE with its baseline data, points in coord_mode. 1 when it is a LINE
// (whatever data it has), 0 when it cannot be read or is another kind.
int wall_baseline_read(const ads_name e, wall_baseline& b, int coord_mode);
// The same without the points (the LINE record holds only the chain), and of the data only the
// style and the two heights decoded: 1 when it is a LINE.
int wall_baseline_read_data(const ads_name e, wall_baseline& b);
// The record's fields from the baseline data its LINE record holds.
void wall_baseline_decode(wall_baseline& b);
// Of those only the style (10001) and the heights (13003, 13004).
void wall_baseline_decode_style(wall_baseline& b);
// The record's fields written into its chain: 12000, 10001 (lower-cased), 13003 and 13004 (0
// raised to wall_min_height), 13007 (upper-cased), 12015, then 13000 when a handle is known and
// 13001 when any entity is listed (else removed).
void wall_baseline_put(wall_baseline& b);
// Makes a new baseline LINE from the record (mode ENT_MAKE) or modifies the entity it names
// (ENT_MODIFY), after wall_baseline_put. A baseline shorter than fuzzpt_tol across its extrusion
// is refused with a message: the wall engine divides by that length. 1 or 0.
int wall_baseline_write(wall_baseline& b, int mode, int coord_mode);
// A baseline made by this run (wall_baseline_write makes them so): it has drawn no wall before
// this run, so a missing list of its wall's entities lost nothing. 1 when the name is one.
void wall_baseline_made(const ads_name baseline);
int wall_baseline_made_here(const ads_name baseline);
// The length of the line across its extrusion direction (its length in the plane of the UCS it
// was drawn in), in drawing units; the record's points in their coord_mode.
double wall_baseline_plan_length(const ent_line& line);

// The baseline of the wall the entity belongs to: the entity itself when its kind is "BASELINE",
// else the existing entity its _NRV_PLANX 13000 names (a wall entity, opening or casing). 1 with
// the baseline's name, 0 otherwise (an opening marker gives 0).
int wall_get_baseline(const ads_name entity, ads_name baseline_out);
// The layer the baseline of the entity's wall keeps for the wall. 1 with it, else 0.
int wall_baseline_layer(const ads_name entity, std::string& layer_out);
