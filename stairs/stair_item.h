// Flights and landings: the stair_item node of the items list (STR1 label, STR3 list row, STR4
// kind "0" flight / "1" landing, STR5 side "0" left / "1" right, INT1 risers, INT2 first riser,
// REAL turn, POINT position with the elevation in Z, RB one 3D point: width, run or length, rise
// or thickness, NESTED the names of its component blocks), and the operations that keep the
// list's invariants: risers numbered 1 to total risers from the bottom, one riser number per
// landing, elevations whole multiples of the tread rise.
#pragma once

#include "ads.h"
#include "core/nlist.h"

bool stair_item_is_landing(const nlist* item);
bool stair_item_is_right(const nlist* item);
// The size point: width, run (flight) or length (landing), rise (flight) or thickness (landing).
double& stair_item_width(nlist* item);
double& stair_item_length(nlist* item);
double& stair_item_rise(nlist* item);
double stair_item_width(const nlist* item);
double stair_item_length(const nlist* item);
double stair_item_rise(const nlist* item);
inline double stair_item_elevation(const nlist* item) { return item->POINT[2]; }
// The riser number of a flight's last riser.
inline int stair_item_last_riser(const nlist* item) { return item->INT2 + item->INT1 - 1; }

// A new unlinked item with an empty name node; its row is not built.
nlist* stair_item_new(const char* label, int landing, const char* side, int risers, int first_riser, double turn,
                      const ads_point position, double width, double length, double rise);
// Rebuilds STR3, the row of the items list.
void stair_item_row(nlist* item);
// The number of flights.
int stair_flight_count();

// The items dialog's defaults for the landing state.
void stair_item_defaults();
// The initial item "S1" over the whole rise; 1, or 0 when the list cannot hold it.
int stair_first_flight();
// A landing "L" from the items dialog's fields.
nlist* stair_landing_new();
// A flight "S" for the place at index pos of the list, above the landing (in place: made from
// the landing, to stand where it stood).
nlist* stair_flight_new(nlist* landing, int pos, int risers, int in_place);
void stair_flight_resize(nlist* flight, int delta);
// Every item after item: delta tread runs ahead, delta tread rises up, first risers renumbered.
void stair_items_move(nlist* item, int delta);
// code 0 positions along X (kind 1 chained, -1 and 2 moved back), 5 side changed, 9 length.
void stair_items_shift(nlist* item, int code, int kind, double x);

// Inserts a landing at its elevation, splitting or trimming the flight it lands in; 1.
int stair_landing_insert(nlist* landing);
// Takes a landing out of the list, giving its riser to the items around it; 1, or 0 when it is
// not in the list.
int stair_landing_remove(nlist* landing);
// Labels "S%d" and "L%d" counted from 1 in list order.
void stair_items_label();
// Every row rebuilt.
void stair_items_rows();
// The items list and fields put aside, and put back (the items dialog's Cancel).
void stair_items_save();
void stair_items_restore();
// The item selected in the items dialog, or null.
nlist* stair_item_selected();
// The position of an item in the list (0-based), -1 when absent.
int stair_item_index(const nlist* item);
