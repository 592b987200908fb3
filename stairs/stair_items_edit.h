// The edits of the items dialog on the items list: landings added, moved and deleted, risers
// redistributed between flights, edited values applied to the selected item, elevations and item
// rises snapped to whole risers. With show set the running dialog (stair_work::dlg) is updated.
#pragma once

#include "core/nlist.h"

// Codes of stair_item_apply.
enum {
    STAIR_APPLY_RISERS = 3,
    STAIR_APPLY_SIDE = 5,
    STAIR_APPLY_TURN = 6,
    STAIR_APPLY_WIDTH = 7,
    STAIR_APPLY_LENGTH = 9,
    STAIR_APPLY_THICKNESS = 10,
};

void stair_elevation_snap(const char* key, int show);
void stair_item_rise_to_risers(const char* key, int show);
void stair_item_apply(int code, int show);
// The fields of the item, shown when asked; a landing's riser becomes the remembered one.
void stair_item_select(nlist* item, int show);
int stair_landing_add(const char* key, int show);
int stair_landing_delete(nlist* landing, int keep_selection, int show);
int stair_landing_move(const char* key, int show);
int stair_risers_redistribute(int old_risers, int show);
void stair_items_refresh(int show, int restore);
// No row selected: the fields describe the landing Add landing would make.
void stair_items_no_selection();

// The items dialog's tiles from the record.
void stair_items_fill(int lists);
void stair_items_modes();
void stair_items_show_list();
void stair_items_show_landing_fields();
void stair_items_show_flight_fields();

// The texts of the refused edits of a single flight.
inline constexpr const char* stair_single_rise_text =
    "When there is a single stairway,\nthe item rise can be changed only\nby adding or deleting a landing or by "
    "changing\nthe riser values in the main dialogue.";
inline constexpr const char* stair_single_risers_text =
    "When there is a single stairway,\nthe number of risers can be changed only\nby adding or deleting a landing or "
    "by changing\nthe riser values in the main dialogue.";
