// The dialogs of stairs.dcl: stair_add and stair_mod (the main values with the rule total rise =
// tread rise x risers), stair_items (flights and landings), stair_styles and stair_stringers, and
// the command-line picks through which each of them obtains a value while it is closed.
#pragma once

#include "adsdlg.h"

// Dialog statuses beside 1 (OK) and 0 (Cancel).
enum {
    STAIR_STATUS_STRINGERS = 200,
    STAIR_STATUS_ITEMS = 300,
    STAIR_PICK_FIRST = 100,
    STAIR_PICK_STYLE = 100,
    STAIR_PICK_TREAD_T = 101,  // 101..105 the style boxes
    STAIR_PICK_RISER_ANGLE = 105,
    STAIR_PICK_FINISH_W = 106,  // 106..110 the stringer boxes
    STAIR_PICK_TOTAL_RISE = 111,
    STAIR_PICK_TREAD_RISE = 112,
    STAIR_PICK_TREAD_RUN = 113,
    STAIR_PICK_LOCATION = 114,
    STAIR_PICK_DIRECTION = 115,
    STAIR_PICK_ITEM_TURN = 117,  // 117..122 the items boxes
    STAIR_PICK_ITEM_WIDTH = 118,
    STAIR_PICK_ELEVATION = 119,
    STAIR_PICK_LENGTH = 120,
    STAIR_PICK_THICKNESS = 121,
    STAIR_PICK_ITEM_RISE = 122,
    STAIR_PICK_MATCH = 125,
    STAIR_PICK_LAST = 125,
};

// The ranges of the tread-rise and tread-run boxes from the record's ranges.
void stair_main_ranges();
// The range of the riser count implied by the total rise and the tread-rise range.
void stair_risers_range();
// 1 when no error; the key says which value changed.
int stair_main_recompute(ads_hdlg dlg, const char* key, int validate, int show, int strict);
// One step to bring the tread rise into its range; 1, or 0 after the alert.
int stair_risers_adjust(double* tread_rise, int* risers);

// stair_add or stair_mod once: its status.
int stair_main_dialog(const char* name);
// stair_items from the add (caller 4) or modify (5) dialog; 1 for OK.
int stair_items_dialog(int caller, int fresh);
// The Styles action.
void stair_styles_dialog();
// stair_stringers: 1 when accepted.
int stair_stringers_dialog();
// 1 when the edits of the current style are stored in the loaded list.
int stair_style_commit();
void stair_stringers_commit();

// One value for a pick status, taken on the command line.
void stair_pick(int code);
// Style, values, items, location and direction from a picked stair.
void stair_match();
// The style preview in image1 of the running dialog.
void stair_style_preview(ads_hdlg dlg);
