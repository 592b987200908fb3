// The casing dialogs of casings.dcl: casing_styles edits the casing styles, casing_add chooses
// the style (and face) of new casings, casing_mod changes those of selected casings. A pick
// button closes the dialog with its code; the action runs the pick and opens it again.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "openings/casings/casing_work.h"

#include <string>

// Pick codes a dialog ends with beside OK and Cancel.
enum {
    CASING_PICK_WIDTH = 100,   // ... 104: the five lengths, 105 the approach angle
    CASING_PICK_ANGLE = 105,
    CASING_PICK_STYLE = 106,   // the style of a picked casing
    CASING_PICK_MATCH = 107,   // casing_add and casing_mod: match a picked casing
};

// The Styles, Add and Modify actions; walls collects the walls whose cuts changed.
void casing_styles(casing_work& rec, const ads_name walls);
void casing_add(casing_work& rec, const ads_name walls);
void casing_modify(casing_work& rec, const ads_name walls);

// Registers the callbacks: mode 0 for casing_styles, otherwise for casing_add and casing_mod.
void casing_dialog_callbacks(ads_hdlg dlg, int mode);
// The tiles of casing_styles, refilling the style and unit lists when asked.
void casing_styles_init(ads_hdlg dlg, int fill_list, int fill_units);
void casing_addmod_init(ads_hdlg dlg);
// Takes the edit boxes and edit10 into the current style; 0 when a box is refused or the style
// is not loaded.
int casing_style_store(ads_hdlg dlg);
// Runs the pick a dialog ended for.
void casing_dialog_pick(int code);
// text2 of casing_add and casing_mod: "Description: ..." cut to 70 characters, empty for no
// description or various styles.
std::string casing_description_line(const std::string& description, const std::string& style);
