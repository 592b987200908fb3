// The custom-opening dialogs cust_add and cust_mod of custopen.dcl: filling them from the record
// hung, their callbacks and checks, and the command-line half of their pick buttons.
#pragma once

#include "adsdlg.h"
#include "openings/custom_opening_work.h"

#include <string>

// Pick buttons close the dialog with these statuses.
enum {
    CUSTOM_PICK_HEIGHT = 100,
    CUSTOM_PICK_WIDTH = 101,
    CUSTOM_PICK_THICKNESS = 102,
    CUSTOM_PICK_HEADER = 103,
    CUSTOM_PICK_OFFSET = 104,
    CUSTOM_PICK_OFFSET_IW = 105,
    CUSTOM_PICK_MATCH = 106,
    CUSTOM_PICK_SPRING = 107,
};

// The dialog of the record's mode: "cust_add" or "cust_mod".
const char* custom_opening_dialog_name(const custom_opening_work& rec);
// The decimal list position of the code in shape_list; a code not in the list gives "0" and
// makes shape the first entry's code.
std::string custom_opening_shape_index(custom_opening_work& rec, int code);
// Copies the header box's value and mark into the header height (hdr_tog 1) or elevation.
void custom_opening_header_store(custom_opening_work& rec);
void custom_opening_dialog_fill(ads_hdlg dlg);
void custom_opening_dialog_actions(ads_hdlg dlg);
// The checks of OK, each failure an alert. 1 or 0.
int custom_opening_validate(ads_hdlg dlg);
// The command-line half of a pick button (100 to 107).
void custom_opening_pick_value(int status);
// Asks for a custom opening and takes its block and sizes into the record.
void custom_opening_match();
// One dialog run of the record's mode with the callbacks and the filling; its status.
int custom_opening_dialog_run();
